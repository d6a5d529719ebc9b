#pragma once

#include "core/db/typed_table.h"
#include "core/models/enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Task;
struct TasksCompanion;

// The description of "tasks": one row per task, live or in the recycle bin.
struct TasksTable : TableDescription<TasksTable, Task, TasksCompanion>
{
    static const TableSchema &schema();
    // Inserts need name, assign date and deadline; source, status and priority are left
    // to the database's NOT NULL constraint.
    static const IntegrityRules &integrityRules();
};

// A partial row of "tasks", in which inserts and partial updates are written: each column
// absent (not written: the default on insert, unchanged on update) or present; a present
// null writes NULL. Build one with designated initializers, e.g.
// TasksCompanion{.status = TaskStatus::done, .updatedAt = now}.
struct TasksCompanion
{
    using Table = TasksTable;
    static constexpr const char *typeName = "TasksCompanion";

    ColumnValue<qint64> id{};
    ColumnValue<QString> name{};
    ColumnValue<QString> category{};
    ColumnValue<TaskSource> source{};
    ColumnValue<QDateTime> assignDate{};
    ColumnValue<QDateTime> deadline{};
    ColumnValue<QString> assigner{};
    ColumnValue<QString> partners{};
    ColumnValue<QString> stages{};
    ColumnValue<QString> checklist{};
    ColumnValue<TaskStatus> status{};
    ColumnValue<TaskPriority> priority{};
    ColumnValue<QString> remark{};
    ColumnValue<QString> workSummary{};
    ColumnValue<qint64> progress{};
    ColumnValue<QString> code{};
    ColumnValue<QString> department{};
    ColumnValue<QDateTime> deletedAt{};
    ColumnValue<QDateTime> createdAt{};
    ColumnValue<QDateTime> updatedAt{};
    ColumnValue<QDateTime> completedAt{};
    ColumnValue<QString> repeatRule{};
    ColumnValue<qint64> repeatCount{};

    // An insert: the six required columns present, every other one absent.
    static TasksCompanion insert(QString name, TaskSource source, QDateTime assignDate, QDateTime deadline,
                                 TaskStatus status, TaskPriority priority);

    // The present columns under their SQL names; enumerations by name.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const TasksCompanion &) const = default;

    static auto fields(auto &c)
    {
        return std::tie(c.id, c.name, c.category, c.source, c.assignDate, c.deadline, c.assigner, c.partners,
                        c.stages, c.checklist, c.status, c.priority, c.remark, c.workSummary, c.progress, c.code,
                        c.department, c.deletedAt, c.createdAt, c.updatedAt, c.completedAt, c.repeatRule,
                        c.repeatCount);
    }
};

// One task as stored in "tasks": an immutable value. It comes from reading a row
// (TasksTable::fromRow) or from copyWith; new tasks are written as TasksCompanion.
// partners and checklist hold JSON texts that the table does not interpret; stages is
// carried unchanged.
class Task : public RowValue<Task>
{
public:
    using Table = TasksTable;
    using Companion = TasksCompanion;
    static constexpr const char *typeName = "Task";

    qint64 id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &category() const { return m_category; }
    TaskSource source() const { return m_source; }
    const QDateTime &assignDate() const { return m_assignDate; }
    const QDateTime &deadline() const { return m_deadline; }
    const QString &assigner() const { return m_assigner; }
    const QString &partners() const { return m_partners; }
    const QString &stages() const { return m_stages; }
    const std::optional<QString> &checklist() const { return m_checklist; }
    TaskStatus status() const { return m_status; }
    TaskPriority priority() const { return m_priority; }
    const QString &remark() const { return m_remark; }
    const QString &workSummary() const { return m_workSummary; }
    qint64 progress() const { return m_progress; }
    const QString &code() const { return m_code; }
    const std::optional<QString> &department() const { return m_department; }
    const std::optional<QDateTime> &deletedAt() const { return m_deletedAt; }
    const QDateTime &createdAt() const { return m_createdAt; }
    const QDateTime &updatedAt() const { return m_updatedAt; }
    const std::optional<QDateTime> &completedAt() const { return m_completedAt; }
    const std::optional<QString> &repeatRule() const { return m_repeatRule; }
    const std::optional<qint64> &repeatCount() const { return m_repeatCount; }

private:
    friend class RowValue<Task>;
    friend struct TableDescription<TasksTable, Task, TasksCompanion>;
    Task() = default;

    static auto fields(auto &t)
    {
        return std::tie(t.m_id, t.m_name, t.m_category, t.m_source, t.m_assignDate, t.m_deadline, t.m_assigner,
                        t.m_partners, t.m_stages, t.m_checklist, t.m_status, t.m_priority, t.m_remark,
                        t.m_workSummary, t.m_progress, t.m_code, t.m_department, t.m_deletedAt, t.m_createdAt,
                        t.m_updatedAt, t.m_completedAt, t.m_repeatRule, t.m_repeatCount);
    }

    qint64 m_id = 0;
    QString m_name;
    QString m_category;
    TaskSource m_source = TaskSource::other;
    QDateTime m_assignDate;
    QDateTime m_deadline;
    QString m_assigner;
    QString m_partners;
    QString m_stages;
    std::optional<QString> m_checklist;
    TaskStatus m_status = TaskStatus::progress;
    TaskPriority m_priority = TaskPriority::mid;
    QString m_remark;
    QString m_workSummary;
    qint64 m_progress = 0;
    QString m_code;
    std::optional<QString> m_department;
    std::optional<QDateTime> m_deletedAt;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    std::optional<QDateTime> m_completedAt;
    std::optional<QString> m_repeatRule;
    std::optional<qint64> m_repeatCount;
};
