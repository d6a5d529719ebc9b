#pragma once

#include "core/db/app_database.h"
#include "core/utils/ordered_text_map.h"
#include "core/platform/clock.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class SqlConnection;

// One document key's bookkeeping: string members, of which "t" is the time of the last local
// change marked for push, "p" the time of the last successful push, "m" the number of changes
// marked for push so far and "c" how many of them the last push covered (decimal texts), and
// "s" the local change stamp (core/db/local_changes.h) of the data that push read. Times are
// for showing only: a clock set back after a mark must not keep the key pending.
using SyncMetaEntry = OrderedTextMap<QString>;
// Document key to its bookkeeping, in the order the keys were first marked.
using SyncMetaMap = OrderedTextMap<SyncMetaEntry>;
// The current local change stamps of the documents this device pushes, by document key; a
// document whose data was never changed here has none.
using LocalStamps = QHash<QString, QString>;
// The number of changes marked for push ("m") by document key, as read with a push's documents.
using SyncMarks = QHash<QString, qint64>;

// True when the key's entry counts more marks ("m") than its last push covered ("c"). An entry
// written before marks were counted (no "m") is pending when it has a non-empty "t" and no
// "p", or a "p" that sorts before "t"; its next push makes it count.
bool isKeyPending(const SyncMetaMap &map, const QString &key);
// The same, or the entry has an "s" and the document's stamp (empty when it has none) differs
// from it: the data changed on this device after the device was last in step with the
// service over it, even when the engine never got to mark the change (the program ended
// first).
bool isKeyPending(const SyncMetaMap &map, const QString &key, const LocalStamps &stamps);
// The stamps of the pushed documents, inside the caller's job.
LocalStamps localStampsOf(SqlConnection &connection);

// The bookkeeping namespace of an account: "guest" in guest mode, else the stored user's
// login name, else the base name the sign-in state falls back to.
QString syncNamespace(bool guest, const std::optional<QString> &storedUsername, const QString &baseName);

// The per-account sync bookkeeping on this device, kept in app_settings rows: which
// documents were changed locally and pushed since ("sync_meta_" + namespace), and how far the
// shared tombstone log has been applied ("sync_deleted_log_wm_" + namespace). Keeps nothing
// in memory. Each read-change-write of the bookkeeping runs as one job inside one
// transaction on the database worker, and the worker runs jobs one at a time in the order
// they were asked for, so marks started without waiting never lose each other's stamps.
class SyncMetaStore
{
public:
    SyncMetaStore(AppDatabase &db, QString syncNamespace, const Clock &clock = systemClock());

    const QString &syncNamespace() const { return m_namespace; }
    QString metaRowKey() const { return metaRowKeyOf(m_namespace); }
    QString watermarkRowKey() const { return watermarkRowKeyOf(m_namespace); }
    static QString metaRowKeyOf(const QString &syncNamespace);
    static QString watermarkRowKeyOf(const QString &syncNamespace);

    // The bookkeeping map; empty when the row is absent or empty, is not a JSON object, or
    // holds an entry that is not an object of strings.
    QFuture<SyncMetaMap> load();
    // Counts one more mark of the key ("m") and stamps its "t" with the time of the call.
    QFuture<void> markWrite(const QString &key);
    // Stamps "p" of each key with the time of the call (and "t" where the entry has none) and
    // notes the marks the push covered ("c"): those in `marks`, read with the documents, so that
    // a mark made while the push was under way keeps the key pending; without `marks`, every
    // mark so far. "s" of each key in `stamps` (pushed or read and found with nothing to send)
    // becomes its stamp there.
    QFuture<void> markPushed(const QStringList &keys, const LocalStamps &stamps = {},
                             const std::optional<SyncMarks> &marks = std::nullopt);
    // The marks of the keys so far, inside the caller's job.
    SyncMarks marksIn(SqlConnection &connection, const QStringList &keys) const;
    // The pending keys (by the times or the stamps): those of the map in its order, then the
    // others in the documents' order.
    QFuture<QStringList> pendingKeys();
    // The keys whose data changed on this device since it was last in step with the service
    // over them (their stamp moved from "s"), whether or not the engine has heard of it yet.
    QFuture<QStringList> unsentChanges();
    // Whether the key is pending, read inside the caller's job.
    bool isPendingIn(SqlConnection &connection, const QString &key) const;
    // Inside the caller's job: the device's data of the keys now stands as the service has it
    // (a pull applied the documents), so "s" of each becomes its current stamp.
    void noteInStepIn(SqlConnection &connection, const QStringList &keys) const;
    // As the engine starts for this account: the local change stamps are measured against this
    // account's "s" members from now on (the row "sync_stamps_account" names the account). When
    // another account was the last one synchronised here, the data on the device may hold that
    // account's changes, which must not reach this one: this account's "s" members are dropped,
    // so that its pull decides as at a first sign-in, by the times alone. Then every document
    // whose data was never changed on this device and that has no "s" gets the empty "s", so
    // that any change from now on is pending by its stamp alone.
    QFuture<void> takeOverLocalChanges();
    // Whether the device holds changes of its own to the document that the service has not
    // had: it is pending, or its data was changed here before the device was ever in step
    // with the service over it (it has a stamp and no "s").
    QFuture<bool> hasOwnChanges(const QString &key);

    // The greatest tombstone time already applied; nothing when the row is absent or does not
    // hold a whole decimal number.
    QFuture<std::optional<qint64>> deletedLogWatermark();
    QFuture<void> saveDeletedLogWatermark(qint64 value);

    // The map a stored value gives, and the text a map is stored as.
    static SyncMetaMap decodeMeta(const std::optional<QString> &text);
    static QString encodeMeta(const SyncMetaMap &map);

private:
    // Reads the map, lets change alter it, writes it back: one job, one transaction.
    QFuture<void> update(std::function<void(SyncMetaMap &)> change);
    QString nowText() const;

    AppDatabase &m_db;
    QString m_namespace;
    const Clock &m_clock;
};
