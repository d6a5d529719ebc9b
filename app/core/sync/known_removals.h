#pragma once

#include "core/sync/deleted_log.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class SqlConnection;

// The removals for good that this device knows reached the service: the tombstone log as the
// last pull read it, with the removals this device pushed since. Kept on the device in the
// app_settings row "sync_known_removals" (no backup carries it, an overwrite import keeps it),
// so that a record restored from a backup after its removal reached the service can be given
// a time after that removal (knownRemovalTimes), and so outlive it on every device.
namespace KnownRemovals {

inline constexpr const char *kRowKey = "sync_known_removals";

// Folds the entries into the stored log, inside the caller's job; writes only when it changes.
void noteIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries);
// Forgets them all (another account's data leaves the device).
void clearIn(SqlConnection &connection);
// (kind, id) to the latest removal time known, epoch milliseconds, inside the caller's job.
QHash<QPair<QString, qint64>, qint64> timesIn(SqlConnection &connection);

}  // namespace KnownRemovals

// The records an import wrote, each with the moment it did (epoch milliseconds), kept in the
// app_settings row "sync_restored_records" until a pull has read the service's removal log after
// that moment. A removal of such a record that the log held before the restore (this device had
// not pulled it yet) is older than the restore: the record stays and takes the second after
// it, so that it outlives the removal on every device.
namespace RestoredRecords {

inline constexpr const char *kRowKey = "sync_restored_records";

// Notes the records (kind, id) as restored at the moment, inside the caller's job.
void noteIn(SqlConnection &connection, const QList<QPair<QString, qint64>> &records, qint64 atMs);
// The log's entries that a restore does not outlive, in order. Of the others, the record
// present moves to the second after its removal (a write of this device, which it sends).
// With `readFromMs`, the moment the log was asked for, the notes made before it go.
QList<DeletedLogEntry> outliveIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries,
                                 std::optional<qint64> readFromMs);

}  // namespace RestoredRecords
