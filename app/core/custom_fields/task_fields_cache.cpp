/*
 * Keeps all tasks' field values in memory; setTask edits a copy and goes through setState, which
 * stores the map before it emits stateChanged.
 */
#include "core/custom_fields/task_fields_cache.h"

TaskFieldsCacheNotifier::TaskFieldsCacheNotifier(QObject *parent) : QObject(parent) {}

void TaskFieldsCacheNotifier::setState(const TaskFieldsMap &fields)
{
    m_state = fields;
    emit stateChanged();
}

void TaskFieldsCacheNotifier::setTask(const QString &taskId, const TaskFieldValues &values)
{
    TaskFieldsMap state = m_state;
    if (values.isEmpty())
        state.remove(taskId);
    else
        state.set(taskId, values);
    setState(state);
}
