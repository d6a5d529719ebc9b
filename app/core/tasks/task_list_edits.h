#pragma once

#include "core/db/app_database.h"
#include "core/models/checklist_item.h"
#include "core/models/partner_unit.h"
#include "core/stages/task_stages.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

// The lists a task holds in its own row (the checklist, the partner units) are changed by
// reading, changing and writing them in one job on the database worker, inside one
// transaction: two changes issued back to back both land, whatever order their screens
// issued them in, and a sync write of the row in between cannot be overwritten with an old
// copy.
//
// A stored list that cannot be read whole (text that is not a JSON array, or one element that
// does not read as an entry) is never rewritten: the change fails with ListUnreadableError and
// the stored text stays as it was, so an edit cannot drop the entries it could not read.

// A refused change of an unreadable stored list; what() is ready to show.
class ListUnreadableError : public std::runtime_error
{
public:
    explicit ListUnreadableError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

inline const QString kChecklistUnreadable = QStringLiteral("子任务数据无法读取，已保留原内容，未做修改");
inline const QString kPartnersUnreadable = QStringLiteral("通知清单数据无法读取，已保留原内容，未做修改");

// The stored checklist text read whole: absent, blank or "null" text is the empty list;
// nothing when the text is not a JSON array or one of its elements is not an object.
std::optional<QList<ChecklistItem>> readChecklistWhole(const std::optional<QString> &text);
// The stored partners text read whole: blank or "null" text is the empty list; nothing when
// the text is not a JSON array or one of its unit objects does not read.
std::optional<QList<PartnerUnit>> readPartnersWhole(const QString &text);

enum class ListEditOutcome {
    written,
    unchanged,    // the change gave nothing to write
    missingTask,  // no task has the id: nothing written
};

// Gives the new list, or nothing to leave the stored list as it is. Runs on the worker.
using ChecklistEdit = std::function<std::optional<QList<ChecklistItem>>(const QList<ChecklistItem> &items)>;
using PartnersEdit = std::function<std::optional<QList<PartnerUnit>>(const QList<PartnerUnit> &units)>;

// Reads the task's checklist, applies the change and writes the list back with the update
// time stamped now, all in one job. Fails with ListUnreadableError for an unreadable list.
QFuture<ListEditOutcome> editTaskChecklist(AppDatabase &db, qint64 taskId, ChecklistEdit edit);

struct PartnersEditResult
{
    ListEditOutcome outcome = ListEditOutcome::unchanged;
    // The task's stage record after a change of a stage's units (for the stage cache).
    std::optional<TaskStageRecord> record;
    bool stageWritten = false;
};

// The units shown for the task (stageId empty) or for the stage of a multi-stage task (the
// stage's own units, the task's units for a first stage without its own, else none) are read,
// changed and written back in one job: into the task's partners column when no stage is given
// or the task has no stage record, else into the stage's units of the stages document.
QFuture<PartnersEditResult> editTaskPartners(AppDatabase &db, qint64 taskId, const QString &stageId, PartnersEdit edit);
