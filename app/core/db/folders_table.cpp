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

const IntegrityRules &FoldersTable::integrityRules()
{
    static const IntegrityRules rules{
        {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("created_at"), QStringLiteral("updated_at")}, {}};
    return rules;
}

FoldersCompanion FoldersCompanion::insert(QString id, QString name, qint64 createdAt, qint64 updatedAt)
{
    FoldersCompanion c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.createdAt = createdAt;
    c.updatedAt = updatedAt;
    return c;
}

SqlRow FoldersCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString FoldersCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
