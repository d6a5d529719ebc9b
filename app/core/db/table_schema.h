#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The description of one column of a table: what CREATE TABLE and ALTER TABLE ADD COLUMN
// are built from.
struct ColumnDef
{
    enum class Type { Integer, Text, Real, Blob };

    QString name;
    Type type = Type::Text;
    bool nullable = false;
    // SQL expression of the default, e.g. "'[]'" or "0"; none when empty.
    QString defaultSql;
    // SQL expression of a CHECK constraint on the column; none when empty.
    QString checkSql;
    bool primaryKey = false;
    bool autoIncrement = false;

    // The column's definition as it stands in CREATE TABLE and ADD COLUMN.
    QString definitionSql() const;

    // Builders: ColumnDef::text("name").orNull().withDefault("'[]'").
    static ColumnDef integer(QString name) { return make(std::move(name), Type::Integer); }
    static ColumnDef text(QString name) { return make(std::move(name), Type::Text); }
    static ColumnDef real(QString name) { return make(std::move(name), Type::Real); }
    static ColumnDef blob(QString name) { return make(std::move(name), Type::Blob); }
    ColumnDef orNull() const
    {
        ColumnDef c = *this;
        c.nullable = true;
        return c;
    }
    ColumnDef withDefault(QString sql) const
    {
        ColumnDef c = *this;
        c.defaultSql = std::move(sql);
        return c;
    }
    ColumnDef withCheck(QString sql) const
    {
        ColumnDef c = *this;
        c.checkSql = std::move(sql);
        return c;
    }
    ColumnDef asKey(bool autoIncrementKey = false) const
    {
        ColumnDef c = *this;
        c.primaryKey = true;
        c.autoIncrement = autoIncrementKey;
        return c;
    }

private:
    static ColumnDef make(QString name, Type type)
    {
        ColumnDef c;
        c.name = std::move(name);
        c.type = type;
        return c;
    }
};

// The description of one table: its name, its columns in order and its primary key.
struct TableSchema
{
    QString name;
    std::vector<ColumnDef> columns;
    // A primary key over several columns, when no column carries primaryKey itself.
    QStringList compositeKey;
    // Rows that other devices hold too (synchronised records): an insert that leaves "id" out
    // gets one that no other device hands out (SqlConnection::setSharedKeyMaker), and the
    // creation and update times it leaves out from the connection's clock.
    bool sharedKeys = false;

    const ColumnDef *column(const QString &columnName) const;
    QStringList columnNames() const;
    QStringList primaryKey() const;

    // CREATE TABLE IF NOT EXISTS with every column.
    QString createSql() const;
    // ALTER TABLE ... ADD COLUMN with the column's full definition.
    QString addColumnSql(const QString &columnName) const;
};

// Quotes an identifier for SQL ("name" with inner quotes doubled). Only ever applied to
// names from table descriptions, never to outside text.
QString quoteIdentifier(const QString &name);
