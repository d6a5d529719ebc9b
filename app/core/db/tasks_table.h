#pragma once

#include "core/db/typed_table.h"
#include "core/models/enums.h"

#include <QDateTime>
#include <QSharedData>
#include <QSharedDataPointer>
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
        return std::tie(c.id, c.name, c.category, c.source, c.assignDate, c.deadline, c.assigner, c.partners, c.stages,
                        c.checklist, c.status, c.priority, c.remark, c.workSummary, c.progress, c.code, c.department,
                        c.deletedAt, c.createdAt, c.updatedAt, c.completedAt, c.repeatRule, c.repeatCount);
    }
};

// One task as stored in "tasks": an immutable value. It comes from reading a row
// (TasksTable::fromRow) or from copyWith; new tasks are written as TasksCompanion.
// partners and checklist hold JSON texts that the table does not interpret; stages is
// carried unchanged. Its fields are shared as a whole: a copy costs one reference count
// (lists of all tasks are copied with a few rows changed), and a task compared with a copy of
// itself is equal without comparing its fields.
class Task : public RowValue<Task>
{
public:
    using Table = TasksTable;
    using Companion = TasksCompanion;
    static constexpr const char *typeName = "Task";

    qint64 id() const { return d->id; }
    const QString &name() const { return d->name; }
    const QString &category() const { return d->category; }
    TaskSource source() const { return d->source; }
    const QDateTime &assignDate() const { return d->assignDate; }
    const QDateTime &deadline() const { return d->deadline; }
    const QString &assigner() const { return d->assigner; }
    const QString &partners() const { return d->partners; }
    const QString &stages() const { return d->stages; }
    const std::optional<QString> &checklist() const { return d->checklist; }
    TaskStatus status() const { return d->status; }
    TaskPriority priority() const { return d->priority; }
    const QString &remark() const { return d->remark; }
    const QString &workSummary() const { return d->workSummary; }
    qint64 progress() const { return d->progress; }
    const QString &code() const { return d->code; }
    const std::optional<QString> &department() const { return d->department; }
    const std::optional<QDateTime> &deletedAt() const { return d->deletedAt; }
    const QDateTime &createdAt() const { return d->createdAt; }
    const QDateTime &updatedAt() const { return d->updatedAt; }
    const std::optional<QDateTime> &completedAt() const { return d->completedAt; }
    const std::optional<QString> &repeatRule() const { return d->repeatRule; }
    const std::optional<qint64> &repeatCount() const { return d->repeatCount; }

    // Whether both are copies of one stored value (then they are equal).
    bool sharesFieldsWith(const Task &other) const { return d == other.d; }

    // Copying shares the fields (one reference count). There is no move: a moved-from task
    // would hold no fields at all, and reading one must not crash, so a "move" copies too.
    Task(const Task &) = default;
    Task &operator=(const Task &) = default;
    ~Task() = default;

private:
    friend class RowValue<Task>;
    friend struct TableDescription<TasksTable, Task, TasksCompanion>;
    Task() : d(new Fields) {}

    // A task that is changed (only while it is made: read or copyWith) gets fields of its own
    // first.
    static auto fields(auto &t)
    {
        auto &f = *t.d;
        return std::tie(f.id, f.name, f.category, f.source, f.assignDate, f.deadline, f.assigner, f.partners, f.stages,
                        f.checklist, f.status, f.priority, f.remark, f.workSummary, f.progress, f.code, f.department,
                        f.deletedAt, f.createdAt, f.updatedAt, f.completedAt, f.repeatRule, f.repeatCount);
    }

    struct Fields : QSharedData
    {
        qint64 id = 0;
        QString name;
        QString category;
        TaskSource source = TaskSource::other;
        QDateTime assignDate;
        QDateTime deadline;
        QString assigner;
        QString partners;
        QString stages;
        std::optional<QString> checklist;
        TaskStatus status = TaskStatus::progress;
        TaskPriority priority = TaskPriority::mid;
        QString remark;
        QString workSummary;
        qint64 progress = 0;
        QString code;
        std::optional<QString> department;
        std::optional<QDateTime> deletedAt;
        QDateTime createdAt;
        QDateTime updatedAt;
        std::optional<QDateTime> completedAt;
        std::optional<QString> repeatRule;
        std::optional<qint64> repeatCount;
    };
    QSharedDataPointer<Fields> d;
};
