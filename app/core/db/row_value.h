#pragma once

#include "core/db/column_value.h"
#include "core/db/field_codec.h"
#include "core/db/sql_connection.h"
#include "core/db/sql_error.h"
#include "core/db/table_schema.h"

#include <stdexcept>
#include <tuple>
#include <utility>

// Field name of a column: "work_summary" -> "workSummary". Rows, JSON forms, text forms and
// integrity errors all name fields this way.
QString fieldNameOf(const QString &column);

// Generic work over the fields of a row or partial row, given as a tuple of references in
// column order (the order of the table's description).
namespace RowFields {

template<class Tuple>
constexpr size_t countOf = std::tuple_size_v<std::remove_cvref_t<Tuple>>;

// Calls f(index, field) for each field in order.
template<class Tuple, class F>
void forEach(Tuple &&fields, F &&f)
{
    std::apply(
        [&](auto &...field) {
            int index = 0;
            (f(index++, field), ...);
        },
        std::forward<Tuple>(fields));
}

// Calls f(index, a, b) for the first N fields of two tuples side by side.
template<size_t N, class A, class B, class F>
void forEachPair(A &&a, B &&b, F &&f)
{
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        (f(int(I), std::get<I>(a), std::get<I>(b)), ...);
    }
    (std::make_index_sequence<N>());
}

// "Name(field: value, ...)".
template<class Tuple, class ValueText>
QString describe(const char *typeName, const QStringList &columns, const Tuple &fields, ValueText &&valueText)
{
    QStringList parts;
    forEach(fields, [&](int i, const auto &field) {
        parts << fieldNameOf(columns[i]) + QStringLiteral(": ") + valueText(field);
    });
    return QString::fromUtf8(typeName) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

inline void expectColumns(const QStringList &columns, int fieldCount)
{
    if (fieldCount != columns.size())
        throw std::logic_error("a row's fields do not match its table's columns");
}

}  // namespace RowFields

// Text form of one field of a partial row.
template<class T>
QString columnValueText(const ColumnValue<T> &value)
{
    if (!value.present())
        return QStringLiteral("ColumnValue.absent()");
    return QStringLiteral("ColumnValue(%1)").arg(toFieldText(plainOf(value.optional())));
}

// What every row type offers, built on its `fields(row)` tuple and its table's description:
// the column map, the JSON and text forms, equality, hashing and copyWith. A row type
// derives from RowValue<Itself>, declares `Table`, `Companion` and `typeName`, and makes
// RowValue<Itself> and its table's description friends.
template<class Row>
class RowValue
{
public:
    // SQL column name to value for every column, enumerations by name, date-times in whole
    // seconds. With nullToAbsent the nullable columns holding null are left out.
    SqlRow toColumns(bool nullToAbsent = false) const
    {
        const QStringList &columns = columnNames();
        SqlRow row;
        RowFields::forEach(Row::fields(self()), [&](int i, const auto &field) {
            SqlValue value = toSqlValue(plainOf(field));
            if (!(nullToAbsent && isNull(value)))
                row.append(columns[i], std::move(value));
        });
        return row;
    }

    // Field names as keys in column order; date-times as epoch milliseconds.
    OrderedJson toJson() const
    {
        const QStringList &columns = columnNames();
        OrderedJson json = OrderedJson::object();
        RowFields::forEach(Row::fields(self()), [&](int i, const auto &field) {
            json[fieldNameOf(columns[i]).toStdString()] = toJsonValue(plainOf(field));
        });
        return json;
    }

    // "Task(id: 1, name: ...)".
    QString toString() const
    {
        return RowFields::describe(Row::typeName, columnNames(), Row::fields(self()),
                                   [](const auto &field) { return toFieldText(plainOf(field)); });
    }

    // A copy with every present field of the partial row replacing the stored value; a
    // present null clears a nullable field. A null for a field that cannot hold one throws
    // DataError naming it. A partial row's rowid is ignored.
    template<class R = Row>
    R copyWith(const typename R::Companion &changes) const
    {
        R copy = self();
        const QStringList &columns = columnNames();
        QStringList refused;
        RowFields::forEachPair<RowFields::countOf<decltype(R::fields(copy))>>(
            R::fields(copy), R::Companion::fields(changes), [&](int i, auto &field, const auto &change) {
                if (!change.present())
                    return;
                if (!change.isNull())
                    field = change.value();
                else if (!assignNull(field))
                    refused << fieldNameOf(columns[i]);
            });
        if (!refused.isEmpty())
            throw DataError(R::Table::schema().name, refused);
        return copy;
    }

