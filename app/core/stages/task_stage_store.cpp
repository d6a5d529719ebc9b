#include "core/stages/task_stage_store.h"

#include "core/db/tasks_table.h"
#include "core/db/settings_row.h"
#include "core/stages/task_stage_edits.h"
#include "core/stages/task_stage_rules.h"

#include <functional>

namespace {

TaskStagesMap readStages(SqlConnection &c)
{
    return decodeTaskStagesKv(readSettingValue(c, QString::fromLatin1(kTaskStagesSettingKey)).value_or(QString()));
}

void writeStages(SqlConnection &c, const TaskStagesMap &records)
{
    writeSettingValue(c, QString::fromLatin1(kTaskStagesSettingKey), encodeTaskStagesKv(records));
}

// What a change decided: the task's record afterwards (none: single-stage), and whether the
// document is written at all.
struct StageOutcome
{
    std::optional<TaskStageRecord> record;
    bool write = true;
};

// Runs on the worker, inside the job's transaction; may also write the task row.
using StageChange = std::function<StageOutcome(const std::optional<TaskStageRecord> &current, SqlConnection &c)>;
// A change of the record alone.
using RecordEdit = std::function<std::optional<TaskStageRecord>(const std::optional<TaskStageRecord> &current)>;

// Reads the document, applies the change to the task's record and writes the document back,
// all in one transaction.
std::optional<TaskStageRecord> applyChange(SqlConnection &c, const QString &taskId, const StageChange &change)
{
    std::optional<TaskStageRecord> result;
    c.transaction([&] {
        TaskStagesMap records = readStages(c);
        const TaskStageRecord *stored = records.find(taskId);
        StageOutcome outcome = change(stored ? std::optional(*stored) : std::nullopt, c);
        result = outcome.record;
        if (!outcome.write)
            return;
        if (outcome.record)
            records.set(taskId, *outcome.record);
        else
            records.remove(taskId);
        writeStages(c, records);
    });
    return result;
}

QFuture<std::optional<TaskStageRecord>> mutateTask(AppDatabase &db, const QString &taskId, StageChange change)
{
    return db.run([taskId, change = std::move(change)](SqlConnection &c) { return applyChange(c, taskId, change); });
}

QFuture<std::optional<TaskStageRecord>> editRecord(AppDatabase &db, const QString &taskId, RecordEdit edit)
{
    return mutateTask(db, taskId,
                      [edit = std::move(edit)](const std::optional<TaskStageRecord> &current, SqlConnection &) {
                          return StageOutcome{edit(current)};
                      });
}

// The task row of the id text; nothing when the text is not an integer or no row has it.
std::optional<Task> taskOfId(SqlConnection &c, const QString &taskId)
{
    bool ok = false;
    const qint64 id = taskId.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return selectRow<TasksTable>(c, QStringLiteral("WHERE id = ?"), {id});
}

void updateTask(SqlConnection &c, const Task &task, TasksCompanion changes, const QDateTime &now)
{
    changes.updatedAt = now;
    updateRows(c, changes, QStringLiteral("id = ?"), {task.id()});
}

}  // namespace

QFuture<TaskStagesMap> getTaskStagesOnce(AppDatabase &db)
{
    return db.run([](SqlConnection &c) { return readStages(c); });
}

QFuture<std::optional<TaskStageRecord>> enableMultiStages(AppDatabase &db, const QString &taskId)
{
    const qint64 micros = db.clock().nowMicros();
    return editRecord(db, taskId, [micros](const std::optional<TaskStageRecord> &current) {
        return enabledStageRecord(current, freshStageId(current, micros));
    });
}

QFuture<std::optional<TaskStageRecord>> disableMultiStages(AppDatabase &db, const QString &taskId)
{
    const QDateTime now = db.clock().now();
    return mutateTask(db, taskId, [taskId, now](const std::optional<TaskStageRecord> &current, SqlConnection &c) {
        // The fold and the removal commit together: a failure leaves both undone.
        if (current) {
            if (const std::optional<Task> task = taskOfId(c, taskId)) {
                if (std::optional<TasksCompanion> fold = firstStageFold(*current, *task))
                    updateTask(c, *task, std::move(*fold), now);
            }
        }
        return StageOutcome{std::nullopt};
    });
}

