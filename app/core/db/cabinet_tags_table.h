#pragma once

#include "core/db/typed_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

class CabinetTag;
struct CabinetTagsCompanion;

// The description of "cabinet_tags": the tag names the cabinet offers.
struct CabinetTagsTable : TableDescription<CabinetTagsTable, CabinetTag, CabinetTagsCompanion>
{
    static const TableSchema &schema();
    // Inserts need the name.
    static const IntegrityRules &integrityRules();
};

// A partial row of "cabinet_tags"; rowid is SQLite's implicit row id, never set by us.
struct CabinetTagsCompanion
{
    using Table = CabinetTagsTable;
    static constexpr const char *typeName = "CabinetTagsCompanion";

    ColumnValue<QString> name{};
    ColumnValue<QDateTime> createdAt{};
    ColumnValue<qint64> rowid{};

    // An insert: name present, every other column absent.
    static CabinetTagsCompanion insert(QString name);

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const CabinetTagsCompanion &) const = default;

    static auto fields(auto &c) { return std::tie(c.name, c.createdAt, c.rowid); }
};

// One cabinet tag: its unique name and when it was added.
class CabinetTag : public RowValue<CabinetTag>
{
public:
    using Table = CabinetTagsTable;
    using Companion = CabinetTagsCompanion;
    static constexpr const char *typeName = "CabinetTag";

    const QString &name() const { return m_name; }
    const QDateTime &createdAt() const { return m_createdAt; }

private:
    friend class RowValue<CabinetTag>;
    friend struct TableDescription<CabinetTagsTable, CabinetTag, CabinetTagsCompanion>;
    CabinetTag() = default;

    static auto fields(auto &r) { return std::tie(r.m_name, r.m_createdAt); }

    QString m_name;
    QDateTime m_createdAt;
};
