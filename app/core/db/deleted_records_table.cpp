#include "core/db/deleted_records_table.h"

#include "core/db/common_columns.h"

const TableSchema &DeletedRecordsTable::schema()
{
    static const TableSchema table{
        QStringLiteral("deleted_records"),
        {
            autoIdColumn(),
            ColumnDef::text(QStringLiteral("kind")),
            ColumnDef::integer(QStringLiteral("remote_id")),
            currentTimeColumn(QStringLiteral("deleted_at")),
        },
        {}};
    return table;
}
