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
        {},
        true};
    return table;
}

const IntegrityRules &ModuleItemsTable::integrityRules()
{
    static const IntegrityRules rules{{QStringLiteral("title"), QStringLiteral("date")},
                                      {QStringLiteral("module"), QStringLiteral("status")}};
    return rules;
}

ModuleItemsCompanion ModuleItemsCompanion::insert(WorkModule module, QString title, QDateTime date, TaskStatus status)
{
    ModuleItemsCompanion c;
    c.module = module;
    c.title = std::move(title);
    c.date = std::move(date);
    c.status = status;
    return c;
}

SqlRow ModuleItemsCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString ModuleItemsCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
