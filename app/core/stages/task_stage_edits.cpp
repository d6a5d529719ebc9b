#include "core/stages/task_stage_edits.h"

#include "core/utils/iso_time.h"

#include <QSet>

namespace {

// The map with the stage's text set to the trimmed text, or removed when that is blank.
StageTextMap withStageText(StageTextMap map, const QString &stageId, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        map.remove(stageId);
    else
        map.set(stageId, trimmed);
    return map;
}

// The deleted stage's text moved onto the target: appended on a new line to the target's
// text, or taking its place when the target has none. A blank text moves nothing.
StageTextMap withTextMoved(StageTextMap map, const QString &from, const QString &to)
{
    const QString moved = map.value(from).trimmed();
    map.remove(from);
    if (moved.isEmpty())
        return map;
    const QString target = map.value(to).trimmed();
    map.set(to, target.isEmpty() ? moved : target + QLatin1Char('\n') + moved);
    return map;
}

// The deleted stage's units moved onto the target: the target keeps its units first and
// gains those whose names it lacks; a target without units takes them all.
StageNoticesMap withUnitsMoved(StageNoticesMap map, const QString &from, const QString &to)
{
    const QList<PartnerUnit> moved = map.value(from);
    map.remove(from);
    if (moved.isEmpty())
        return map;
    QList<PartnerUnit> target = map.value(to);
    if (target.isEmpty()) {
        map.set(to, moved);
        return map;
    }
    QSet<QString> names;
    for (const PartnerUnit &unit : target)
        names.insert(unit.name());
    for (const PartnerUnit &unit : moved) {
        if (!names.contains(unit.name()))
            target.append(unit);
    }
    map.set(to, target);
    return map;
}

// The deleted stage's summary time moved onto the target: the later of the two.
StageTextMap withTimeMoved(StageTextMap map, const QString &from, const QString &to)
{
    const std::optional<IsoTime> moved = parseIsoTime(map.value(from));
    map.remove(from);
    const std::optional<IsoTime> kept = parseIsoTime(map.value(to));
    if (moved && (!kept || moved->toEpochMicros() > kept->toEpochMicros()))
        map.set(to, isoLocalText(*moved));
    return map;
}

StageTextMap withBindingsMoved(const StageTextMap &att, const QString &from, const QString &to)
{
    StageTextMap moved;
    for (const auto &[attachmentId, stageId] : att)
        moved.set(attachmentId, stageId == from ? to : stageId);
    return moved;
}

}  // namespace

TaskStageRecord enabledStageRecord(const std::optional<TaskStageRecord> &current, const QString &newStageId)
{
    if (current)
        return *current;
    return TaskStageRecord({TaskStage(newStageId, defaultStageName(0))});
}

TaskStageRecord recordWithAddedStage(const std::optional<TaskStageRecord> &current, const TaskStage &stage)
{
    if (!current)
        return TaskStageRecord({stage});
    QList<TaskStage> list = current->list();
    list.append(stage);
    return current->copyWith({.list = list});
}

std::optional<TaskStageRecord> recordWithRenamedStage(const std::optional<TaskStageRecord> &current,
                                                      const QString &stageId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!current || trimmed.isEmpty())
        return current;
    QList<TaskStage> list;
    for (const TaskStage &stage : current->list())
        list.append(stage.id() == stageId ? TaskStage(stage.id(), trimmed) : stage);
    return current->copyWith({.list = list});
}

std::optional<TaskStageRecord> recordWithStageRemark(const std::optional<TaskStageRecord> &current,
                                                     const QString &stageId, const QString &text)
{
    if (!current)
        return current;
    return current->copyWith({.remark = withStageText(current->remark(), stageId, text)});
}

std::optional<TaskStageRecord> recordWithStageSummary(const std::optional<TaskStageRecord> &current,
                                                      const QString &stageId, const QString &text, const QDateTime &at)
{
    if (!current)
        return current;
    StageTextMap times = current->sumAt();
    if (text.trimmed().isEmpty())
        times.remove(stageId);
    else
        times.set(stageId, isoLocalText(IsoTime(at)));
    return current->copyWith({.sum = withStageText(current->sum(), stageId, text), .sumAt = times});
}

std::optional<TaskStageRecord> recordWithStageNotices(const std::optional<TaskStageRecord> &current,
                                                      const QString &stageId, const QList<PartnerUnit> &units)
{
    if (!current)
        return current;
    StageNoticesMap notices = current->notices();
    if (units.isEmpty())
        notices.remove(stageId);
    else
        notices.set(stageId, units);
    return current->copyWith({.notices = notices});
}

std::optional<TaskStageRecord> recordWithAttachmentStage(const std::optional<TaskStageRecord> &current,
                                                         qint64 attachmentId, const QString &stageId)
{
    if (!current)
        return current;
    StageTextMap att = current->att();
    att.set(QString::number(attachmentId), stageId);
    return current->copyWith({.att = att});
}

std::optional<TaskStageRecord> recordWithoutAttachmentBinding(const std::optional<TaskStageRecord> &current,
                                                              qint64 attachmentId)
{
    const QString key = QString::number(attachmentId);
    if (!current || !current->att().contains(key))
        return std::nullopt;
    StageTextMap att = current->att();
    att.remove(key);
    return current->copyWith({.att = att});
}

std::optional<StageDeletion> recordWithoutStage(const TaskStageRecord &record, const QString &stageId)
{
    const QList<TaskStage> &stages = record.list();
    const auto found =
        std::find_if(stages.cbegin(), stages.cend(), [&](const TaskStage &stage) { return stage.id() == stageId; });
    if (stages.size() < 2 || found == stages.cend())
        return std::nullopt;
    const qsizetype index = found - stages.cbegin();
    const QString target = stages[index == 0 ? 1 : index - 1].id();

    QList<TaskStage> list = stages;
    list.removeAt(index);
    return StageDeletion{record.copyWith({.list = list,
                                          .sum = withTextMoved(record.sum(), stageId, target),
                                          .notices = withUnitsMoved(record.notices(), stageId, target),
                                          .att = withBindingsMoved(record.att(), stageId, target),
                                          .remark = withTextMoved(record.remark(), stageId, target),
                                          .sumAt = withTimeMoved(record.sumAt(), stageId, target)}),
                         target};
}
