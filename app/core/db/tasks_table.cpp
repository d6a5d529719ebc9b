/*
 * Supplies the schema, the insert rules and the companion conversions of "tasks", the table that
 * the task methods and the settings code write through TasksCompanion. Schema and rules are built
 * once, on the first call, and shared by reference. The three parts have to agree on the column
 * names and on which columns an insert must bring.
 */
#include "core/db/tasks_table.h"

#include "core/db/common_columns.h"

const TableSchema &TasksTable::schema()
{
    // A default is given as SQL text, so textLiteral is needed for texts while 0 goes in as it is.
    // partners and stages start as an empty JSON array, whereas checklist and the columns marked
    // orNull may have no value at all.
    static const TableSchema table{
        QStringLiteral("tasks"),
        {
            autoIdColumn(),
            ColumnDef::text(QStringLiteral("name")),
            ColumnDef::text(QStringLiteral("category")).withDefault(textLiteral(QStringLiteral("任务"))),
            ColumnDef::text(QStringLiteral("source")),
            ColumnDef::integer(QStringLiteral("assign_date")),
            ColumnDef::integer(QStringLiteral("deadline")),
            ColumnDef::text(QStringLiteral("assigner")).withDefault(textLiteral({})),
            ColumnDef::text(QStringLiteral("partners")).withDefault(textLiteral(QStringLiteral("[]"))),
            ColumnDef::text(QStringLiteral("stages")).withDefault(textLiteral(QStringLiteral("[]"))),
            ColumnDef::text(QStringLiteral("checklist")).orNull(),
            ColumnDef::text(QStringLiteral("status")),
            ColumnDef::text(QStringLiteral("priority")),
            ColumnDef::text(QStringLiteral("remark")).withDefault(textLiteral({})),
            ColumnDef::text(QStringLiteral("work_summary")).withDefault(textLiteral({})),
            ColumnDef::integer(QStringLiteral("progress")).withDefault(QStringLiteral("0")),
            ColumnDef::text(QStringLiteral("code")).withDefault(textLiteral({})),
            ColumnDef::text(QStringLiteral("department")).orNull(),
            ColumnDef::integer(QStringLiteral("deleted_at")).orNull(),
            currentTimeColumn(QStringLiteral("created_at")),
            currentTimeColumn(QStringLiteral("updated_at")),
            ColumnDef::integer(QStringLiteral("completed_at")).orNull(),
            ColumnDef::text(QStringLiteral("repeat_rule")).orNull(),
            ColumnDef::integer(QStringLiteral("repeat_count")).orNull(),
        },
        {},
        true};
    return table;
}

const IntegrityRules &TasksTable::integrityRules()
{
    // As in "task_logs", the first list holds the columns an insert must bring, and the second
    // those left to the NOT NULL constraint.
    static const IntegrityRules rules{
        {QStringLiteral("name"), QStringLiteral("assign_date"), QStringLiteral("deadline")},
        {QStringLiteral("source"), QStringLiteral("status"), QStringLiteral("priority")}};
    return rules;
}

// The six parameters are the columns that are neither nullable nor filled by the database. A new
// column of that sort needs a parameter here too, or inserts built this way would fail.
TasksCompanion TasksCompanion::insert(QString name, TaskSource source, QDateTime assignDate, QDateTime deadline,
                                      TaskStatus status, TaskPriority priority)
{
    TasksCompanion c;
    c.name = std::move(name);
    c.source = source;
    c.assignDate = std::move(assignDate);
    c.deadline = std::move(deadline);
    c.status = status;
    c.priority = priority;
    return c;
}

SqlRow TasksCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString TasksCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
