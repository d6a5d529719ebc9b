#pragma once

#include "core/stages/task_stages.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The changes of one task's stage record, as pure functions from the current record (none for
// a single-stage task) to the new one. The stage store runs them inside its database jobs.

// The current record when there is one; otherwise a record with one stage named "阶段1".
TaskStageRecord enabledStageRecord(const std::optional<TaskStageRecord> &current, const QString &newStageId);
// The stage appended; a task without a record gets a record holding only that stage.
TaskStageRecord recordWithAddedStage(const std::optional<TaskStageRecord> &current, const TaskStage &stage);
// Every stage with the id gets the trimmed name; a blank name changes nothing.
std::optional<TaskStageRecord> recordWithRenamedStage(const std::optional<TaskStageRecord> &current,
                                                      const QString &stageId, const QString &name);
// The trimmed text becomes the stage's remark; a blank text removes the stage's remark.
std::optional<TaskStageRecord> recordWithStageRemark(const std::optional<TaskStageRecord> &current,
                                                     const QString &stageId, const QString &text);
// The same for the stage's work summary, which notes `at` as the summary's time (and forgets
// the time with a removed summary).
std::optional<TaskStageRecord> recordWithStageSummary(const std::optional<TaskStageRecord> &current,
                                                      const QString &stageId, const QString &text, const QDateTime &at);
// The units become the stage's notice units as they are; an empty list removes the entry.
std::optional<TaskStageRecord> recordWithStageNotices(const std::optional<TaskStageRecord> &current,
                                                      const QString &stageId, const QList<PartnerUnit> &units);
// The attachment is assigned to the stage.
std::optional<TaskStageRecord> recordWithAttachmentStage(const std::optional<TaskStageRecord> &current,
                                                         qint64 attachmentId, const QString &stageId);
// The record without the attachment's binding; nothing when there is no such binding.
std::optional<TaskStageRecord> recordWithoutAttachmentBinding(const std::optional<TaskStageRecord> &current,
                                                              qint64 attachmentId);

// A stage removed, with the stage its content went to.
struct StageDeletion
{
    TaskStageRecord record;
    QString targetStageId;
};

// Removes the stage and moves its content to the stage before it (the second stage when the
// first is removed): attachment bindings, notice units whose names the target lacks, and the
// summary and remark appended on a new line (the summary's time the later of the two). Nothing when the record has a single stage or
// does not hold the stage.
std::optional<StageDeletion> recordWithoutStage(const TaskStageRecord &record, const QString &stageId);
