#include "core/db/cabinet_tags_table.h"

#include "core/db/common_columns.h"

const TableSchema &CabinetTagsTable::schema()
{
    static const TableSchema table{QStringLiteral("cabinet_tags"),
                                   {
                                       ColumnDef::text(QStringLiteral("name")).asKey(),
                                       currentTimeColumn(QStringLiteral("created_at")),
                                   },
                                   {}};
    return table;
}

const IntegrityRules &CabinetTagsTable::integrityRules()
{
    static const IntegrityRules rules{{QStringLiteral("name")}, {}};
    return rules;
}

CabinetTagsCompanion CabinetTagsCompanion::insert(QString name)
{
    CabinetTagsCompanion c;
    c.name = std::move(name);
    return c;
}

SqlRow CabinetTagsCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString CabinetTagsCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
