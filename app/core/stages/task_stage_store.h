#pragma once

#include "core/db/app_database.h"
#include "core/stages/task_stages.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// The stored stages document and every change of one task's stages. Each change is one job on
// the database worker that reads the settings row, applies the change and writes the row back
// inside one transaction, so overlapping changes (and a sync write of the row) run one after
// the other and none is lost. Where a change also writes the task row (switching back to a
// single stage, deleting a stage with checklist rows), that write is in the same transaction,
// and stamps the task's update time with the database clock's now.
//
// Task ids are the tasks' integer ids as decimal text. Each change gives the task's record
// afterwards (none for a single-stage task), which the caller hands to
// TaskStagesCacheNotifier::setTask. Database failures fail the returned future.

// All records of the stored document; an absent row gives the empty map.
QFuture<TaskStagesMap> getTaskStagesOnce(AppDatabase &db);

// Keeps an existing record; otherwise creates one with a single stage "阶段1".
QFuture<std::optional<TaskStageRecord>> enableMultiStages(AppDatabase &db, const QString &taskId);
// Folds the first stage's summary, units, remark and checklist rows back into the task (when
// the task exists) and removes the record; gives none.
QFuture<std::optional<TaskStageRecord>> disableMultiStages(AppDatabase &db, const QString &taskId);

struct AddedStage
{
    TaskStageRecord record;
    QString stageId;
};
// Appends a stage with a new id; a task without a record gets a record of only that stage.
QFuture<AddedStage> addStage(AppDatabase &db, const QString &taskId, const QString &name);
QFuture<std::optional<TaskStageRecord>> renameStage(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                    const QString &name);
// Removes the stage and moves its content, and the task's checklist rows of it, to the stage
// before it (the second stage when the first goes). Refuses, writing nothing, when the task
// has no such stage or only one stage.
QFuture<std::optional<TaskStageRecord>> deleteStage(AppDatabase &db, const QString &taskId, const QString &stageId);
QFuture<std::optional<TaskStageRecord>> setStageRemark(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                       const QString &text);
QFuture<std::optional<TaskStageRecord>> setStageSummary(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                        const QString &text);
QFuture<std::optional<TaskStageRecord>> setStageNotices(AppDatabase &db, const QString &taskId, const QString &stageId,
                                                        const QList<PartnerUnit> &units);
QFuture<std::optional<TaskStageRecord>> setAttachmentStage(AppDatabase &db, const QString &taskId, qint64 attachmentId,
                                                           const QString &stageId);
// Removes the attachment's binding; writes nothing when the task has none for it.
QFuture<std::optional<TaskStageRecord>> removeAttachmentBinding(AppDatabase &db, const QString &taskId,
                                                                qint64 attachmentId);
