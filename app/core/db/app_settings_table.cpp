#include "core/db/app_settings_table.h"

const TableSchema &AppSettingsTable::schema()
{
    static const TableSchema table{QStringLiteral("app_settings"),
                                   {
                                       ColumnDef::text(QStringLiteral("key")).asKey(),
                                       ColumnDef::text(QStringLiteral("value")),
                                   },
                                   {}};
    return table;
}

const IntegrityRules &AppSettingsTable::integrityRules()
{
    static const IntegrityRules rules{{QStringLiteral("key"), QStringLiteral("value")}, {}};
    return rules;
}

AppSettingsCompanion AppSettingsCompanion::insert(QString key, QString value)
{
    AppSettingsCompanion c;
    c.key = std::move(key);
    c.value = std::move(value);
    return c;
}

SqlRow AppSettingsCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString AppSettingsCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
