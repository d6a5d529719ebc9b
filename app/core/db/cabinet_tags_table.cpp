#include "core/db/cabinet_tags_table.h"

#include "core/db/common_columns.h"

const TableSchema &CabinetTagsTable::schema()
{
    static const TableSchema table{
        QStringLiteral("cabinet_tags"),
        {
            ColumnDef::text(QStringLiteral("name")).asKey(),
            currentTimeColumn(QStringLiteral("created_at")),
        },
        {}};
    return table;
}
