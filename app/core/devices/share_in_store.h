#pragma once

#include "core/devices/share_in_channel.h"
#include "core/devices/share_in_item.h"
#include "core/platform/clock.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PreferenceStore;

// The preference that lists the staged items.
inline const QString kShareInItemsKey = QStringLiteral("share_in.items.v1");
// At most this many items are kept, and this many entries of one delivery looked at.
inline constexpr int kShareInMaxItems = 100;
inline constexpr int kShareInMaxPerDelivery = 10;

// The folder of the staged copies, "share_in" under the documents folder (not created here).
QString shareInDir();

// The bytes of a staged copy, read on a worker thread; nothing when no regular file is at
// the path, when it lies in /proc, /sys or /dev (or a link leads there), when it is larger
// than 20 MiB (checked before reading), or on any error.
QFuture<std::optional<QByteArray>> readShareInBytes(const QString &path);

// Writes a staged copy named "in" + the clock's microseconds + the stored extension of the
// name into the share-in folder (created when missing), never over an existing file, and
// gives its path; throws DeviceError.
QString writeShareInCopy(const QByteArray &bytes, const QString &name, const Clock &clock);
// writeShareInCopy on the system clock, on a worker thread.
QFuture<QString> defaultShareInStoreBytes(const QByteArray &bytes, const QString &name);

// Deletes a staged copy; a missing file, a path outside the application's folders and every
// failure are ignored.
void deleteShareInFile(const QString &path);

// Why an entry of a delivery found no place, ready to show after its name.
inline const QString kShareInFullReason = QStringLiteral("待分配的文件已满 100 个，请先处理已接收的文件");
inline const QString kShareInDeliveryLimitReason = QStringLiteral("一次最多接收 10 个文件");
inline const QString kShareInCopyFailedReason = QStringLiteral("无法复制到暂存区");

// What one delivery did.
struct ShareInAbsorbOutcome
{
    int added = 0;
    int refused = 0;    // names refused by externalFileAllowed, and programs by what they are
    int oversized = 0;  // files over 20 MiB, never read
    int overLimit = 0;  // beyond the first 10 entries, or no room left in the store
    int skipped = 0;    // missing, empty, unreadable or system files, and copies that failed
    // Every entry that was not staged, in delivery order, with its reason.
    QList<ShareInRefusal> refusals;

    friend bool operator==(const ShareInAbsorbOutcome &, const ShareInAbsorbOutcome &) = default;
};

// The staging store of shared-in files: the list in the preference store and the copies in
// the share-in folder. Files are screened by name and size before they are read; reading
// runs on a worker thread, and the store continues on its own thread.
class ShareInStore : public QObject
{
    Q_OBJECT

public:
    using StoreBytes = std::function<QFuture<QString>(const QByteArray &bytes, const QString &name)>;

    explicit ShareInStore(PreferenceStore &prefs, StoreBytes storeBytes = defaultShareInStoreBytes,
                          const Clock &clock = systemClock(), QObject *parent = nullptr);

    // The stored list; empty when the preference is missing or unreadable.
    QList<ShareInItem> items() const;

    // Stages the acceptable files of one delivery and saves the list when any was added.
    // Only the first 10 entries are looked at, and only while the store holds fewer than
    // 100 items; refused names, missing, empty and system files and files over 20 MiB are
    // skipped without stopping the others. Every entry left out is named in the outcome. A new item's id is the entry's id, "_", the staging time
    // in milliseconds and the number of items before it. The senders' files are left alone.
    QFuture<ShareInAbsorbOutcome> absorb(const QList<ShareInIncoming> &incoming);

    // Deletes the copies of the items with these ids and saves the rest; an empty list
    // changes nothing, ids that match nothing still rewrite the list.
    void removeIds(const QStringList &ids);

private:
    struct Run;
    void absorbNext(const std::shared_ptr<Run> &run);
    void save(const QList<ShareInItem> &items);

    PreferenceStore &m_prefs;
    StoreBytes m_storeBytes;
    const Clock &m_clock;
};