    friend bool operator==(const Row &a, const Row &b) { return RowValue::equal(a, b); }
    friend size_t qHash(const Row &row, size_t seed = 0) { return RowValue::hash(row, seed); }

protected:
    // Builds a row from a result row; with a prefix, columns are read as "prefix.column".
    static Row readFrom(const SqlRow &result, const QString &prefix)
    {
        const QStringList &columns = columnNames();
        Row row;
        RowFields::forEach(Row::fields(row), [&](int i, auto &field) {
            readField(result, prefix.isEmpty() ? columns[i] : prefix + QLatin1Char('.') + columns[i], field);
        });
        return row;
    }

    // Builds a row from the current row of a query that selects the table's columns in their
    // order (selectSql), field i from column i.
    static Row readFrom(const SqlResultRow &result)
    {
        Row row;
        RowFields::forEach(Row::fields(row), [&](int i, auto &field) { readField(result, i, field); });
        return row;
    }

private:
    const Row &self() const { return static_cast<const Row &>(*this); }

    static const QStringList &columnNames()
    {
        static const QStringList columns = [] {
            QStringList names = Row::Table::schema().columnNames();
            RowFields::expectColumns(names,
                                     int(RowFields::countOf<decltype(Row::fields(std::declval<const Row &>()))>));
            return names;
        }();
        return columns;
    }

    template<class T>
    static bool assignNull(std::optional<T> &field)
    {
        field.reset();
        return true;
    }
    template<class T>
    static bool assignNull(T &)
    {
        return false;
    }

    static bool equal(const Row &a, const Row &b)
    {
        // A row type whose copies share their fields knows a copy without comparing.
        if constexpr (requires { a.sharesFieldsWith(b); }) {
            if (a.sharesFieldsWith(b))
                return true;
        }
        return Row::fields(a) == Row::fields(b);
    }

    static size_t hash(const Row &row, size_t seed)
    {
        RowFields::forEach(Row::fields(row), [&](int, const auto &field) {
            // The usual hash combination (as boost::hash_combine), field by field in order.
            seed ^= hashField(plainOf(field), 0) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
        });
        return seed;
    }
};

// What every partial row offers, built on its `fields(companion)` tuple: the column map of
// its present fields, its text form and copyWith. A partial row may carry one field more
// than its table has columns: the SQLite row id, named "rowid".
namespace CompanionFields {

template<class Companion>
const QStringList &columnNames()
{
    static const QStringList columns = [] {
        QStringList names = Companion::Table::schema().columnNames();
        constexpr int count = int(RowFields::countOf<decltype(Companion::fields(std::declval<const Companion &>()))>);
        if (count == names.size() + 1)
            names << QStringLiteral("rowid");
        RowFields::expectColumns(names, count);
        return names;
    }();
    return columns;
}

// SQL column name to value of every present field, in column order; a present null maps
// to NULL.
template<class Companion>
SqlRow toColumns(const Companion &companion)
{
    const QStringList &columns = columnNames<Companion>();
    SqlRow row;
    row.reserve(int(columns.size()));
    RowFields::forEach(Companion::fields(companion), [&](int i, const auto &field) {
        if (field.present())
            row.append(columns[i], toSqlValue(plainOf(field.optional())));
    });
    return row;
}

template<class Companion>
QString toString(const Companion &companion)
{
    return RowFields::describe(Companion::typeName, columnNames<Companion>(), Companion::fields(companion),
                               [](const auto &field) { return columnValueText(field); });
}

// A copy in which every present field of changes replaces the old one.
template<class Companion>
Companion copyWith(const Companion &base, const Companion &changes)
{
    Companion copy = base;
    RowFields::forEachPair<RowFields::countOf<decltype(Companion::fields(copy))>>(
        Companion::fields(copy), Companion::fields(changes), [](int, auto &field, const auto &change) {
            if (change.present())
                field = change;
        });
    return copy;
}

}  // namespace CompanionFields
