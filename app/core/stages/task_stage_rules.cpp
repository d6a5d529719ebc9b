#include "core/stages/task_stage_rules.h"

namespace {

// The stage's own value, or the task's value for the first stage, or `other` for a later
// stage. Without a record or stage, the task's value.
template<class V>
V stageValueOr(const std::optional<TaskStageRecord> &record, const std::optional<QString> &stageId,
               const OrderedTextMap<V> &(TaskStageRecord::*map)() const, const V &taskValue)
{
    if (!record || !stageId)
        return taskValue;
    if (const V *own = ((*record).*map)().find(*stageId))
        return *own;
    return *stageId == record->firstStageId() ? taskValue : V();
}

bool holdsStage(const QList<TaskStage> &stages, const QString &stageId)
{
    return std::any_of(stages.cbegin(), stages.cend(), [&](const TaskStage &stage) { return stage.id() == stageId; });
}

}  // namespace

QString effectiveStageRemark(const std::optional<TaskStageRecord> &record, const Task &task,
                             const std::optional<QString> &stageId)
{
    return stageValueOr(record, stageId, &TaskStageRecord::remark, task.remark());
}

QString effectiveStageSummary(const std::optional<TaskStageRecord> &record, const Task &task,
                              const std::optional<QString> &stageId)
{
    return stageValueOr(record, stageId, &TaskStageRecord::sum, task.workSummary());
}

QList<PartnerUnit> effectiveStageNotices(const std::optional<TaskStageRecord> &record, const Task &task,
                                         const std::optional<QString> &stageId)
{
    return stageValueOr(record, stageId, &TaskStageRecord::notices, PartnerUnit::listFromJson(task.partners()));
}

std::optional<QString> effectiveAttachmentStageId(const TaskStageRecord &record, qint64 attachmentId)
{
    if (record.list().isEmpty())
        return std::nullopt;
    if (const QString *bound = record.att().find(QString::number(attachmentId)); bound && record.containsStage(*bound))
        return *bound;
    return record.firstStageId();
}

std::optional<QString> effectiveChecklistStageId(const ChecklistItem &item, const QList<TaskStage> &stages)
{
    if (stages.isEmpty())
        return std::nullopt;
    if (item.stage() && holdsStage(stages, *item.stage()))
        return item.stage();
    return stages.first().id();
}

int stageProgressPercent(const QList<ChecklistItem> &items, const QList<TaskStage> &stages, const QString &stageId)
{
    qint64 count = 0;
    qint64 done = 0;
    for (const ChecklistItem &item : items) {
        if (effectiveChecklistStageId(item, stages) != stageId)
            continue;
        ++count;
        if (item.done())
            ++done;
    }
    if (count == 0)
        return 0;
    // done × 100 / count, rounded half up (the values are never negative).
    return int((done * 200 + count) / (count * 2));
}

bool hasContentBeyondFirstStage(const TaskStageRecord &record, const QList<ChecklistItem> &items,
                                const QSet<QString> &existingAttachmentIds)
{
    const QList<TaskStage> later = record.list().mid(1);
    if (later.isEmpty())
        return false;
    for (const ChecklistItem &item : items) {
        if (item.stage() && holdsStage(later, *item.stage()))
            return true;
    }
    for (const auto &[attachmentId, stageId] : record.att()) {
        if (holdsStage(later, stageId)
            && (existingAttachmentIds.isEmpty() || existingAttachmentIds.contains(attachmentId)))
            return true;
    }
    for (const TaskStage &stage : later) {
        if (!record.notices().value(stage.id()).isEmpty() || !record.sum().value(stage.id()).trimmed().isEmpty()
            || !record.remark().value(stage.id()).trimmed().isEmpty())
            return true;
    }
    return false;
}

std::optional<QList<ChecklistItem>> checklistWithStageMoved(const QList<ChecklistItem> &items, const QString &from,
                                                            const std::optional<QString> &to)
{
    bool moved = false;
    QList<ChecklistItem> result;
    for (const ChecklistItem &item : items) {
        if (item.stage() != from) {
            result.append(item);
            continue;
        }
        moved = true;
        result.append(ChecklistItem(item.id(), item.text(), item.done(), item.doneAt(), item.attIds(), to));
    }
    if (!moved)
        return std::nullopt;
    return result;
}

std::optional<TasksCompanion> firstStageFold(const TaskStageRecord &record, const Task &task)
{
    if (record.list().isEmpty())
        return std::nullopt;
    const QString first = record.firstStageId();
    TasksCompanion changes;
    bool changed = false;
    if (const QString *summary = record.sum().find(first);
        summary && summary->trimmed() != task.workSummary().trimmed()) {
        changes.workSummary = *summary;
        changed = true;
    }
    if (const QList<PartnerUnit> *units = record.notices().find(first);
        units && *units != PartnerUnit::listFromJson(task.partners())) {
        changes.partners = PartnerUnit::listToJson(*units);
        changed = true;
    }
    if (const QString *remark = record.remark().find(first); remark && remark->trimmed() != task.remark().trimmed()) {
        changes.remark = *remark;
        changed = true;
    }
    if (const auto checklist =
            checklistWithStageMoved(ChecklistItem::listFromJson(task.checklist()), first, std::nullopt)) {
        changes.checklist = ChecklistItem::listToJson(*checklist);
        changed = true;
    }
    if (!changed)
        return std::nullopt;
    return changes;
}
