#include "core/db/shared_records.h"

#include "core/db/deleted_records_table.h"
#include "core/db/sql_connection.h"
#include "core/db/typed_table.h"
#include "core/db/table_schema.h"
#include "core/platform/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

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
    return SharedRecords::redrawTagIn(c);
}

// The greatest id below kIdLimit the table has held: AUTOINCREMENT's note of it, or the
// largest id stored. An id past the exact ones (stored before they were refused) is left out,
// so that new ids keep the tag and stay exact.
qint64 highestId(SqlConnection &c, const TableSchema &table)
{
    const QString sql =
        QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ? AND seq < ?), 0), "
                       "coalesce((SELECT max(id) FROM %1 WHERE id < ?), 0)) AS highest")
            .arg(quoteIdentifier(table.name));
    const std::optional<SqlRow> row = c.selectOne(sql, {table.name, SharedRecords::kIdLimit, SharedRecords::kIdLimit});
    return row ? row->integer(QStringLiteral("highest")) : 0;
}

// No id with the tag is left above the highest (a clock near the end of the exact ids made
// one): a free one below the clock's slot, so that records can still be made.
qint64 freeIdBelow(SqlConnection &c, const TableSchema &table, qint64 nowMs, qint64 tag)
{
    const QString sql = QStringLiteral("SELECT 1 AS found FROM %1 WHERE id = ?").arg(quoteIdentifier(table.name));
    const qint64 top = (SharedRecords::kIdLimit - 1 - tag) / SharedRecords::kTagSpace;
    for (qint64 slot = std::min(nowMs, top), tries = 0; slot > 0 && tries < 4096; --slot, ++tries) {
        const qint64 id = slot * SharedRecords::kTagSpace + tag;
        if (!c.selectOne(sql, {id}))
            return id;
    }
    throw std::runtime_error("没有可用的记录编号，请检查本机的日期和时间");
}

// Makes the ids of new records; the tag is read once and changes only by redrawTagIn. The
// highest id of each table is read from the file once, at the table's first new id; after that
// the connection's own note of the highest row id written to the table keeps it (every insert
// and update on the connection, by whatever statement: records pulled or imported with their
// ids, ids moved apart, raw statements), so that a new record costs no query. It only ever
// rises: a write rolled back or a row removed since leaves it above every id held, which is
// all a new id needs. The connection is the only writer of the file: the program keeps one
// window per data folder (SingleInstance) and one connection per database (DatabaseExecutor).
struct TagKeyMaker
{
    struct Highest
    {
        bool seeded = false;
        qint64 id = 0;
    };
    struct State
    {
        std::optional<qint64> tag;
        QHash<QString, Highest> highest;
    };

    const Clock *clock;
    std::shared_ptr<State> state;

    qint64 operator()(SqlConnection &c, const TableSchema &table) const
    {
        if (!state->tag)
            state->tag = readOrDrawTag(c);
        const qint64 tag = *state->tag;
        Highest &highest = state->highest[table.name];
        const std::optional<qint64> written = c.highestRowIdWritten(table.name);
        if (!highest.seeded || (written && *written >= SharedRecords::kIdLimit)) {
            // An id past the exact ones written is left out as the query leaves it out.
            highest.id = std::max(highest.id, highestId(c, table));
            highest.seeded = true;
        } else if (written) {
            highest.id = std::max(highest.id, *written);
        }
        const qint64 nowMs = clock->nowMillis();
        const std::optional<qint64> next = SharedRecords::nextId(highest.id, nowMs, tag);
        const qint64 id = next ? *next : freeIdBelow(c, table, nowMs, tag);
        // Given out, it is held even before its row is written.
        highest.id = std::max(highest.id, id);
        return id;
    }
};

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

// The row of kSeenTable that keeps the latest time of a record written from elsewhere; no
// record table has the name.
const char *const kFromElsewhere = "from_elsewhere";

}  // namespace

namespace SharedRecords {

bool isExactId(qint64 id)
{
    return id < kIdLimit && id > -kIdLimit;
}

std::optional<qint64> nextId(qint64 highest, qint64 nowMs, qint64 tag)
{
    const qint64 after = highest / kTagSpace + 1;
    // The slot of the clock when it leads and still gives an exact id; else the next slot:
    // a clock past the year 2248 never drops the tag.
    for (const qint64 slot : {std::max(nowMs, after), after}) {
        if (slot <= (kIdLimit - 1 - tag) / kTagSpace)
            return slot * kTagSpace + tag;
    }
    return std::nullopt;
}

qint64 tagIn(SqlConnection &connection)
{
    if (const TagKeyMaker *maker = connection.sharedKeyMaker().target<TagKeyMaker>()) {
        if (!maker->state->tag)
            maker->state->tag = readOrDrawTag(connection);
        return *maker->state->tag;
    }
    return readOrDrawTag(connection);
}

bool carriesTag(qint64 id, qint64 tag)
{
    return id >= kTaggedIdFloor && id % kTagSpace == tag;
}

qint64 redrawTagIn(SqlConnection &connection, const QSet<qint64> &taken)
{
    const QString key = QString::fromLatin1(kTagSettingKey);
    std::optional<qint64> current;
    if (const std::optional<SqlRow> row =
            connection.selectOne(QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {key})) {
        bool ok = false;
        const qint64 held = row->text(QStringLiteral("value")).toLongLong(&ok);
        if (ok)
            current = held;
    }
    std::vector<qint64> free;
    for (qint64 tag = 0; tag < kTagSpace; ++tag) {
        if (tag != current && !taken.contains(tag))
            free.push_back(tag);
    }
    // Every tag taken: any but the current one.
    if (free.empty()) {
        for (qint64 tag = 0; tag < kTagSpace; ++tag) {
            if (tag != current)
                free.push_back(tag);
        }
    }
    const qint64 tag = free.at(QRandomGenerator::system()->bounded(quint32(free.size())));
    connection.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?) "
                                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
                       {key, QString::number(tag)});
    if (const TagKeyMaker *maker = connection.sharedKeyMaker().target<TagKeyMaker>())
        maker->state->tag = tag;
    return tag;
}

