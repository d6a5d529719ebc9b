#pragma once

#include "core/custom_fields/task_fields.h"

#include <QObject>
#include <QString>

// The in-memory custom field values of all tasks (task id text -> label -> value). It starts
// empty; screens that show the values load the stored map and set it whole, and the edit
// sheet replaces one task's values with what its save stored. One instance lives as long as
// the provider container.
class TaskFieldsCacheNotifier : public QObject
{
    Q_OBJECT

public:
    explicit TaskFieldsCacheNotifier(QObject *parent = nullptr);

    const TaskFieldsMap &state() const { return m_state; }
    // The task's values; empty when it has none.
    TaskFieldValues values(const QString &taskId) const { return m_state.value(taskId); }

    // Takes the map as the whole state.
    void setState(const TaskFieldsMap &fields);
    // Replaces the task's values, or removes its entry when the values are empty.
    void setTask(const QString &taskId, const TaskFieldValues &values);

signals:
    // Emitted after the state changed.
    void stateChanged();

private:
    TaskFieldsMap m_state;
};
