#include "core/db/sql_connection.h"

#include "core/db/sql_error.h"

#include <sqlite3.h>

#include <cmath>

SqlResultRow::SqlResultRow(sqlite3_stmt *statement) : m_statement(statement), m_size(sqlite3_column_count(statement)) {}

QString SqlResultRow::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

int SqlResultRow::typeOf(int column) const
{
    if (column < 0 || column >= m_size)
        throw SqlError(QStringLiteral("No column %1 in the row of %2 columns").arg(column).arg(m_size));
    return sqlite3_column_type(m_statement, column);
}

void SqlResultRow::wrongType(int column, const char *expected) const
{
    throw SqlError(QStringLiteral("Column %1 holds %2, not %3")
                       .arg(columnName(column), sqlValueText(value(column)), QLatin1String(expected)));
}

bool SqlResultRow::isNull(int column) const
{
    return typeOf(column) == SQLITE_NULL;
}

qint64 SqlResultRow::integer(int column) const
{
    switch (typeOf(column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_statement, column);
    case SQLITE_FLOAT:
        return qint64(std::trunc(sqlite3_column_double(m_statement, column)));
    default:
        wrongType(column, "an integer");
    }
}

double SqlResultRow::real(int column) const
{
    switch (typeOf(column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    default:
        wrongType(column, "a number");
    }
}

QString SqlResultRow::text(int column) const
{
    if (typeOf(column) != SQLITE_TEXT)
        wrongType(column, "a text");
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                             sqlite3_column_bytes(m_statement, column));
}

QByteArray SqlResultRow::blob(int column) const
{
    if (typeOf(column) != SQLITE_BLOB)
        throw SqlError(QStringLiteral("Column %1 is not a blob").arg(columnName(column)));
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                      sqlite3_column_bytes(m_statement, column));
}

SqlValue SqlResultRow::value(int column) const
{
    switch (typeOf(column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT:
        return text(column);
    case SQLITE_BLOB:
        return blob(column);
    default:
        return nullptr;
    }
}

std::optional<qint64> SqlResultRow::optInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

std::optional<QString> SqlResultRow::optText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}
