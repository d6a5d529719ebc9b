/*
 * Supplies the schema, the insert rules and the companion conversions of "task_logs". The schema
 * and the rules are built on the first call and returned by reference, so callers share one object
 * that lives until the program ends.
 */
#include "core/db/task_logs_table.h"

#include "core/db/common_columns.h"

const TableSchema &TaskLogsTable::schema()
{
    static const TableSchema table{QStringLiteral("task_logs"),
                                   {
                                       autoIdColumn(),
                                       ColumnDef::integer(QStringLiteral("task_id")),
                                       currentTimeColumn(QStringLiteral("timestamp")),
                                       ColumnDef::text(QStringLiteral("type")),
                                       ColumnDef::text(QStringLiteral("content")),
                                   },
                                   {}};
    return table;
}

const IntegrityRules &TaskLogsTable::integrityRules()
{
    static const IntegrityRules rules{{QStringLiteral("task_id"), QStringLiteral("content")}, {QStringLiteral("type")}};
    return rules;
}

// id and timestamp stay absent, so the database fills them in: the next id and the current time.
// To record an entry with an earlier time, set timestamp on the result.
TaskLogsCompanion TaskLogsCompanion::insert(qint64 taskId, LogType type, QString content)
{
    TaskLogsCompanion c;
    c.taskId = taskId;
    c.type = type;
    c.content = std::move(content);
    return c;
}

SqlRow TaskLogsCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString TaskLogsCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
