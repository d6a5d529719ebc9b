#include "core/db/field_codec.h"

#include "core/db/sql_connection.h"

#include <QHash>

namespace {

// Enumerations without a fallback: the stored text must name a value.
template<class E>
E strictFromName(const QString &text, const char *enumName)
{
    if (const auto value = enumFromName<E>(text))
        return *value;
    throw UnknownEnumName(enumName, text);
}

template<class... F>
struct Overloaded : F...
{
    using F::operator()...;
};

}  // namespace

SqlValue toSqlValue(const FieldValue &value)
{
    return std::visit(Overloaded{
                          [](std::nullptr_t) -> SqlValue { return nullptr; },
                          [](qint64 v) -> SqlValue { return v; },
                          [](const QString &v) -> SqlValue { return v; },
                          [](bool v) -> SqlValue { return qint64(v ? 1 : 0); },
                          [](const QDateTime &v) -> SqlValue { return toUnixSeconds(v); },
                      },
                      value);
}

OrderedJson toJsonValue(const FieldValue &value)
{
    return std::visit(Overloaded{
                          [](std::nullptr_t) { return OrderedJson(nullptr); },
                          [](qint64 v) { return OrderedJson(v); },
                          [](const QString &v) { return OrderedJson(v.toStdString()); },
                          [](bool v) { return OrderedJson(v); },
                          [](const QDateTime &v) { return OrderedJson(v.toMSecsSinceEpoch()); },
                      },
                      value);
}

QString toFieldText(const FieldValue &value)
{
    return std::visit(Overloaded{
                          [](std::nullptr_t) { return QStringLiteral("null"); },
                          [](qint64 v) { return QString::number(v); },
                          [](const QString &v) { return v; },
                          [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); },
                          [](const QDateTime &v) { return v.toString(Qt::ISODate); },
                      },
                      value);
}

size_t hashField(const FieldValue &value, size_t seed)
{
    const size_t kind = value.index();
    return std::visit(Overloaded{
                          [&](std::nullptr_t) { return qHash(kind, seed); },
                          [&](qint64 v) { return qHash(v, seed); },
                          [&](const QString &v) { return qHash(v, seed); },
                          [&](bool v) { return qHash(v, seed); },
                          [&](const QDateTime &v) { return qHash(v.toMSecsSinceEpoch(), seed); },
                      },
                      value);
}

namespace {

// One reading rule per field type, for either kind of row.
template<class Row, class Column, class T>
void readValue(const Row &row, const Column &column, T &out)
{
    if constexpr (std::is_same_v<T, qint64>)
        out = row.integer(column);
    else if constexpr (std::is_same_v<T, QString>)
        out = row.text(column);
    else if constexpr (std::is_same_v<T, bool>)
        out = row.integer(column) != 0;
    else if constexpr (std::is_same_v<T, QDateTime>)
        out = fromUnixSeconds(row.integer(column));
    else if constexpr (std::is_same_v<T, TaskStatus>)
        out = TaskStatusTextConverter::fromSql(row.text(column));
    else if constexpr (std::is_same_v<T, TaskPriority>)
        out = taskPriorityFromName(row.text(column));
    else if constexpr (std::is_same_v<T, TaskSource>)
        out = strictFromName<TaskSource>(row.text(column), "TaskSource");
    else if constexpr (std::is_same_v<T, LogType>)
        out = strictFromName<LogType>(row.text(column), "LogType");
    else
        out = workModuleFromName(row.text(column));
}

}  // namespace

void readField(const SqlRow &row, const QString &column, qint64 &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, QString &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, bool &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, QDateTime &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, TaskStatus &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, TaskPriority &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, TaskSource &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, LogType &out)
{
    readValue(row, column, out);
}
void readField(const SqlRow &row, const QString &column, WorkModule &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, qint64 &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, QString &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, bool &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, QDateTime &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, TaskStatus &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, TaskPriority &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, TaskSource &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, LogType &out)
{
    readValue(row, column, out);
}
void readField(const SqlResultRow &row, int column, WorkModule &out)
{
    readValue(row, column, out);
}
