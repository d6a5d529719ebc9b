#pragma once

#include "core/stages/task_stages.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <optional>

class AppDatabase;

// The in-memory stage records of all multi-stage tasks (task id text -> record), through which
// the task detail screens read stage data. It starts empty; a screen loads it from the
// database, each stage change replaces one task's record with the record the change returned,
// and a sync pull that brings a changed document replaces it whole. A load generation counts
// every load, change and replacement, so a load that is overtaken while it reads is dropped
// and the newer state stays. One instance lives as long as the provider container.
class TaskStagesCacheNotifier : public QObject
{
    Q_OBJECT

public:
    explicit TaskStagesCacheNotifier(QObject *parent = nullptr);

    const TaskStagesMap &state() const { return m_state; }
    // The task's record, or none for a single-stage task.
    std::optional<TaskStageRecord> record(const QString &taskId) const;

    // Reads the stored document and takes it as the state, unless the cache changed or
    // another load started meanwhile. Finishes after the state is set (or the read dropped);
    // a database failure fails the future and leaves the state alone.
    QFuture<void> ensureLoaded(AppDatabase &db);
    // Replaces the task's record, or removes it for none.
    void setTask(const QString &taskId, const std::optional<TaskStageRecord> &record);
    // Takes a decoded document pulled from the service as the whole state; a load still
    // reading is dropped.
    void replaceAll(const TaskStagesMap &records);

signals:
    // Emitted after the state changed.
    void stateChanged();

private:
    void setState(TaskStagesMap state);

    TaskStagesMap m_state;
    quint64 m_generation = 0;
};
