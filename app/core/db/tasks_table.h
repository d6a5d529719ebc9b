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
    const QString &assigner() const { return d->more->assigner; }
    const QString &partners() const { return d->more->partners; }
    const QString &stages() const { return d->more->stages; }
    const std::optional<QString> &checklist() const { return d->more->checklist; }
    TaskStatus status() const { return d->status; }
    TaskPriority priority() const { return d->priority; }
    const QString &remark() const { return d->remark; }
    const QString &workSummary() const { return d->more->workSummary; }
    qint64 progress() const { return d->progress; }
    const QString &code() const { return d->more->code; }
    const std::optional<QString> &department() const { return d->department; }
    const std::optional<QDateTime> &deletedAt() const { return d->more->deletedAt; }
    const QDateTime &createdAt() const { return d->createdAt; }
    const QDateTime &updatedAt() const { return d->updatedAt; }
    const std::optional<QDateTime> &completedAt() const { return d->completedAt; }
    const std::optional<QString> &repeatRule() const { return d->more->repeatRule; }
    const std::optional<qint64> &repeatCount() const { return d->more->repeatCount; }

    // Whether both are copies of one stored value (then they are equal).
    bool sharesFieldsWith(const Task &other) const { return d == other.d; }
    // Whether both hold their less used fields (assigner, partners, stages, checklist, work
    // summary, code, deletion time, repeat) in one place: tasks that hold what a task inserted
    // with the table's defaults holds share them.
    bool sharesLessUsedFieldsWith(const Task &other) const { return d->more == other.d->more; }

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
        auto &m = *f.more;
        return std::tie(f.id, f.name, f.category, f.source, f.assignDate, f.deadline, m.assigner, m.partners, m.stages,
                        m.checklist, f.status, f.priority, f.remark, m.workSummary, f.progress, m.code, f.department,
                        m.deletedAt, f.createdAt, f.updatedAt, f.completedAt, m.repeatRule, m.repeatCount);
    }

    // Once made (read or copyWith), a task whose less used fields hold what most tasks hold
    // shares them with those tasks.
    void shareCommonFields();

    // The fields that most tasks leave as they were stored at first: a task list of 10,000 holds
    // them once between the tasks that do, instead of once a task.
    struct MoreFields : QSharedData
    {
        QString assigner;
        QString partners;
        QString stages;
        std::optional<QString> checklist;
        QString workSummary;
        QString code;
        std::optional<QDateTime> deletedAt;
        std::optional<QString> repeatRule;
        std::optional<qint64> repeatCount;

        bool operator==(const MoreFields &other) const
        {
            return assigner == other.assigner && partners == other.partners && stages == other.stages
                   && checklist == other.checklist && workSummary == other.workSummary && code == other.code
                   && deletedAt == other.deletedAt && repeatRule == other.repeatRule
                   && repeatCount == other.repeatCount;
        }
    };
    // Those of a task made empty, and those of a task inserted with the table's defaults.
    static const QSharedDataPointer<MoreFields> &emptyMoreFields();
    static const QSharedDataPointer<MoreFields> &insertedMoreFields();

    struct Fields : QSharedData
    {
        qint64 id = 0;
        QString name;
        QString category;
        TaskSource source = TaskSource::other;
        QDateTime assignDate;
        QDateTime deadline;
        TaskStatus status = TaskStatus::progress;
        TaskPriority priority = TaskPriority::mid;
        QString remark;
        qint64 progress = 0;
        std::optional<QString> department;
        QDateTime createdAt;
        QDateTime updatedAt;
        std::optional<QDateTime> completedAt;
        QSharedDataPointer<MoreFields> more = emptyMoreFields();
    };
    QSharedDataPointer<Fields> d;
};
