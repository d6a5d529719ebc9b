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

namespace {

// Longer texts are rarely repeated (names, remarks, JSON) and are made each time.
constexpr qsizetype kRepeatedTextBytes = 32;
constexpr qsizetype kKeptTexts = 8;
// A column whose texts are mostly new after this many reads (codes, times) is no longer looked
// at: its texts are made each time, as they would be anyway.
constexpr int kTrialReads = 64;

}  // namespace

QString SqlResultRow::RepeatedTexts::textOf(int column, QByteArrayView utf8)
{
    if (size_t(column) >= m_columns.size())
        m_columns.resize(size_t(column) + 1);
    Column &texts = m_columns[size_t(column)];
    if (texts.misses >= kTrialReads && texts.hits < texts.misses)
        return QString::fromUtf8(utf8);
    for (const Kept &kept : texts.kept) {
        if (kept.utf8 == utf8) {
            ++texts.hits;
            return kept.text;
        }
    }
    ++texts.misses;
    Kept made{utf8.toByteArray(), QString::fromUtf8(utf8)};
    if (texts.kept.size() < kKeptTexts) {
        texts.kept.append(made);
    } else {
        texts.kept[texts.next] = made;
        texts.next = (texts.next + 1) % kKeptTexts;
    }
    return made.text;
}

QString SqlResultRow::text(int column) const
{
    if (typeOf(column) != SQLITE_TEXT)
        wrongType(column, "a text");
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const qsizetype bytes = sqlite3_column_bytes(m_statement, column);
    if (bytes == 0 || bytes > kRepeatedTextBytes)
        return QString::fromUtf8(utf8, bytes);
    return m_repeated.textOf(column, QByteArrayView(utf8, bytes));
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
