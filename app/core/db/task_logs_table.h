#pragma once

#include "core/db/typed_table.h"
#include "core/models/enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

class TaskLog;
struct TaskLogsCompanion;

// The description of "task_logs": history entries of tasks (what was done, feedback, plans).
struct TaskLogsTable : TableDescription<TaskLogsTable, TaskLog, TaskLogsCompanion>
{
    static const TableSchema &schema();
    // Inserts need task id and content; type is left to the NOT NULL constraint.
    static const IntegrityRules &integrityRules();
};

// A partial row of "task_logs"; every write of the table goes through it.
struct TaskLogsCompanion
{
    using Table = TaskLogsTable;
    static constexpr const char *typeName = "TaskLogsCompanion";

    ColumnValue<qint64> id{};
    ColumnValue<qint64> taskId{};
    ColumnValue<QDateTime> timestamp{};
    ColumnValue<LogType> type{};
    ColumnValue<QString> content{};

    // An insert: taskId, type, content present, every other column absent.
    static TaskLogsCompanion insert(qint64 taskId, LogType type, QString content);

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const TaskLogsCompanion &) const = default;

    static auto fields(auto &c) { return std::tie(c.id, c.taskId, c.timestamp, c.type, c.content); }
};

// One history entry of a task: an immutable value read from "task_logs". "task_id" is a
// plain integer: the entry may belong to a task that no longer exists.
class TaskLog : public RowValue<TaskLog>
{
public:
    using Table = TaskLogsTable;
    using Companion = TaskLogsCompanion;
    static constexpr const char *typeName = "TaskLog";

    qint64 id() const { return m_id; }
    qint64 taskId() const { return m_taskId; }
    const QDateTime &timestamp() const { return m_timestamp; }
    LogType type() const { return m_type; }
    const QString &content() const { return m_content; }

private:
    friend class RowValue<TaskLog>;
    friend struct TableDescription<TaskLogsTable, TaskLog, TaskLogsCompanion>;
    TaskLog() = default;

    static auto fields(auto &r) { return std::tie(r.m_id, r.m_taskId, r.m_timestamp, r.m_type, r.m_content); }

    qint64 m_id = 0;
    qint64 m_taskId = 0;
    QDateTime m_timestamp;
    LogType m_type = LogType::did;
    QString m_content;
};
