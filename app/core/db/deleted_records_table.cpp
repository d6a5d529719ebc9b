#include "core/db/deleted_records_table.h"

#include "core/db/common_columns.h"

const TableSchema &DeletedRecordsTable::schema()
{
    static const TableSchema table{QStringLiteral("deleted_records"),
                                   {
                                       autoIdColumn(),
                                       ColumnDef::text(QStringLiteral("kind")),
                                       ColumnDef::integer(QStringLiteral("remote_id")),
                                       currentTimeColumn(QStringLiteral("deleted_at")),
                                   },
                                   {}};
    return table;
}

const IntegrityRules &DeletedRecordsTable::integrityRules()
{
    static const IntegrityRules rules{{QStringLiteral("kind"), QStringLiteral("remote_id")}, {}};
    return rules;
}

DeletedRecordsCompanion DeletedRecordsCompanion::insert(QString kind, qint64 remoteId)
{
    DeletedRecordsCompanion c;
    c.kind = std::move(kind);
    c.remoteId = remoteId;
    return c;
}

DeletedRecordsCompanion DeletedRecordsCompanion::insert(QString kind, qint64 remoteId, const QDateTime &deletedAt)
{
    DeletedRecordsCompanion c = insert(std::move(kind), remoteId);
    c.deletedAt = deletedAt;
    return c;
}

SqlRow DeletedRecordsCompanion::toColumns() const
{
    return CompanionFields::toColumns(*this);
}
QString DeletedRecordsCompanion::toString() const
{
    return CompanionFields::toString(*this);
}
