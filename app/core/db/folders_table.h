#pragma once

#include "core/db/typed_table.h"

#include <QString>

#include <optional>

class Folder;
struct FoldersCompanion;

// The description of "folders": the cabinet folder tree under "cabinet-root". Its two times
// are epoch milliseconds, stamped by the writers (no SQL default).
struct FoldersTable : TableDescription<FoldersTable, Folder, FoldersCompanion>
{
    static const TableSchema &schema();
    // Inserts need id, name and both times.
    static const IntegrityRules &integrityRules();
};

// A partial row of "folders"; rowid is SQLite's implicit row id, never set by us.
struct FoldersCompanion
{
    using Table = FoldersTable;
    static constexpr const char *typeName = "FoldersCompanion";

    ColumnValue<QString> id{};
    ColumnValue<QString> parentId{};
    ColumnValue<QString> name{};
    ColumnValue<qint64> sortOrder{};
    ColumnValue<bool> redFlag{};
    ColumnValue<qint64> createdAt{};
    ColumnValue<qint64> updatedAt{};
    ColumnValue<qint64> rowid{};

    // An insert: id, name, createdAt, updatedAt present, every other column absent.
    static FoldersCompanion insert(QString id, QString name, qint64 createdAt, qint64 updatedAt);

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const FoldersCompanion &) const = default;

    static auto fields(auto &c)
    {
        return std::tie(c.id, c.parentId, c.name, c.sortOrder, c.redFlag, c.createdAt, c.updatedAt, c.rowid);
    }
};

// One cabinet folder: an immutable value; createdAt and updatedAt in epoch milliseconds.
class Folder : public RowValue<Folder>
{
public:
    using Table = FoldersTable;
    using Companion = FoldersCompanion;
    static constexpr const char *typeName = "Folder";

    const QString &id() const { return m_id; }
    const std::optional<QString> &parentId() const { return m_parentId; }
    const QString &name() const { return m_name; }
    qint64 sortOrder() const { return m_sortOrder; }
    bool redFlag() const { return m_redFlag; }
    qint64 createdAt() const { return m_createdAt; }
    qint64 updatedAt() const { return m_updatedAt; }

private:
    friend class RowValue<Folder>;
    friend struct TableDescription<FoldersTable, Folder, FoldersCompanion>;
    Folder() = default;

    static auto fields(auto &r)
    {
        return std::tie(r.m_id, r.m_parentId, r.m_name, r.m_sortOrder, r.m_redFlag, r.m_createdAt, r.m_updatedAt);
    }

    QString m_id;
    std::optional<QString> m_parentId;
    QString m_name;
    qint64 m_sortOrder = 0;
    bool m_redFlag = false;
    qint64 m_createdAt = 0;
    qint64 m_updatedAt = 0;
};
