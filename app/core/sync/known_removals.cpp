#include "core/sync/known_removals.h"

#include "core/db/settings_row.h"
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

// The row holds a compact array of {"kind", "id", "at"}: the log's own form, "at" being the
// moment of the restore.
QHash<QPair<QString, qint64>, qint64> notesIn(SqlConnection &connection)
{
    return latestByRecord(connection, kRowKey);
}

void writeNotes(SqlConnection &connection, const QHash<QPair<QString, qint64>, qint64> &notes)
{
    const QString key = QString::fromLatin1(kRowKey);
    if (notes.isEmpty()) {
        connection.execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {key});
        return;
    }
    QList<DeletedLogEntry> entries;
    for (auto note = notes.cbegin(); note != notes.cend(); ++note)
        entries.append({note.key().first, note.key().second, note.value()});
    writeSettingValue(connection, key, mergeDeletedLogs(std::nullopt, entries));
}

QString tableOfKind(const QString &kind)
{
    if (kind == QLatin1String("task"))
        return QStringLiteral("tasks");
    if (kind == QLatin1String("attachment"))
        return QStringLiteral("attachments");
    return QStringLiteral("module_items");
}

}  // namespace

void noteIn(SqlConnection &connection, const QList<QPair<QString, qint64>> &records, qint64 atMs)
{
    if (records.isEmpty())
        return;
    QHash<QPair<QString, qint64>, qint64> notes = notesIn(connection);
    for (const auto &record : records) {
        if (syncKeyOfKind(record.first))
            notes.insert(record, std::max(notes.value(record), atMs));
    }
    writeNotes(connection, notes);
}

QList<DeletedLogEntry> outliveIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries,
                                 std::optional<qint64> readFromMs)
{
    QHash<QPair<QString, qint64>, qint64> notes = notesIn(connection);
    if (notes.isEmpty())
        return entries;
    QList<DeletedLogEntry> applied;
    for (const DeletedLogEntry &entry : entries) {
        const auto note = notes.constFind({entry.kind, entry.id});
        if (note == notes.cend() || entry.at > *note || !syncKeyOfKind(entry.kind)) {
            applied.append(entry);
            continue;
        }
        const QString table = tableOfKind(entry.kind);
        const qint64 after = entry.at / 1000 + 1;
        connection.execute(
            QStringLiteral("UPDATE %1 SET updated_at = ? WHERE id = ? AND updated_at < ?").arg(quoteIdentifier(table)),
            {after, entry.id, after});
    }
    if (readFromMs) {
        bool forgot = false;
        for (auto note = notes.begin(); note != notes.end();) {
            if (note.value() < *readFromMs) {
                note = notes.erase(note);
                forgot = true;
            } else {
                ++note;
            }
        }
        if (forgot)
            writeNotes(connection, notes);
    }
    return applied;
}

}  // namespace RestoredRecords
