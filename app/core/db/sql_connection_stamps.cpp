#include "core/db/sql_connection.h"

#include "core/db/sql_error.h"

#include <sqlite3.h>

// The local change stamps of the connection's own writes: the tables stampOwnWritesTo names,
// noted by the authorizer as statements are prepared, and SQL's local_change_due() and
// own_write() for the triggers that stamp their data sets themselves.

void SqlConnection::localChangeDue(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *connection = static_cast<SqlConnection *>(sqlite3_user_data(context));
    if (connection->m_remoteWrites > 0 || argc != 1) {
        sqlite3_result_int(context, 0);
        return;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string_view name =
        text ? std::string_view(text, size_t(sqlite3_value_bytes(argv[0]))) : std::string_view();
    sqlite3_result_int(context, connection->firstOwnWriteTo(name) ? 1 : 0);
}

void SqlConnection::ownWrite(sqlite3_context *context, int, sqlite3_value **)
{
    auto *connection = static_cast<SqlConnection *>(sqlite3_user_data(context));
    sqlite3_result_int(context, connection->ownWrites() ? 1 : 0);
}

bool SqlConnection::firstOwnWriteTo(std::string_view dataSet)
{
    for (const std::string &stamped : m_stamped) {
        if (stamped == dataSet)
            return false;
    }
    m_stamped.emplace_back(dataSet);
    return true;
}

void SqlConnection::stampOwnWritesTo(const QString &table, const QString &dataSet, const QString &statement)
{
    if (m_stampedTables.size() >= 32)
        throw SqlError(QStringLiteral("Too many stamped tables"));
    m_stampedTables.push_back({table.toStdString(), dataSet.toStdString(), statement});
    // Statements prepared before did not note writes to the table: prepare them again.
    for (sqlite3_stmt *cached : std::as_const(m_statements))
        sqlite3_finalize(cached);
    m_statements.clear();
    m_writes.clear();
    m_statementStamps.clear();
    m_lastRows = nullptr;
}

int SqlConnection::authorize(void *self, int action, const char *table, const char *, const char *database,
                             const char *trigger)
{
    auto *connection = static_cast<SqlConnection *>(self);
    StatementStamps *stamps = connection->m_preparing;
    if (!stamps || !table || (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE))
        return SQLITE_OK;
    if (database && std::string_view(database) != "main")
        return SQLITE_OK;
    const quint32 bit = connection->stampBitOf(table);
    stamps->writes |= bit;
    if (action == SQLITE_DELETE && !trigger)
        stamps->deletes |= bit;
    return SQLITE_OK;
}

quint32 SqlConnection::stampBitOf(std::string_view table) const
{
    for (size_t i = 0; i < m_stampedTables.size(); ++i) {
        if (m_stampedTables[i].table == table)
            return 1u << i;
    }
    return 0;
}

void SqlConnection::stampTables(quint32 tables)
{
    for (size_t i = 0; i < m_stampedTables.size(); ++i) {
        if ((tables & (1u << i)) && firstOwnWriteTo(m_stampedTables[i].dataSet))
            execute(m_stampedTables[i].statement);
    }
}
