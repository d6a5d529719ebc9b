#pragma once

#include "core/sync/deleted_log.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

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
