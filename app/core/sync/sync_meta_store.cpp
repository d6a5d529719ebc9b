/*
 * Keeps a JSON map per account in a settings row and works out from it which documents hold local
 * changes the service has not had. Changes to the map read the stored row, edit the decoded map
 * and write it back inside one transaction. Two measures run side by side: counters that markWrite
 * raises and markPushed settles, and local change stamps compared with the "s" that a push or pull
 * left in the entry. takeOverLocalChanges has to run when an account starts, because an "s" from
 * before another account's turn on this device no longer proves anything. A separate row holds the
 * tombstone watermark.
 */
#include "core/sync/sync_meta_store.h"

#include "core/db/local_changes.h"
#include "core/db/settings_row.h"
#include "core/sync/sync_engine_keys.h"
#include "core/platform/json_text.h"
#include "core/utils/iso_time.h"

#include <QRegularExpression>

namespace {

// These names are part of the stored JSON: changing one makes existing rows lose that member when
// they are read.
const QString kTime = QStringLiteral("t");
const QString kPushed = QStringLiteral("p");
const QString kStamp = QStringLiteral("s");
const QString kMarks = QStringLiteral("m");
const QString kCovered = QStringLiteral("c");

// A count member of the entry; 0 when absent or not a whole number.
qint64 countOf(const SyncMetaEntry &entry, const QString &member)
{
    return entry.value(member).toLongLong();
}
// The namespace of the account whose bookkeeping the local change stamps are measured against.
const QString kStampsAccountRow = QStringLiteral("sync_stamps_account");

// Both measures must come from the same job, or a change committed between the two reads could be
// judged against the wrong "s".
QStringList pendingIn(const SyncMetaMap &map, const LocalStamps &stamps)
{
    QStringList pending;
    for (const auto &[key, entry] : map) {
        if (isKeyPending(map, key, stamps))
            pending << key;
    }
    for (const SyncDocument &document : syncDocuments()) {
        if (!pending.contains(document.key) && isKeyPending(map, document.key, stamps))
            pending << document.key;
    }
    return pending;
}

// Whether the key's entry has an "s" and the document's stamp differs from it.
bool stampMoved(const SyncMetaMap &map, const QString &key, const LocalStamps &stamps)
{
    const SyncMetaEntry *entry = map.find(key);
    // Without an "s" the device has never been in step with the service over this document
    // (a first sign-in): the pull decides as it always has.
    if (!localChangeNameOf(key) || !entry || !entry->contains(kStamp))
        return false;
    // A document without a stamp reads as empty here, which equals an empty "s". So an entry with
    // "s" set to "" stays in step until the first local change gives the document a stamp, and
    // then differs.
    return stamps.value(key) != entry->value(kStamp);
}

}  // namespace

bool isKeyPending(const SyncMetaMap &map, const QString &key, const LocalStamps &stamps)
{
    return isKeyPending(map, key) || stampMoved(map, key, stamps);
}

// Turns the change names of the database into document keys. Documents without a name or a stamp
// are left out rather than stored as empty, because takeOverLocalChanges and hasOwnChanges use
// contains() to tell whether the data was ever changed here.
LocalStamps localStampsOf(SqlConnection &connection)
{
    const QHash<QString, QString> all = LocalChanges::stamps(connection);
    LocalStamps stamps;
    for (const SyncDocument &document : syncDocuments()) {
        const std::optional<QString> name = localChangeNameOf(document.key);
        if (name && all.contains(*name))
            stamps.insert(document.key, all.value(*name));
    }
    return stamps;
}

bool isKeyPending(const SyncMetaMap &map, const QString &key)
{
    const SyncMetaEntry *entry = map.find(key);
    if (entry == nullptr)
        return false;
    // With "m" at 5 and "c" at 3, two marks came after the last covered one and the key is
    // pending; at 5 and 5 it is not. A missing "c" counts as 0, so a key that was marked but never
    // pushed is pending.
    if (entry->contains(kMarks))
        return countOf(*entry, kMarks) > countOf(*entry, kCovered);
    // Written before marks were counted: the times decide, once.
    const QString written = entry->value(kTime);
    if (written.isEmpty())
        return false;
    // An absent "p" reads as "", which sorts before any stamp.
    return entry->value(kPushed) < written;
}

QString syncNamespace(bool guest, const std::optional<QString> &storedUsername, const QString &baseName)
{
    // Guest mode wins even when a user name is still stored, so guest data never shares a row with
    // that user's.
    if (guest)
        return QStringLiteral("guest");
    if (storedUsername && !storedUsername->isEmpty())
        return *storedUsername;
    return baseName;
}

// The database and the clock are held by reference and must outlive the store.
SyncMetaStore::SyncMetaStore(AppDatabase &db, QString syncNamespace, const Clock &clock)
    : m_db(db), m_namespace(std::move(syncNamespace)), m_clock(clock)
{
}

QString SyncMetaStore::metaRowKeyOf(const QString &syncNamespace)
{
    return QStringLiteral("sync_meta_") + syncNamespace;
}

