#pragma once

#include "core/db/typed_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

class DeletedRecord;
struct DeletedRecordsCompanion;

// The description of "deleted_records": local tombstones waiting to be pushed. The same
// kind and remote id may appear more than once.
struct DeletedRecordsTable : TableDescription<DeletedRecordsTable, DeletedRecord, DeletedRecordsCompanion>
{
    static const TableSchema &schema();
    // Inserts need kind and remote id.
    static const IntegrityRules &integrityRules();
};

// A partial row of "deleted_records"; writers leave deletedAt to its default (now).
struct DeletedRecordsCompanion
{
    using Table = DeletedRecordsTable;
    static constexpr const char *typeName = "DeletedRecordsCompanion";

    ColumnValue<qint64> id{};
    ColumnValue<QString> kind{};
    ColumnValue<qint64> remoteId{};
    ColumnValue<QDateTime> deletedAt{};

    // An insert: kind, remoteId present, every other column absent.
    static DeletedRecordsCompanion insert(QString kind, qint64 remoteId);
    // The same with the time of the removal.
    static DeletedRecordsCompanion insert(QString kind, qint64 remoteId, const QDateTime &deletedAt);

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const DeletedRecordsCompanion &) const = default;

    static auto fields(auto &c) { return std::tie(c.id, c.kind, c.remoteId, c.deletedAt); }
};

// One tombstone: what was removed ("task", "attachment" or a module name) and its id.
class DeletedRecord : public RowValue<DeletedRecord>
{
public:
    using Table = DeletedRecordsTable;
    using Companion = DeletedRecordsCompanion;
    static constexpr const char *typeName = "DeletedRecord";

    qint64 id() const { return m_id; }
    const QString &kind() const { return m_kind; }
    qint64 remoteId() const { return m_remoteId; }
    const QDateTime &deletedAt() const { return m_deletedAt; }

private:
    friend class RowValue<DeletedRecord>;
    friend struct TableDescription<DeletedRecordsTable, DeletedRecord, DeletedRecordsCompanion>;
    DeletedRecord() = default;

    static auto fields(auto &r) { return std::tie(r.m_id, r.m_kind, r.m_remoteId, r.m_deletedAt); }

    qint64 m_id = 0;
    QString m_kind;
    qint64 m_remoteId = 0;
    QDateTime m_deletedAt;
};
