#pragma once

#include "core/db/sql_value.h"
#include "core/models/enums.h"
#include "core/platform/ordered_json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <type_traits>
#include <variant>

// How one field of a row is written to SQL, read back, shown in JSON and text, and hashed.
// Field types: 64-bit integers, texts, booleans, date-times, the stored enumerations and
// optionals of these.

// A field's value in plain form: none, an integer, a text (enumerations by value name), a
// boolean or a date-time.
using FieldValue = std::variant<std::nullptr_t, qint64, QString, bool, QDateTime>;

inline FieldValue plainOf(qint64 value)
{
    return FieldValue(std::in_place_type<qint64>, value);
}
inline FieldValue plainOf(const QString &value)
{
    return value;
}
inline FieldValue plainOf(bool value)
{
    return FieldValue(std::in_place_type<bool>, value);
}
inline FieldValue plainOf(const QDateTime &value)
{
    return value;
}
// clang-format 14 would pull the requires clause onto the declaration's line.
// clang-format off
template<class E>
    requires std::is_enum_v<E>
FieldValue plainOf(E value)
// clang-format on
{
    return nameOf(value);
}
template<class T>
FieldValue plainOf(const std::optional<T> &value)
{
    return value ? plainOf(*value) : FieldValue(nullptr);
}

// SQL: booleans as 1 or 0, date-times as whole Unix seconds (the fraction dropped).
SqlValue toSqlValue(const FieldValue &value);
// JSON: date-times as epoch milliseconds, null for none.
OrderedJson toJsonValue(const FieldValue &value);
// Text forms: date-times in ISO-8601 local time, "null" for none.
QString toFieldText(const FieldValue &value);
// Equal values (date-times: the same instant) hash alike.
size_t hashField(const FieldValue &value, size_t seed);

class SqlResultRow;

// Reads the column into the field: by name from a SqlRow, by index from the row of a query
// being stepped through. A NULL in a non-optional field, a value of the wrong type and a
// missing column throw SqlError. Date-times are read as local time. A status never fails
// (see TaskStatusTextConverter); a priority, source, log type or module name that matches no
// value throws UnknownEnumName carrying the stored text.
void readField(const SqlRow &row, const QString &column, qint64 &out);
void readField(const SqlRow &row, const QString &column, QString &out);
void readField(const SqlRow &row, const QString &column, bool &out);
void readField(const SqlRow &row, const QString &column, QDateTime &out);
void readField(const SqlRow &row, const QString &column, TaskStatus &out);
void readField(const SqlRow &row, const QString &column, TaskPriority &out);
void readField(const SqlRow &row, const QString &column, TaskSource &out);
void readField(const SqlRow &row, const QString &column, LogType &out);
void readField(const SqlRow &row, const QString &column, WorkModule &out);
void readField(const SqlResultRow &row, int column, qint64 &out);
void readField(const SqlResultRow &row, int column, QString &out);
void readField(const SqlResultRow &row, int column, bool &out);
void readField(const SqlResultRow &row, int column, QDateTime &out);
void readField(const SqlResultRow &row, int column, TaskStatus &out);
void readField(const SqlResultRow &row, int column, TaskPriority &out);
void readField(const SqlResultRow &row, int column, TaskSource &out);
void readField(const SqlResultRow &row, int column, LogType &out);
void readField(const SqlResultRow &row, int column, WorkModule &out);
template<class Row, class Column, class T>
void readField(const Row &row, const Column &column, std::optional<T> &out)
{
    if (row.isNull(column)) {
        out.reset();
        return;
    }
    T value{};
    readField(row, column, value);
    out = std::move(value);
}