QFuture<AddedStage> addStage(AppDatabase &db, const QString &taskId, const QString &name)
{
    const qint64 micros = db.clock().nowMicros();
    return db.run([taskId, name, micros](SqlConnection &c) {
        QString stageId;
        const std::optional<TaskStageRecord> record =
            applyChange(c, taskId, [&](const std::optional<TaskStageRecord> &current, SqlConnection &) {
                stageId = freshStageId(current, micros);
                // A blank name would make a stage that the next read drops, with its content.
                const QString trimmed = name.trimmed();
                const QString stageName =
                    trimmed.isEmpty() ? defaultStageName(current ? int(current->list().size()) : 0) : trimmed;
                return StageOutcome{recordWithAddedStage(current, TaskStage(stageId, stageName))};
            });
        return AddedStage{*record, stageId};
    });
}

QFuture<std::optional<TaskStageRecord>> renameStage(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                    const QString &name)
{
    return editRecord(db, taskId, [stageId, name](const std::optional<TaskStageRecord> &current) {
        return recordWithRenamedStage(current, stageId, name);
    });
}

QFuture<std::optional<TaskStageRecord>> deleteStage(AppDatabase &db, const QString &taskId, const QString &stageId)
{
    const QDateTime now = db.clock().now();
    return mutateTask(
        db, taskId, [taskId, stageId, now](const std::optional<TaskStageRecord> &current, SqlConnection &c) {
            const std::optional<StageDeletion> deletion =
                current ? recordWithoutStage(*current, stageId) : std::nullopt;
            if (!deletion)
                return StageOutcome{current, false};
            if (const std::optional<Task> task = taskOfId(c, taskId)) {
                if (const auto moved = checklistWithStageMoved(ChecklistItem::listFromJson(task->checklist()), stageId,
                                                               deletion->targetStageId))
                    updateTask(c, *task, TasksCompanion{.checklist = ChecklistItem::listToJson(*moved)}, now);
            }
            return StageOutcome{deletion->record};
        });
}

QFuture<std::optional<TaskStageRecord>> setStageRemark(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                       const QString &text)
{
    return editRecord(db, taskId, [stageId, text](const std::optional<TaskStageRecord> &current) {
        return recordWithStageRemark(current, stageId, text);
    });
}

QFuture<std::optional<TaskStageRecord>> setStageSummary(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                        const QString &text)
{
    const QDateTime now = db.clock().now();
    return editRecord(db, taskId, [stageId, text, now](const std::optional<TaskStageRecord> &current) {
        return recordWithStageSummary(current, stageId, text, now);
    });
}

QFuture<std::optional<TaskStageRecord>> setStageNotices(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                        const QList<PartnerUnit> &units)
{
    return editRecord(db, taskId, [stageId, units](const std::optional<TaskStageRecord> &current) {
        return recordWithStageNotices(current, stageId, units);
    });
}

QFuture<std::optional<TaskStageRecord>> setAttachmentStage(AppDatabase &db, const QString &taskId, qint64 attachmentId,
                                                           const QString &stageId)
{
    return editRecord(db, taskId, [attachmentId, stageId](const std::optional<TaskStageRecord> &current) {
        return recordWithAttachmentStage(current, attachmentId, stageId);
    });
}

QFuture<std::optional<TaskStageRecord>> removeAttachmentBinding(AppDatabase &db, const QString &taskId,
                                                                qint64 attachmentId)
{
    return mutateTask(db, taskId, [attachmentId](const std::optional<TaskStageRecord> &current, SqlConnection &) {
        if (std::optional<TaskStageRecord> unbound = recordWithoutAttachmentBinding(current, attachmentId))
            return StageOutcome{std::move(unbound)};
        return StageOutcome{current, false};
    });
}
