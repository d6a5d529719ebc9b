#include "core/db/sql_connection.h"

#include <sqlite3.h>

#include <utility>

// What the connection's writes changed, for the watchers of the tables: the tables touched
// through a description, the rows the update hook saw written, and the count of writes to each
// table.

void SqlConnection::rowChanged(void *self, int operation, const char *database, const char *table, qint64 rowId)
{
    auto *connection = static_cast<SqlConnection *>(self);
    if (!connection->m_lastRows || connection->m_lastRowsTable != table) {
        connection->m_lastRowsTable = table;
        connection->m_lastRows = &connection->m_changedRows[connection->m_lastRowsTable];
        connection->m_lastTableWrites = &connection->m_tableWrites[connection->m_lastRowsTable];
        connection->m_lastRowsStampBit = connection->stampBitOf(table);
    }
    // Only the main database's tables are stamped.
    if (connection->m_lastRowsStampBit && std::string_view(database) == "main")
        connection->m_writtenStampedTables |= connection->m_lastRowsStampBit;
    TableWrites &writes = *connection->m_lastTableWrites;
    ++writes.count;
    if (operation != SQLITE_DELETE && (!writes.highestRowId || rowId > *writes.highestRowId))
        writes.highestRowId = rowId;
    ChangedRows &rows = *connection->m_lastRows;
    if (rows.all)
        return;
    rows.ids.insert(rowId);
    if (rows.ids.size() > kMaxNotedRows) {
        rows.all = true;
        rows.ids = {};
    }
}

void SqlConnection::markAllRowsChanged(const QString &table)
{
    ++m_tableWrites[table.toStdString()].count;
    ChangedRows &rows = m_changedRows[table.toStdString()];
    rows.all = true;
    rows.ids = {};
}

void SqlConnection::markTouched(const QString &table)
{
    // Repeated writes to one table (an import, a batch of inserts) mark it once.
    const size_t level = m_pending.size();
    if (level == m_lastTouchedLevel && table == m_lastTouched)
        return;
    if (m_pending.empty())
        m_touched.insert(table);
    else
        m_pending.back().insert(table);
    m_lastTouched = table;
    m_lastTouchedLevel = level;
}

QSet<QString> SqlConnection::takeTouchedTables()
{
    const TableChanges changes = takeTableChanges();
    QSet<QString> tables;
    for (auto it = changes.keyBegin(); it != changes.keyEnd(); ++it)
        tables.insert(*it);
    return tables;
}

TableChanges SqlConnection::takeTableChanges()
{
    m_lastTouchedLevel = kNoLevel;
    TableChanges changes;
    for (const QString &table : std::exchange(m_touched, {})) {
        ChangedRows rows;
        const auto found = m_changedRows.find(table.toStdString());
        if (found != m_changedRows.end()) {
            rows = std::move(found->second);
            m_changedRows.erase(found);
        }
        // Written, yet no row seen: which rows is not known.
        if (rows.ids.isEmpty())
            rows.all = true;
        changes.insert(table, std::move(rows));
    }
    // The rows of tables that were not touched stay noted: a raw write is read again with the
    // next described write to its table, as a full read would.
    m_lastRows = nullptr;
    return changes;
}

qint64 SqlConnection::writesTo(const QString &table) const
{
    const auto found = m_tableWrites.find(table.toStdString());
    return found == m_tableWrites.end() ? 0 : found->second.count;
}

std::optional<qint64> SqlConnection::highestRowIdWritten(const QString &table) const
{
    const auto found = m_tableWrites.find(table.toStdString());
    return found == m_tableWrites.end() ? std::nullopt : found->second.highestRowId;
}
