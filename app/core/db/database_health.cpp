#include "core/db/database_health.h"

#include "core/db/sql_connection.h"
#include "core/db/sql_error.h"

#include <sqlite3.h>

DatabaseFault databaseFaultOf(int sqliteCode)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_CORRUPT:
        return DatabaseFault::damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseFault::readOnly;
    case SQLITE_FULL:
        return DatabaseFault::diskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseFault::busy;
    default:
        return DatabaseFault::unknown;
    }
}

void checkDatabaseUsable(SqlConnection &connection)
{
    // One row "ok", or the first problem found.
    const std::optional<SqlRow> verdict = connection.selectOne(QStringLiteral("PRAGMA quick_check(1)"));
    const QString first = verdict && verdict->size() > 0 ? sqlValueText(verdict->values().front()) : QString();
    if (first != QStringLiteral("ok"))
        throw SqlError(QStringLiteral("quick_check: %1").arg(first), SQLITE_CORRUPT);
    // Writing the schema counter again needs the write lock and a journal beside the file, as
    // every later write does; the rollback leaves the file as it was.
    const int version = connection.userVersion();
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        connection.setUserVersion(version);
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK"));
        } catch (const SqlError &) {
            // SQLite has rolled back on its own already (after a full disk or an I/O error).
        }
        throw;
    }
    connection.execute(QStringLiteral("ROLLBACK"));
}
