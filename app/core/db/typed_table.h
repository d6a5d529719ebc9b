#pragma once

#include "core/db/row_value.h"
#include "core/db/sql_connection.h"

#include <optional>
#include <vector>

// What a table's integrity check looks at, by SQL column name: the columns an insert must
// carry, and the columns whose present null the check lets through (the database's NOT NULL
// constraint still refuses it).
struct IntegrityRules
{
    QStringList requiredOnInsert;
    QStringList unexamined;
};

// One refused field of a write: its field name and why.
struct IntegrityProblem
{
    QString field;
    QString reason;
};

// Checks, in column order, every column of the table: a present NULL in a NOT NULL column
// (unless unexamined) and, on an insert, a missing required column.
std::vector<IntegrityProblem> checkIntegrity(const TableSchema &table, const IntegrityRules &rules,
                                             const SqlRow &columns, bool isInsert);

// The shared part of the eight table descriptions. `Table` supplies schema() and
// integrityRules(); this adds the row mapping and the integrity check.
template<class Table, class RowType, class CompanionType>
struct TableDescription
{
    using Row = RowType;
    using Companion = CompanionType;

    // Builds a row from one result row. With a prefix each column is read as
    // "prefix.column". Throws SqlError on a NULL in a NOT NULL column, UnknownEnumName on an
    // enumeration text that names no value.
    static Row fromRow(const SqlRow &row, const QString &prefix = {}) { return Row::readFrom(row, prefix); }
    // The same from the current row of a query of selectSql: by column index, in place.
    static Row fromRow(const SqlResultRow &row) { return Row::readFrom(row); }

    // The field names that make the write unacceptable; empty when it may run.
    static QStringList integrityProblems(const SqlRow &columns, bool isInsert)
    {
        QStringList fields;
        for (const IntegrityProblem &problem :
             checkIntegrity(Table::schema(), Table::integrityRules(), columns, isInsert))
            fields << problem.field;
        return fields;
    }
};

// The columns a write of a partial row or of a whole row sets. A whole row writes every
// column, nulls included.
template<class Insertable>
SqlRow writtenColumns(const Insertable &value)
{
    if constexpr (requires { value.toColumns(false); })
        return value.toColumns(false);
    else
        return value.toColumns();
}

// Throws DataError listing every refused field; nothing has been written then.
template<class Insertable>
SqlRow checkedColumns(const Insertable &value, bool isInsert)
{
    using Table = typename Insertable::Table;
    SqlRow columns = writtenColumns(value);
    const std::vector<IntegrityProblem> problems =
        checkIntegrity(Table::schema(), Table::integrityRules(), columns, isInsert);
    if (!problems.empty()) {
        QStringList fields, reasons;
        for (const IntegrityProblem &problem : problems) {
            fields << problem.field;
            reasons << problem.reason;
        }
        throw DataError(Table::schema().name, fields, reasons);
    }
    return columns;
}

// Typed writes and reads over a connection. The table follows from the argument's type
// (TasksCompanion or Task -> "tasks"). Every write is checked first and goes through the
// table description, so watchers of the table wake after the commit. `where` and `clauses`
// are SQL from our code with "?" placeholders; values always travel in params.

// Inserts the present columns; returns the new row id.
template<class Insertable>
qint64 insertRow(SqlConnection &db, const Insertable &value,
                 SqlConnection::OnConflict onConflict = SqlConnection::OnConflict::Abort)
{
    return db.insert(Insertable::Table::schema(), checkedColumns(value, true), onConflict);
}

// Inserts, or when a row with the same primary key exists updates its other given columns
// (or only `updateColumns` when given).
template<class Insertable>
void upsertRow(SqlConnection &db, const Insertable &value, const QStringList &updateColumns = {})
{
    db.upsert(Insertable::Table::schema(), checkedColumns(value, true), updateColumns);
}

// UPDATE ... SET the present columns WHERE where; returns the number of rows changed.
template<class Insertable>
int updateRows(SqlConnection &db, const Insertable &value, const QString &where, const SqlParams &params = {})
{
    return db.update(Insertable::Table::schema(), checkedColumns(value, false), where, params);
}

// SELECT every column of the table, followed by clauses such as "WHERE id = ?" or
// "ORDER BY deadline".
template<class Table>
QString selectSql(const QString &clauses)
{
    // The head is the same for every query of the table: built once, on first use.
    static const QString head = [] {
        QStringList columns;
        for (const QString &name : Table::schema().columnNames())
            columns << quoteIdentifier(name);
        return QStringLiteral("SELECT %1 FROM %2")
            .arg(columns.join(QStringLiteral(", ")), quoteIdentifier(Table::schema().name));
    }();
    QString sql = head;
    if (!clauses.isEmpty())
        sql += QLatin1Char(' ') + clauses;
    return sql;
}

// The rows that selectSql finds, each mapped through Table::fromRow as it is stepped over.
template<class Table>
std::vector<typename Table::Row> selectRows(SqlConnection &db, const QString &clauses = {},
                                            const SqlParams &params = {})
{
    std::vector<typename Table::Row> rows;
    db.forEachRow(selectSql<Table>(clauses), params,
                  [&rows](const SqlResultRow &row) { rows.push_back(Table::fromRow(row)); });
    return rows;
}

// The first row that selectRows would give, or nothing.
template<class Table>
std::optional<typename Table::Row> selectRow(SqlConnection &db, const QString &clauses = {},
                                             const SqlParams &params = {})
{
    std::optional<typename Table::Row> first;
    db.forEachRow(selectSql<Table>(clauses), params, [&first](const SqlResultRow &row) {
        if (!first)
            first = Table::fromRow(row);
    });
    return first;
}
