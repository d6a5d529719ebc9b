#include "core/db/sql_value.h"

#include "core/db/sql_error.h"
#include "core/utils/local_time.h"

#include <cmath>
#include <limits>

QString sqlValueText(const SqlValue &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return QStringLiteral("<%1 bytes>").arg(v.size());
        },
        value);
}

SqlRow::SqlRow(QStringList names, std::vector<SqlValue> values) : m_names(std::move(names)), m_values(std::move(values))
{
}

void SqlRow::set(const QString &name, SqlValue value)
{
    const qsizetype i = m_names.indexOf(name);
    if (i >= 0) {
        m_values[size_t(i)] = std::move(value);
        return;
    }
    m_names.append(name);
    m_values.push_back(std::move(value));
}

void SqlRow::reserve(int columns)
{
    m_names.reserve(columns);
    m_values.reserve(size_t(columns));
}

void SqlRow::append(const QString &name, SqlValue value)
{
    m_names.append(name);
    m_values.push_back(std::move(value));
}

const SqlValue *SqlRow::find(const QString &name) const
{
    const qsizetype i = m_names.indexOf(name);
    return i < 0 ? nullptr : &m_values[size_t(i)];
}

const SqlValue &SqlRow::at(const QString &name) const
{
    if (const SqlValue *v = find(name))
        return *v;
    throw SqlError(QStringLiteral("No column named %1 in the row").arg(name));
}

bool SqlRow::isNull(const QString &name) const
{
    return ::isNull(at(name));
}

qint64 SqlRow::integer(const QString &name) const
{
    const SqlValue &v = at(name);
    if (const auto *i = std::get_if<qint64>(&v))
        return *i;
    if (const auto *d = std::get_if<double>(&v))
        return qint64(std::trunc(*d));
    throw SqlError(QStringLiteral("Column %1 holds %2, not an integer").arg(name, sqlValueText(v)));
}

double SqlRow::real(const QString &name) const
{
    const SqlValue &v = at(name);
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *i = std::get_if<qint64>(&v))
        return double(*i);
    throw SqlError(QStringLiteral("Column %1 holds %2, not a number").arg(name, sqlValueText(v)));
}

QString SqlRow::text(const QString &name) const
{
    const SqlValue &v = at(name);
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    throw SqlError(QStringLiteral("Column %1 holds %2, not a text").arg(name, sqlValueText(v)));
}

QByteArray SqlRow::blob(const QString &name) const
{
    const SqlValue &v = at(name);
    if (const auto *b = std::get_if<QByteArray>(&v))
        return *b;
    throw SqlError(QStringLiteral("Column %1 is not a blob").arg(name));
}

std::optional<qint64> SqlRow::optInteger(const QString &name) const
{
    if (isNull(name))
        return std::nullopt;
    return integer(name);
}

std::optional<QString> SqlRow::optText(const QString &name) const
{
    if (isNull(name))
        return std::nullopt;
    return text(name);
}

// Local date-times go through the cached conversions of core/utils/local_time.h: Qt's own
// conversion costs more than reading the rest of a row.

qint64 toUnixSeconds(const QDateTime &time)
{
    const qint64 ms = msecsOfLocalTime(time);
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime fromUnixSeconds(qint64 seconds)
{
    // Beyond what milliseconds can hold Qt says what it makes of the value.
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max() / 1000;
    if (seconds > kLargest || seconds < -kLargest)
        return QDateTime::fromSecsSinceEpoch(seconds);
    return localTimeFromMSecs(seconds * 1000);
}
