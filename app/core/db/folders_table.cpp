#include "core/db/folders_table.h"

#include "core/db/common_columns.h"

const TableSchema &FoldersTable::schema()
{
    static const TableSchema table{
        QStringLiteral("folders"),
        {
            ColumnDef::text(QStringLiteral("id")).asKey(),
            ColumnDef::text(QStringLiteral("parent_id")).orNull(),
            ColumnDef::text(QStringLiteral("name")),
            ColumnDef::integer(QStringLiteral("sort_order")).withDefault(QStringLiteral("0")),
            flagColumn(QStringLiteral("red_flag")),
            ColumnDef::integer(QStringLiteral("created_at")),
            ColumnDef::integer(QStringLiteral("updated_at")),
        },
        {}};
    return table;
}
