#include "core/db/module_items_table.h"

#include "core/db/common_columns.h"

const TableSchema &ModuleItemsTable::schema()
{
    static const TableSchema table{
        QStringLiteral("module_items"),
        {
            autoIdColumn(),
            ColumnDef::text(QStringLiteral("module")),
            ColumnDef::text(QStringLiteral("title")),
            ColumnDef::integer(QStringLiteral("date")),
            ColumnDef::text(QStringLiteral("status")),
            ColumnDef::text(QStringLiteral("detail")).withDefault(textLiteral(QStringLiteral("{}"))),
            currentTimeColumn(QStringLiteral("created_at")),
            currentTimeColumn(QStringLiteral("updated_at")),
        },
        {}};
    return table;
}