QString SyncMetaStore::watermarkRowKeyOf(const QString &syncNamespace)
{
    return QStringLiteral("sync_deleted_log_wm_") + syncNamespace;
}

// One malformed entry empties the whole result, not just that entry. Callers then treat the
// account as having no bookkeeping, and the next write through update() replaces the row.
SyncMetaMap SyncMetaStore::decodeMeta(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    const std::optional<OrderedJson> object = JsonText::parse(*text);
    if (!object || !object->is_object())
        return {};
    SyncMetaMap map;
    for (const auto &[key, value] : object->items()) {
        if (!value.is_object())
            return {};
        SyncMetaEntry entry;
        for (const auto &[member, stamp] : value.items()) {
            if (!stamp.is_string())
                return {};
            entry.set(QString::fromStdString(member), JsonText::textForm(stamp));
        }
        map.set(QString::fromStdString(key), entry);
    }
    return map;
}

QString SyncMetaStore::encodeMeta(const SyncMetaMap &map)
{
    OrderedJson object = OrderedJson::object();
    for (const auto &[key, entry] : map) {
        OrderedJson stamps = OrderedJson::object();
        for (const auto &[member, stamp] : entry)
            stamps[member.toStdString()] = JsonText::string(stamp);
        object[key.toStdString()] = std::move(stamps);
    }
    return JsonText::dump(object);
}

QFuture<SyncMetaMap> SyncMetaStore::load()
{
    const QString rowKey = metaRowKey();
    return m_db.run([rowKey](SqlConnection &c) { return decodeMeta(readSettingValue(c, rowKey)); });
}

// The job captures the row key and the change by value, not the store, so it can run after the
// store object is gone. The change runs later, in the database job, and must likewise own whatever
// it uses.
QFuture<void> SyncMetaStore::update(std::function<void(SyncMetaMap &)> change)
{
    const QString rowKey = metaRowKey();
    return m_db.run([rowKey, change = std::move(change)](SqlConnection &c) {
        c.transaction([&] {
            SyncMetaMap map = decodeMeta(readSettingValue(c, rowKey));
            change(map);
            writeSettingValue(c, rowKey, encodeMeta(map));
        });
    });
}

QString SyncMetaStore::nowText() const
{
    return isoLocalTextFromEpochMicros(m_clock.nowMicros());
}

QFuture<void> SyncMetaStore::markWrite(const QString &key)
{
    // The time is taken while the capture is built, before the job is queued, so waiting behind
    // other jobs does not shift it. The count is read inside the job, so two calls in a row give
    // "m" 1 and then 2.
    return update([key, now = nowText()](SyncMetaMap &map) {
        SyncMetaEntry entry = map.value(key);
        entry.set(kTime, now);
        entry.set(kMarks, QString::number(countOf(entry, kMarks) + 1));
        map.set(key, entry);
    });
}

QFuture<void> SyncMetaStore::markPushed(const QStringList &keys, const LocalStamps &stamps,
                                        const std::optional<SyncMarks> &marks)
{
    // The two loops are independent: a push that found nothing to send passes no keys, and then
    // only "s" moves while the counters stay as they were.
    return update([keys, stamps, marks, now = nowText()](SyncMetaMap &map) {
        for (const QString &key : keys) {
            SyncMetaEntry entry = map.value(key);
            entry.set(kPushed, now);
            if (!entry.contains(kTime))
                entry.set(kTime, now);
            const qint64 made = countOf(entry, kMarks);
            entry.set(kMarks, QString::number(made));
            // If 3 marks were read with the documents and a fourth came during the push, "c"
            // becomes 3 against an "m" of 4 and the key stays pending. The minimum keeps "c" from
            // passing "m": with "c" at 5 and "m" at 3, the next two marks would go unnoticed. A
            // key missing from the given marks counts as 0 covered.
            entry.set(kCovered, QString::number(marks ? std::min(made, marks->value(key)) : made));
            map.set(key, entry);
        }
        for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
            SyncMetaEntry entry = map.value(it.key());
            entry.set(kStamp, it.value());
            map.set(it.key(), entry);
        }
    });
}

QFuture<QStringList> SyncMetaStore::pendingKeys()
{
    const QString rowKey = metaRowKey();
    return m_db.run(
        [rowKey](SqlConnection &c) { return pendingIn(decodeMeta(readSettingValue(c, rowKey)), localStampsOf(c)); });
}

// To be called in the job that reads the documents, since a mark made between the two reads would
// be counted as covered without its data going out. A key without an entry gets 0.
SyncMarks SyncMetaStore::marksIn(SqlConnection &connection, const QStringList &keys) const
{
    const SyncMetaMap map = decodeMeta(readSettingValue(connection, metaRowKey()));
    SyncMarks marks;
    for (const QString &key : keys)
        marks.insert(key, countOf(map.value(key), kMarks));
    return marks;
}

