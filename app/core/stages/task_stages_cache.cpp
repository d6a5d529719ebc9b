#include "core/stages/task_stages_cache.h"

#include "core/stages/task_stage_store.h"

TaskStagesCacheNotifier::TaskStagesCacheNotifier(QObject *parent) : QObject(parent) {}

std::optional<TaskStageRecord> TaskStagesCacheNotifier::record(const QString &taskId) const
{
    if (const TaskStageRecord *found = m_state.find(taskId))
        return *found;
    return std::nullopt;
}

QFuture<void> TaskStagesCacheNotifier::ensureLoaded(AppDatabase &db)
{
    const quint64 generation = ++m_generation;
    return getTaskStagesOnce(db).then(this, [this, generation](const TaskStagesMap &records) {
        if (generation == m_generation)
            setState(records);
    });
}

void TaskStagesCacheNotifier::setTask(const QString &taskId, const std::optional<TaskStageRecord> &record)
{
    ++m_generation;
    TaskStagesMap state = m_state;
    if (record)
        state.set(taskId, *record);
    else
        state.remove(taskId);
    setState(std::move(state));
}

void TaskStagesCacheNotifier::replaceAll(const TaskStagesMap &records)
{
    ++m_generation;
    setState(records);
}

void TaskStagesCacheNotifier::setState(TaskStagesMap state)
{
    m_state = std::move(state);
    emit stateChanged();
}
