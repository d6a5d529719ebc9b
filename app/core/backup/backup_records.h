#pragma once

#include "core/calendar/duty_roster.h"
#include "core/categories/classification_rules.h"
#include "core/db/attachments_table.h"
#include "core/db/folders_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/platform/ordered_json.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The records of a backup's six data sections as an import takes them. The preview reads the
// archive through the same reader, so that what it counts is what the import then does:
// - a record is read by the reader its row is written with; one that does not read (no usable
//   id, a task whose progress is not a number, a task without a deadline, a log without its
//   text...) is skipped, whatever the strategy, and never stops the import;
// - of the records of one section that share a key (an id, a tag's name), the first is taken
//   and the later ones are skipped;
// - a record is newer than a local row when its update time is later in whole seconds (what the
//   rows keep); a missing or unreadable update time counts as 1970, so such a record never
//   replaces a local row.
class BackupRecordReader
{
public:
    // now: the creation or update time of a record that carries none.
    explicit BackupRecordReader(const QDateTime &now) : m_now(now) {}

    // Each gives the row to write, or nothing when the record is skipped.
    std::optional<TasksCompanion> task(const OrderedJson &record);
    std::optional<ModuleItemsCompanion> moduleItem(const OrderedJson &record);
    std::optional<AttachmentsCompanion> attachment(const OrderedJson &record);
    std::optional<TaskLogsCompanion> taskLog(const OrderedJson &record);
    std::optional<CabinetTagsCompanion> cabinetTag(const OrderedJson &record);
    std::optional<DeletedRecordsCompanion> deletedRecord(const OrderedJson &record);

private:
    QDateTime m_now;
    QSet<qint64> m_tasks, m_modules, m_attachments, m_logs, m_tombstones;
    QSet<QString> m_tags;
};

// The time a task, module record or attachment is compared by: its "updatedAt", or 1970 when
// that is missing or does not read.
QDateTime backupComparedTime(const OrderedJson &record);

// True when the archive's time is later than the local row's, in whole seconds.
bool backupIsNewer(const QDateTime &archive, const QDateTime &local);

// The cabinet folder a folders record adds: a record decodeBackupFolderCompanion reads whose
// id is of a usable length; nothing otherwise.
std::optional<FoldersCompanion> backupFolderRow(const OrderedJson &record, qint64 nowMillis);

// The duty roster of a dutyRoster record, when it is one the roster page could have kept:
// an object of version 1 (as the roster store writes it) whose config, members, absences,
// swap records and check-ins all read, and that dutyRosterProblem accepts. Otherwise
// problem says why, ready to show.
struct BackupRoster
{
    std::optional<DutyRosterData> roster;
    QString problem;
};
BackupRoster readBackupRoster(const OrderedJson &record);

// How the keyword rules of an archive meet the local list: each record is read as a rule,
// held to the rule sheet's checks (validateRule against the categories offered), and added
// unless a rule of its id, or of its keyword and category, is in the list already (the local
// ones and those added before it).
struct BackupRulesMerge
{
    QList<CategoryRule> rules;
    int added = 0;
    // Already in the list.
    int known = 0;
    // Do not read as rules, or the rule sheet refuses them.
    int invalid = 0;
};
BackupRulesMerge mergeBackupRules(std::vector<OrderedJson> records, QList<CategoryRule> local,
                                  const QStringList &categories, const QDateTime &now);
