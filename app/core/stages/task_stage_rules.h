#pragma once

#include "core/db/tasks_table.h"
#include "core/stages/task_stages.h"
#include "core/models/checklist_item.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// How a task's stage data reads: the first stage falls back to the task's own remark, work
// summary and partners until it has values of its own; attachments and checklist rows
// without a valid stage belong to the first stage. Also what switching back to a single
// stage writes into the task. All pure.

// The stage's remark: the task's remark without a record or stage, the stage's own remark
// when it has one, the task's remark for the first stage, else empty.
QString effectiveStageRemark(const std::optional<TaskStageRecord> &record, const Task &task,
                             const std::optional<QString> &stageId);
// The same with the stage's work summary and the task's work summary.
QString effectiveStageSummary(const std::optional<TaskStageRecord> &record, const Task &task,
                              const std::optional<QString> &stageId);
// The same with the stage's notice units and the units of the task's partners.
QList<PartnerUnit> effectiveStageNotices(const std::optional<TaskStageRecord> &record, const Task &task,
                                         const std::optional<QString> &stageId);

// The stage the attachment belongs to: its bound stage when that exists, else the first
// stage; nothing when the record has no stages.
std::optional<QString> effectiveAttachmentStageId(const TaskStageRecord &record, qint64 attachmentId);
// The stage the checklist row belongs to: its own stage when that exists, else the first
// stage; nothing without stages.
std::optional<QString> effectiveChecklistStageId(const ChecklistItem &item, const QList<TaskStage> &stages);
// The share of done rows among the rows of the stage, in percent rounded half up; 0 when the
// stage has no rows.
int stageProgressPercent(const QList<ChecklistItem> &items, const QList<TaskStage> &stages, const QString &stageId);

// Whether a stage after the first holds checklist rows, attachments (only those still
// existing, unless no ids are given), notice units, or a non-blank summary or remark.
bool hasContentBeyondFirstStage(const TaskStageRecord &record, const QList<ChecklistItem> &items,
                                const QSet<QString> &existingAttachmentIds);

// The checklist with every row of stage `from` moved to stage `to` (or to no stage); nothing
// when no row belongs to `from`.
std::optional<QList<ChecklistItem>> checklistWithStageMoved(const QList<ChecklistItem> &items, const QString &from,
                                                            const std::optional<QString> &to);

// The columns that folding the first stage back into the task changes: the stage's summary,
// units and remark where they differ from the task's, and the checklist rows of the first
// stage without their stage. Nothing when the task already holds it all. The update time is
// left to the caller.
std::optional<TasksCompanion> firstStageFold(const TaskStageRecord &record, const Task &task);
