#include "core/sync/known_removals.h"

#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/db/sql_connection.h"
#include "core/db/table_schema.h"
#include "core/models/sync_keys.h"
#include "core/platform/json_text.h"

#include <algorithm>

namespace {

// (kind, id) to the latest "at" of the entries of a row kept in the log's form.
QHash<QPair<QString, qint64>, qint64> latestByRecord(SqlConnection &connection, const char *rowKey)
{
    QHash<QPair<QString, qint64>, qint64> times;
    const std::optional<QString> stored = readSettingValue(connection, QString::fromLatin1(rowKey));
    if (!stored)
        return times;
    for (const DeletedLogEntry &entry : decodeDeletedLog(*stored)) {
        qint64 &at = times[{entry.kind, entry.id}];
        at = std::max(at, entry.at);
    }
    return times;
}

}  // namespace

namespace KnownRemovals {

void noteIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries)
{
    if (entries.isEmpty())
        return;
    const QString key = QString::fromLatin1(kRowKey);
    const std::optional<QString> stored = readSettingValue(connection, key);
    const QString merged = mergeDeletedLogs(stored, entries);
    if (merged != stored)
        writeSettingValue(connection, key, merged);
}

void clearIn(SqlConnection &connection)
{
    connection.execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {QString::fromLatin1(kRowKey)});
}

QHash<QPair<QString, qint64>, qint64> timesIn(SqlConnection &connection)
{
    return latestByRecord(connection, kRowKey);
}

}  // namespace KnownRemovals

namespace RestoredRecords {

namespace {

// The notes as the app_settings row "sync_restored_records" kept them before the table: moved
// into the table once.
constexpr const char *kOldRowKey = "sync_restored_records";

QString notesTable()
{
    return QString::fromLatin1(SharedRecords::kRestoredTable);
}

void moveOldNotes(SqlConnection &connection)
{
    const QString key = QString::fromLatin1(kOldRowKey);
    const std::optional<QString> stored = readSettingValue(connection, key);
    if (!stored)
        return;
    for (const DeletedLogEntry &entry : decodeDeletedLog(*stored))
        noteIn(connection, {{entry.kind, entry.id, 0}}, entry.at);
    connection.execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {key});
}

// A note goes once its record is not here or holds a time past the restore (whole seconds, as
// stored): a removal no later than the restore cannot take it then.
void forgetSpentNotes(SqlConnection &connection)
{
    connection.execute(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM tasks t WHERE %1.kind = 'task' "
                                      "AND t.id = %1.id AND t.updated_at * 1000 <= %1.at) "
                                      "AND NOT EXISTS (SELECT 1 FROM attachments a WHERE %1.kind = 'attachment' "
                                      "AND a.id = %1.id AND a.updated_at * 1000 <= %1.at) "
                                      "AND NOT EXISTS (SELECT 1 FROM module_items m WHERE m.module = %1.kind "
                                      "AND m.id = %1.id AND m.updated_at * 1000 <= %1.at)")
                           .arg(notesTable()));
}

}  // namespace

void noteIn(SqlConnection &connection, const QList<Restore> &records, qint64 atMs)
{
    // A later restore of the record takes the place of an earlier one's note.
    const QString sql = QStringLiteral("INSERT INTO %1 (kind, id, at, held) VALUES (?, ?, ?, ?) "
                                       "ON CONFLICT (kind, id) DO UPDATE SET at = excluded.at, held = excluded.held "
                                       "WHERE excluded.at >= at")
                            .arg(notesTable());
    for (const Restore &record : records) {
        if (syncKeyOfKind(record.kind))
            connection.execute(sql, {record.kind, record.id, atMs, record.heldSeconds});
    }
}

Outlived outliveIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries)
{
    Outlived outlived;
    moveOldNotes(connection);
    forgetSpentNotes(connection);
    // (kind, id) to the moment of the restore and the time of the version held then.
    QHash<QPair<QString, qint64>, QPair<qint64, qint64>> notes;
    for (const SqlRow &row : connection.select(QStringLiteral("SELECT kind, id, at, held FROM %1").arg(notesTable())))
        notes.insert({row.text(QStringLiteral("kind")), row.integer(QStringLiteral("id"))},
                     {row.integer(QStringLiteral("at")), row.integer(QStringLiteral("held"))});
    if (notes.isEmpty()) {
        outlived.applied = entries;
        return outlived;
    }
    for (const DeletedLogEntry &entry : entries) {
        const auto note = notes.constFind({entry.kind, entry.id});
        // A removal after the restore, or one that left the version held (written after it).
        if (note == notes.cend() || entry.at > note->first || note->second * 1000 > entry.at) {
            outlived.applied.append(entry);
            continue;
        }
        const qint64 after = entry.at / 1000 + 1;
        if (entry.kind == QLatin1String("task") || entry.kind == QLatin1String("attachment")) {
            connection.execute(
                QStringLiteral("UPDATE %1 SET updated_at = ? WHERE id = ? AND updated_at < ?")
                    .arg(entry.kind == QLatin1String("task") ? QStringLiteral("tasks") : QStringLiteral("attachments")),
                {after, entry.id, after});
        } else {
            connection.execute(
                QStringLiteral("UPDATE module_items SET updated_at = ? WHERE id = ? AND module = ? AND updated_at < ?"),
                {after, entry.id, entry.kind, after});
        }
        outlived.moved += connection.changes();
    }
    return outlived;
}

void clearIn(SqlConnection &connection)
{
    connection.execute(QStringLiteral("DELETE FROM %1").arg(notesTable()));
    connection.execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {QString::fromLatin1(kOldRowKey)});
}

}  // namespace RestoredRecords
