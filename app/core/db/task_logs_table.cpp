#include "core/db/task_logs_table.h"

#include "core/db/common_columns.h"

const TableSchema &TaskLogsTable::schema()
{
    static const TableSchema table{
        QStringLiteral("task_logs"),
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