// Only "s" changes. The counters are left alone, so a key with marks beyond "c" remains pending
// after a pull has been applied.
void SyncMetaStore::noteInStepIn(SqlConnection &connection, const QStringList &keys) const
{
    const QString rowKey = metaRowKey();
    connection.transaction([&] {
        SyncMetaMap map = decodeMeta(readSettingValue(connection, rowKey));
        const LocalStamps stamps = localStampsOf(connection);
        for (const QString &key : keys) {
            if (!localChangeNameOf(key))
                continue;
            SyncMetaEntry entry = map.value(key);
            // A document without a stamp gets an empty "s", so its first later change is noticed.
            entry.set(kStamp, stamps.value(key));
            map.set(key, entry);
        }
        writeSettingValue(connection, rowKey, encodeMeta(map));
    });
}

// Looks at stamps alone and ignores the counters. It gives a useful answer after markPushed has
// stored the stamps read with the documents: a change committed after that read has moved the
// stamp on, so its key is listed.
QFuture<QStringList> SyncMetaStore::unsentChanges()
{
    const QString rowKey = metaRowKey();
    return m_db.run([rowKey](SqlConnection &c) {
        const SyncMetaMap map = decodeMeta(readSettingValue(c, rowKey));
        const LocalStamps stamps = localStampsOf(c);
        QStringList moved;
        for (const auto &[key, entry] : map) {
            if (stampMoved(map, key, stamps))
                moved << key;
        }
        return moved;
    });
}

QFuture<void> SyncMetaStore::takeOverLocalChanges()
{
    const QString rowKey = metaRowKey();
    const QString account = m_namespace;
    return m_db.run([rowKey, account](SqlConnection &c) {
        c.transaction([&] {
            const std::optional<QString> stored = readSettingValue(c, rowKey);
            SyncMetaMap map = decodeMeta(stored);
            // An absent row also differs from the account, so the first run on a device drops "s"
            // members as well.
            if (readSettingValue(c, kStampsAccountRow) != account) {
                // Walks a copy, because the loop sets entries in the map itself.
                for (const auto &[key, entry] : SyncMetaMap(map)) {
                    SyncMetaEntry rest = entry;
                    if (rest.remove(kStamp))
                        map.set(key, rest);
                }
                // Written in the same transaction as the dropped "s" members. If the name were
                // stored without them, the next start would take the old ones as valid.
                writeSettingValue(c, kStampsAccountRow, account);
            }
            // A data set this device has never changed has nothing of its own to send: its
            // first change from now on counts as unsent even when the program ends before
            // the engine hears of it.
            const LocalStamps stamps = localStampsOf(c);
            bool noted = false;
            for (const SyncDocument &document : syncDocuments()) {
                // A document that has a stamp but no "s" is left that way: hasOwnChanges reads
                // this pair as data changed before the device was ever in step.
                if (!localChangeNameOf(document.key) || stamps.contains(document.key))
                    continue;
                SyncMetaEntry entry = map.value(document.key);
                if (entry.contains(kStamp))
                    continue;
                entry.set(kStamp, QString());
                map.set(document.key, entry);
                noted = true;
            }
            const QString text = encodeMeta(map);
            // An unchanged map is not written again. When the map is empty the row is left as it
            // stands, whether absent or unreadable.
            if (noted || (!map.isEmpty() && stored != text))
                writeSettingValue(c, rowKey, text);
        });
    });
}

QFuture<bool> SyncMetaStore::hasOwnChanges(const QString &key)
{
    const QString rowKey = metaRowKey();
    return m_db.run([rowKey, key](SqlConnection &c) {
        const SyncMetaMap map = decodeMeta(readSettingValue(c, rowKey));
        const LocalStamps stamps = localStampsOf(c);
        if (isKeyPending(map, key, stamps))
            return true;
        // Changed here before the device was ever in step with the service over it (data of
        // a guest before the first sign-in): it goes up, merged with the service's copy.
        const SyncMetaEntry *entry = map.find(key);
        // The pending test above has already dealt with a moved "s", so only documents without one
        // are left to decide here.
        return stamps.contains(key) && (!entry || !entry->contains(kStamp));
    });
}

// Reads through the caller's connection, so it takes in what the caller's own job has written so
// far.
bool SyncMetaStore::isPendingIn(SqlConnection &connection, const QString &key) const
{
    return isKeyPending(decodeMeta(readSettingValue(connection, metaRowKey())), key, localStampsOf(connection));
}

QFuture<std::optional<qint64>> SyncMetaStore::deletedLogWatermark()
{
    const QString rowKey = watermarkRowKey();
    return m_db.run([rowKey](SqlConnection &c) -> std::optional<qint64> {
        // The pattern is checked first because toLongLong alone would also accept a number with
        // spaces around it.
        static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
        const std::optional<QString> text = readSettingValue(c, rowKey);
        if (!text || !wholeNumber.match(*text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 value = text->toLongLong(&ok);
        // Digits beyond the range of qint64 pass the pattern but fail the conversion, and then
        // count as no watermark.
        return ok ? std::optional<qint64>(value) : std::nullopt;
    });
}

QFuture<void> SyncMetaStore::saveDeletedLogWatermark(qint64 value)
{
    const QString rowKey = watermarkRowKey();
    return m_db.run([rowKey, value](SqlConnection &c) { writeSettingValue(c, rowKey, QString::number(value)); });
}
