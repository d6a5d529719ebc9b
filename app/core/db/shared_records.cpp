#include "core/db/shared_records.h"

#include "core/db/deleted_records_table.h"
#include "core/db/sql_connection.h"
#include "core/db/typed_table.h"
#include "core/db/table_schema.h"
#include "core/platform/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <memory>

namespace {

// The tag of this database, read once per connection; drawn and stored when missing.
qint64 readOrDrawTag(SqlConnection &c)
{
    const QString key = QString::fromLatin1(SharedRecords::kTagSettingKey);
    if (const std::optional<SqlRow> row =
            c.selectOne(QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {key})) {
        bool ok = false;
        const qint64 tag = row->text(QStringLiteral("value")).toLongLong(&ok);
        if (ok && tag >= 0 && tag < SharedRecords::kTagSpace)
            return tag;
    }
    const qint64 tag = qint64(QRandomGenerator::system()->bounded(quint32(SharedRecords::kTagSpace)));
    c.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
              {key, QString::number(tag)});
    return tag;
}

// The greatest id the table has held: AUTOINCREMENT's note of it, or the largest id stored.
qint64 highestId(SqlConnection &c, const TableSchema &table)
{
    const QString sql = QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?), 0), "
                                       "coalesce((SELECT max(id) FROM %1), 0)) AS highest")
                            .arg(quoteIdentifier(table.name));
    const std::optional<SqlRow> row = c.selectOne(sql, {table.name});
    return row ? row->integer(QStringLiteral("highest")) : 0;
}

// The times of the versions of each record that other devices may hold (kSeenTable): `seen`,
// the latest such time, and `draft`, the time of the edit of this device's own that the row
// holds while that edit has not gone to the service. An edit's time rises past the version it
// starts from only when that version may be known elsewhere; over an unsent draft it rises past
// `seen` and never goes back behind the draft, so ten edits within one second end one second
// past the clock at most.
void installTimeTrigger(SqlConnection &c, const QString &table)
{
    const QString seenTable = QString::fromLatin1(SharedRecords::kSeenTable);
    const QString note = QStringLiteral("FROM main.%1 WHERE tbl = '%2' AND id = OLD.id").arg(seenTable, table);
    // The latest version known elsewhere, and the least time the edit may take.
    const QString floor = QStringLiteral("coalesce((SELECT CASE WHEN draft = OLD.updated_at THEN seen "
                                         "ELSE max(seen, OLD.updated_at) END %1), OLD.updated_at)")
                              .arg(note);
    const QString least = QStringLiteral("coalesce((SELECT CASE WHEN draft = OLD.updated_at THEN "
                                         "max(seen + 1, OLD.updated_at) ELSE max(seen, OLD.updated_at) + 1 END %1), "
                                         "OLD.updated_at + 1)")
                              .arg(note);
    c.execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS record_time_%1 AFTER UPDATE OF updated_at ON main.%1 "
                             "WHEN own_write() BEGIN "
                             "UPDATE %1 SET updated_at = %4 WHERE id = NEW.id AND updated_at < %4; "
                             "INSERT INTO %2 (tbl, id, seen) VALUES ('%1', NEW.id, %3) "
                             "ON CONFLICT (tbl, id) DO UPDATE SET seen = excluded.seen; "
                             "UPDATE %2 SET draft = (SELECT updated_at FROM main.%1 WHERE id = NEW.id) "
                             "WHERE tbl = '%1' AND id = NEW.id; END")
                  .arg(table, seenTable, floor, least));
}

const char *const kRecordTables[] = {"tasks", "attachments", "module_items"};

}  // namespace

