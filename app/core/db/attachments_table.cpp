#include "core/db/attachments_table.h"

#include "core/db/common_columns.h"

const TableSchema &AttachmentsTable::schema()
{
    static const TableSchema table{
        QStringLiteral("attachments"),
        {
            autoIdColumn(),
            ColumnDef::integer(QStringLiteral("task_id")).orNull(),
            ColumnDef::text(QStringLiteral("name")),
            ColumnDef::text(QStringLiteral("path")),
            ColumnDef::text(QStringLiteral("tags")).withDefault(textLiteral(QStringLiteral("[]"))),
            flagColumn(QStringLiteral("is_image")),
            currentTimeColumn(QStringLiteral("created_at")),
            ColumnDef::text(QStringLiteral("remote_url")).orNull(),
            currentTimeColumn(QStringLiteral("updated_at")),
            ColumnDef::integer(QStringLiteral("module_item_id")).orNull(),
            ColumnDef::text(QStringLiteral("folder_id")).orNull(),
            ColumnDef::integer(QStringLiteral("due_date")).orNull(),
            flagColumn(QStringLiteral("star_flag")),
            flagColumn(QStringLiteral("red_flag")),
            ColumnDef::integer(QStringLiteral("opens")).withDefault(QStringLiteral("0")),
            ColumnDef::integer(QStringLiteral("last_open_at")).orNull(),
            flagColumn(QStringLiteral("done_flag")),
            flagColumn(QStringLiteral("ignore_flag")),
            ColumnDef::text(QStringLiteral("due_source")).withDefault(textLiteral(QStringLiteral("manual"))),
        },
        {},
        true};
    return table;
}

const IntegrityRules &AttachmentsTable::integrityRules()
{
    static const IntegrityRules rules{{QStringLiteral("name"), QStringLiteral("path")}, {}};
    return rules;
}

AttachmentsCompanion AttachmentsCompanion::insert(QString name, QString path)
{
    AttachmentsCompanion c;
    c.name = std::move(name);
    c.path = std::move(path);
    return c;
}

SqlRow AttachmentsCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString AttachmentsCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
AttachmentsCompanion AttachmentsCompanion::copyWith(const AttachmentsCompanion &changes) const
{
    return CompanionFields::copyWith(*this, changes);
}
