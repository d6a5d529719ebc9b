#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// One SQLite value: NULL, an integer, a real, a text or a blob.
using SqlValue = std::variant<std::nullptr_t, qint64, double, QString, QByteArray>;
// Positional parameters, bound to the "?" placeholders of a statement in order.
using SqlParams = std::vector<SqlValue>;

inline bool isNull(const SqlValue &value)
{
    return std::holds_alternative<std::nullptr_t>(value);
}
// Readable form for messages and the text forms of rows.
QString sqlValueText(const SqlValue &value);

// An ordered set of named values: a result row, or the columns a write sets.
class SqlRow
{
public:
    SqlRow() = default;
    SqlRow(QStringList names, std::vector<SqlValue> values);

    // Sets a column, replacing an earlier value of the same name.
    void set(const QString &name, SqlValue value);
    // Adds a column that the row does not hold yet (not checked).
    void append(const QString &name, SqlValue value);
    // Room for that many columns without growing again.
    void reserve(int columns);
    bool contains(const QString &name) const { return m_names.contains(name); }
    const SqlValue *find(const QString &name) const;
    // The value of a column; throws SqlError when the row has no such column.
    const SqlValue &at(const QString &name) const;

    const QStringList &names() const { return m_names; }
    const std::vector<SqlValue> &values() const { return m_values; }
    int size() const { return int(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }

    // Typed reads; each throws SqlError when the column is missing or has the wrong type.
    // A real read as an integer is truncated (SQLite gives whole numbers back as integers).
    bool isNull(const QString &name) const;
    qint64 integer(const QString &name) const;
    double real(const QString &name) const;
    QString text(const QString &name) const;
    QByteArray blob(const QString &name) const;
    std::optional<qint64> optInteger(const QString &name) const;
    std::optional<QString> optText(const QString &name) const;

private:
    QStringList m_names;
    std::vector<SqlValue> m_values;
};

// Date-time columns: whole Unix seconds (the fraction is dropped), read as local time.
qint64 toUnixSeconds(const QDateTime &time);
QDateTime fromUnixSeconds(qint64 seconds);
