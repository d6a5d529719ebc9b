#pragma once

#include "core/db/app_database.h"
#include "core/utils/ordered_text_map.h"
#include "core/platform/clock.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

// One document key's bookkeeping: string members, of which "t" is the time of the last local
// change marked for push and "p" the time of the last successful push.
using SyncMetaEntry = OrderedTextMap<QString>;
// Document key to its bookkeeping, in the order the keys were first marked.
using SyncMetaMap = OrderedTextMap<SyncMetaEntry>;

// True when the key's entry has a non-empty "t" and no "p", or a "p" that sorts before "t".
bool isKeyPending(const SyncMetaMap &map, const QString &key);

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
    QString metaRowKey() const;
    QString watermarkRowKey() const;

    // The bookkeeping map; empty when the row is absent or empty, is not a JSON object, or
    // holds an entry that is not an object of strings.
    QFuture<SyncMetaMap> load();
    // Stamps the key's "t" with the time of the call.
    QFuture<void> markWrite(const QString &key);
    // Stamps "p" of each key with the time of the call (and "t" where the entry has none).
    QFuture<void> markPushed(const QStringList &keys);
    // The pending keys in map order.
    QFuture<QStringList> pendingKeys();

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
