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

void installTimeTrigger(SqlConnection &c, const QString &table)
{
    c.execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS record_time_%1 AFTER UPDATE OF updated_at ON main.%1 "
                             "WHEN NEW.updated_at <= OLD.updated_at AND own_write() "
                             "BEGIN UPDATE %1 SET updated_at = OLD.updated_at + 1 WHERE id = NEW.id; END")
                  .arg(table));
}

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
    for (const char *table : {"tasks", "attachments", "module_items"})
        installTimeTrigger(connection, QString::fromLatin1(table));
}

}  // namespace SharedRecords
