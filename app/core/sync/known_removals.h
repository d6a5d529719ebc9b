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

// The records an import brought back (wrote, or left as the device held them), each with the
// moment of the import (epoch milliseconds, the device's clock) and the time of the version the
// device held then, kept in the table SharedRecords::kRestoredTable. A removal of such a record
// made no later than the restore and that took the version held (one this device had not
// pulled yet, or one another device had not even sent) is older than the restore: the record
// stays and takes the second after it, so that it outlives the removal on every device. A
// removal the version held had outlived already is no ground for it: the import's copy then
// is a copy, and goes as that removal takes it. A note lasts while the record is here with a
// time no later than the restore: after that no removal older than the restore can take it.
namespace RestoredRecords {

struct Restore
{
    QString kind;
    qint64 id = 0;
    // The time (whole seconds, as stored) of the version the device held when it restored the
    // record; 0 when it held none.
    qint64 heldSeconds = 0;
};

// Notes the records as restored at the moment, inside the caller's job.
void noteIn(SqlConnection &connection, const QList<Restore> &records, qint64 atMs);

// What outliveIn did with the log's entries.
struct Outlived
{
    // The entries that no restore outlives, in order: they are applied.
    QList<DeletedLogEntry> applied;
    // The records moved to the second after a removal older than their restore.
    int moved = 0;
};
// Of the log's entries, the records restored no earlier than the entry's removal move to the
// second after it (a write of this device, which it sends); the others are given back to be
// applied. Inside the caller's job; the notes no longer needed go first.
Outlived outliveIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries);
// Forgets them all (another account's data leaves the device).
void clearIn(SqlConnection &connection);

}  // namespace RestoredRecords