namespace SharedRecords {

qint64 nextId(qint64 highest, qint64 nowMs, qint64 tag)
{
    constexpr qint64 kLargestExact = (qint64(1) << 53) - 1;
    const qint64 slot = std::max(nowMs, highest / kTagSpace + 1);
    const qint64 id = slot * kTagSpace + tag;
    // Past the year 2248 the time can no longer lead; the ids still rise.
    return id <= kLargestExact ? id : highest + 1;
}

qint64 removalSeconds(const Clock &clock, qint64 updatedSeconds)
{
    return std::max(clock.nowMillis() / 1000, updatedSeconds);
}

bool Removal::takes(const QDateTime &recordUpdatedAt) const
{
    return !pulledAt || toUnixSeconds(recordUpdatedAt) <= *pulledAt;
}

Removal Removal::pulled(const QDateTime &at)
{
    // Whole seconds toward the past, as stored: never later than the removal it copies.
    return {toUnixSeconds(at)};
}

void noteRemoval(SqlConnection &connection, const QString &kind, qint64 id, const QDateTime &recordUpdatedAt,
                 const Removal &removal, bool top)
{
    qint64 at = 0;
    if (removal.pulledAt) {
        if (top)
            return;
        at = *removal.pulledAt;
    } else {
        at = removalSeconds(connection.clock(), toUnixSeconds(recordUpdatedAt));
    }
    insertRow(connection, DeletedRecordsCompanion::insert(kind, id, fromUnixSeconds(at)));
}

bool sameVersion(const TableSchema &table, const SqlRow &incoming, const SqlRow &local)
{
    static const QString status = QStringLiteral("status");
    static const QString checklist = QStringLiteral("checklist");
    static const SqlValue empty = QString();
    static const SqlValue overdue = QStringLiteral("overdue");
    static const SqlValue progress = QStringLiteral("progress");
    const bool tasks = table.name == QLatin1String("tasks");
    for (int i = 0; i < incoming.size(); ++i) {
        const QString &name = incoming.names().at(i);
        const SqlValue *held = local.find(name);
        if (!held)
            return false;
        SqlValue mine = incoming.values().at(size_t(i));
        SqlValue theirs = *held;
        if (tasks && name == status) {
            if (mine == overdue)
                mine = progress;
            if (theirs == overdue)
                theirs = progress;
        }
        // A task's checklist reads the same empty or NULL (the records carry "" for both).
        if (tasks && name == checklist) {
            if (isNull(mine))
                mine = empty;
            if (isNull(theirs))
                theirs = empty;
        }
        if (!(mine == theirs))
            return false;
    }
    return true;
}

void install(SqlConnection &connection, const Clock &clock)
{
    connection.setClock(clock);
    auto tag = std::make_shared<std::optional<qint64>>();
    connection.setSharedKeyMaker([&clock, tag](SqlConnection &c, const TableSchema &table) {
        if (!*tag)
            *tag = readOrDrawTag(c);
        return nextId(highestId(c, table), clock.nowMillis(), **tag);
    });
    // A table of its own, beside the versioned schema: older versions pass it by.
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tbl TEXT NOT NULL, id INTEGER NOT NULL, "
                                      "seen INTEGER NOT NULL, draft INTEGER, PRIMARY KEY (tbl, id)) WITHOUT ROWID")
                           .arg(QString::fromLatin1(kSeenTable)));
    for (const char *table : kRecordTables)
        installTimeTrigger(connection, QString::fromLatin1(table));
}

void noteSent(SqlConnection &connection, const QString &table)
{
    // The versions that reach the service from here on are the rows' own times: a note that
    // says no more than that goes, one that holds a later time stays without its draft.
    connection.execute(QStringLiteral("DELETE FROM %1 WHERE tbl = ? AND NOT EXISTS "
                                      "(SELECT 1 FROM %2 WHERE %2.id = %1.id AND %2.updated_at < %1.seen)")
                           .arg(QString::fromLatin1(kSeenTable), quoteIdentifier(table)),
                       {table});
    connection.execute(QStringLiteral("UPDATE %1 SET draft = NULL WHERE tbl = ? AND draft IS NOT NULL")
                           .arg(QString::fromLatin1(kSeenTable)),
                       {table});
}

void noteHeld(SqlConnection &connection, const QString &table, std::optional<qint64> id)
{
    const QString where = id ? QStringLiteral("WHERE id = ?") : QStringLiteral("WHERE true");
    SqlParams values{table};
    if (id)
        values.push_back(*id);
    connection.execute(QStringLiteral("INSERT INTO %1 (tbl, id, seen) SELECT ?, id, updated_at FROM %2 %3 "
                                      "ON CONFLICT (tbl, id) DO UPDATE SET seen = max(seen, excluded.seen), "
                                      "draft = NULL")
                           .arg(QString::fromLatin1(kSeenTable), quoteIdentifier(table), where),
                       values);
}

QHash<qint64, qint64> latestHeld(SqlConnection &connection, const QString &table)
{
    QHash<qint64, qint64> times;
    for (const SqlRow &row :
         connection.select(QStringLiteral("SELECT id, updated_at AS at FROM %1").arg(quoteIdentifier(table))))
        times.insert(row.integer(QStringLiteral("id")), row.integer(QStringLiteral("at")));
    for (const SqlRow &row :
         connection.select(QStringLiteral("SELECT id, max(seen, coalesce(draft, seen)) AS at FROM %1 WHERE tbl = ?")
                               .arg(QString::fromLatin1(kSeenTable)),
                           {table})) {
        qint64 &at = times[row.integer(QStringLiteral("id"))];
        at = std::max(at, row.integer(QStringLiteral("at")));
    }
    return times;
}

}  // namespace SharedRecords
