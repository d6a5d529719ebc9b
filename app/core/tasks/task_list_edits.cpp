/*
 * Applies a caller's edit function to the checklist or the partner units of one task, reading,
 * editing and writing in a single transaction inside a database job. The stored JSON has to pass a
 * whole-list check before the edit sees it; otherwise an error is thrown before anything is
 * written, so a rewrite cannot drop elements that were not understood. Partner edits go either to
 * the task row or to the task's stage record inside a settings value, depending on the stage id
 * and on whether a record exists.
 */
#include "core/tasks/task_list_edits.h"

#include "core/db/settings_row.h"
#include "core/db/tasks_table.h"
#include "core/db/typed_table.h"
#include "core/platform/json_text.h"
#include "core/stages/task_stage_edits.h"
#include "core/stages/task_stage_rules.h"
#include <QDateTime>

namespace {

// The parsed array of a stored list; an empty array for blank or "null" text; nothing when
// the text is something else.
std::optional<OrderedJson> storedArray(const QString &text)
{
    if (text.trimmed().isEmpty())
        return OrderedJson::array();
    std::optional<OrderedJson> parsed = JsonText::parse(text);
    if (!parsed)
        return std::nullopt;
    if (parsed->is_null())
        return OrderedJson::array();
    if (!parsed->is_array())
        return std::nullopt;
    return parsed;
}

std::optional<Task> taskRow(SqlConnection &c, qint64 taskId)
{
    return selectRow<TasksTable>(c, QStringLiteral("WHERE id = ?"), {taskId});
}

// Both row writes pass through here, so that updatedAt changes along with the list.
void writeTask(SqlConnection &c, qint64 taskId, TasksCompanion changes, const QDateTime &now)
{
    changes.updatedAt = now;
    updateRows(c, changes, QStringLiteral("id = ?"), {taskId});
}

}  // namespace

// Nothing means unreadable, an empty list means no items: "[]" gives an empty list, but "[3]"
// gives nothing, as one element that is not an object spoils the whole.
std::optional<QList<ChecklistItem>> readChecklistWhole(const std::optional<QString> &text)
{
    if (!text)
        return QList<ChecklistItem>();
    const std::optional<OrderedJson> array = storedArray(*text);
    if (!array)
        return std::nullopt;
    for (const OrderedJson &element : *array) {
        if (!element.is_object())
            return std::nullopt;
    }
    return ChecklistItem::listFromJson(*text);
}

std::optional<QList<PartnerUnit>> readPartnersWhole(const QString &text)
{
    const std::optional<OrderedJson> array = storedArray(text);
    if (!array)
        return std::nullopt;
    for (const OrderedJson &element : *array) {
        // Unlike in the checklist, an element that is not an object does not stop the read; only
        // an object that PartnerUnit::fromJson refuses does.
        if (element.is_object() && !PartnerUnit::fromJson(element))
            return std::nullopt;
    }
    // Covers blank and "null" texts as well, which storedArray has turned into an empty array.
    return array->empty() ? QList<PartnerUnit>() : PartnerUnit::listFromJson(text);
}

QFuture<ListEditOutcome> editTaskChecklist(AppDatabase &db, qint64 taskId, ChecklistEdit edit)
{
    // Taken before the job is posted, so the row is stamped with the time of the request, not of
    // the run.
    const QDateTime now = db.clock().now();
    return db.run([taskId, now, edit = std::move(edit)](SqlConnection &c) {
        ListEditOutcome outcome = ListEditOutcome::unchanged;
        c.transaction([&] {
            const std::optional<Task> task = taskRow(c, taskId);
            if (!task) {
                outcome = ListEditOutcome::missingTask;
                return;
            }
            const std::optional<QList<ChecklistItem>> items = readChecklistWhole(task->checklist());
            if (!items)
                throw ListUnreadableError(kChecklistUnreadable);
            const std::optional<QList<ChecklistItem>> changed = edit(*items);
            // An edit that gives nothing leaves the row and its updatedAt alone; one that gives
            // back an equal list is still written.
            if (!changed)
                return;
            writeTask(c, taskId, TasksCompanion{.checklist = ChecklistItem::listToJson(*changed)}, now);
            outcome = ListEditOutcome::written;
        });
        return outcome;
    });
}

QFuture<PartnersEditResult> editTaskPartners(AppDatabase &db, qint64 taskId, const QString &stageId, PartnersEdit edit)
{
    const QDateTime now = db.clock().now();
    return db.run([taskId, stageId, now, edit = std::move(edit)](SqlConnection &c) {
        PartnersEditResult result;
        c.transaction([&] {
            const std::optional<Task> task = taskRow(c, taskId);
            if (!task) {
                result.outcome = ListEditOutcome::missingTask;
                return;
            }
            const QString key = QString::fromLatin1(kTaskStagesSettingKey);
            const QString taskKey = QString::number(taskId);
            TaskStagesMap records;
            const TaskStageRecord *stored = nullptr;
            // Without a stage id the setting is not read, `stored` stays null and the edit goes to
            // the task row.
            if (!stageId.isEmpty()) {
                records = decodeTaskStagesKv(readSettingValue(c, key).value_or(QString()));
                stored = records.find(taskKey);
            }
            // Reached with no stage asked for, or with no stage record for this task.
            if (!stored) {
                const std::optional<QList<PartnerUnit>> units = readPartnersWhole(task->partners());
                if (!units)
                    throw ListUnreadableError(kPartnersUnreadable);
                const std::optional<QList<PartnerUnit>> changed = edit(*units);
                if (!changed)
                    return;
                writeTask(c, taskId, TasksCompanion{.partners = PartnerUnit::listToJson(*changed)}, now);
                result.outcome = ListEditOutcome::written;
                return;
            }
            // A copy, because `stored` points into `records`, which is changed further down.
            const TaskStageRecord current = *stored;
            // A first stage without units of its own shows the task's: read those whole too.
            if (!current.notices().contains(stageId) && !readPartnersWhole(task->partners()))
                throw ListUnreadableError(kPartnersUnreadable);
            const std::optional<QList<PartnerUnit>> changed = edit(effectiveStageNotices(current, *task, stageId));
            if (!changed)
                return;
            // Nothing here ends the edit without a write, and the outcome stays as it began.
            std::optional<TaskStageRecord> next = recordWithStageNotices(current, stageId, *changed);
            if (!next)
                return;
            // The setting holds the records of all tasks in one value, so the whole map is written
            // back. Reading it in the same transaction keeps the other tasks' records current.
            records.set(taskKey, *next);
            writeSettingValue(c, key, encodeTaskStagesKv(records));
            result.outcome = ListEditOutcome::written;
            // Moved only now, after the map has been given the record and encoded.
            result.record = std::move(next);
            result.stageWritten = true;
        });
        return result;
    });
}