qint64 newIdIn(SqlConnection &connection, const TableSchema &table)
{
    const SqlConnection::SharedKeyMaker &maker = connection.sharedKeyMaker();
    if (!maker)
        throw std::logic_error("the connection makes no shared ids");
    return maker(connection, table);
}

qint64 removalSeconds(const Clock &clock, qint64 updatedSeconds)
{
    return std::max(clock.nowMillis() / 1000, updatedSeconds);
}

bool Removal::takes(qint64 attachmentId, const QDateTime &recordUpdatedAt) const
{
    if (!pulledAt)
        return true;
    return toUnixSeconds(recordUpdatedAt) <= *pulledAt && !loggedAttachments.contains(attachmentId);
}

Removal Removal::pulled(const QDateTime &at, const QSet<qint64> &loggedAttachments)
{
    // Whole seconds toward the past, as stored: never later than the removal it copies.
    return {toUnixSeconds(at), loggedAttachments};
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
    connection.setSharedKeyMaker(TagKeyMaker{&clock, std::make_shared<TagKeyMaker::State>()});
    // A table of its own, beside the versioned schema: older versions pass it by.
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tbl TEXT NOT NULL, id INTEGER NOT NULL, "
                                      "seen INTEGER NOT NULL, draft INTEGER, PRIMARY KEY (tbl, id)) WITHOUT ROWID")
                           .arg(QString::fromLatin1(kSeenTable)));
    connection.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (kind TEXT NOT NULL, id INTEGER NOT NULL, "
                       "at INTEGER NOT NULL, held INTEGER NOT NULL, PRIMARY KEY (kind, id)) WITHOUT ROWID")
            .arg(QString::fromLatin1(kRestoredTable)));
    for (const char *table : kRecordTables)
        installTimeTrigger(connection, QString::fromLatin1(table));
}

void forgetSeenIn(SqlConnection &connection)
{
    connection.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kSeenTable)));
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

void noteFromElsewhere(SqlConnection &connection, qint64 updatedSeconds)
{
    connection.execute(QStringLiteral("INSERT INTO %1 (tbl, id, seen) VALUES (?, 0, ?) "
                                      "ON CONFLICT (tbl, id) DO UPDATE SET seen = max(seen, excluded.seen)")
                           .arg(QString::fromLatin1(kSeenTable)),
                       {QString::fromLatin1(kFromElsewhere), updatedSeconds});
}

std::optional<qint64> latestVouchedTime(SqlConnection &connection)
{
    const QString seenTable = QString::fromLatin1(kSeenTable);
    if (const std::optional<SqlRow> elsewhere =
            connection.selectOne(QStringLiteral("SELECT seen FROM %1 WHERE tbl = ? AND id = 0").arg(seenTable),
                                 {QString::fromLatin1(kFromElsewhere)}))
        return elsewhere->integer(QStringLiteral("seen"));
    QStringList latest;
    for (const char *name : kRecordTables) {
        const QString table = QString::fromLatin1(name);
        // A task's removal to the bin is an edit too: its time goes with the edit's.
        const QString own = table == QStringLiteral("tasks")
                                ? QStringLiteral("max(r.updated_at, coalesce(r.deleted_at, 0))")
                                : QStringLiteral("r.updated_at");
        latest << QStringLiteral("coalesce((SELECT max(CASE WHEN s.draft = r.updated_at THEN s.seen ELSE %3 END) "
                                 "FROM %1 AS r LEFT JOIN %2 AS s ON s.tbl = '%4' AND s.id = r.id), 0)")
                      .arg(quoteIdentifier(table), seenTable, own, table);
    }
    const std::optional<SqlRow> row =
        connection.selectOne(QStringLiteral("SELECT max(%1) AS latest").arg(latest.join(QStringLiteral(", "))));
    const qint64 at = row ? row->integer(QStringLiteral("latest")) : 0;
    return at > 0 ? std::optional<qint64>(at) : std::nullopt;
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
