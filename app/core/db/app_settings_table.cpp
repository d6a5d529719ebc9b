#include "core/db/app_settings_table.h"

const TableSchema &AppSettingsTable::schema()
{
    static const TableSchema table{
        QStringLiteral("app_settings"),
        {
            ColumnDef::text(QStringLiteral("key")).asKey(),
            ColumnDef::text(QStringLiteral("value")),
        },
        {}};
    return table;
}
