#include "core/devices/share_in_store.h"

#include "core/attachments/attachment_store.h"
#include "core/files/external_file_rules.h"
#include "core/files/file_io.h"
#include "core/files/file_names.h"
#include "core/platform/app_paths.h"
#include "core/platform/preference_store.h"
#include "core/platform/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>

namespace {

// A file of a delivery as found on disk; bytes only for a file that passed the size check.
struct ScreenedFile
{
    enum class Status { loaded, missing, empty, oversized };
    Status status = Status::missing;
    QByteArray bytes;
};

// Blocking: checks the size first and reads at most one byte over the limit.
ScreenedFile screenAndRead(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {ScreenedFile::Status::missing, {}};
    if (info.size() > kExternalFileMaxBytes)
        return {ScreenedFile::Status::oversized, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {ScreenedFile::Status::missing, {}};
    QByteArray bytes = file.read(kExternalFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {ScreenedFile::Status::missing, {}};
    if (bytes.size() > kExternalFileMaxBytes)
        return {ScreenedFile::Status::oversized, {}};
    if (bytes.isEmpty())
        return {ScreenedFile::Status::empty, {}};
    return {ScreenedFile::Status::loaded, std::move(bytes)};
}

}  // namespace

QString shareInDir()
{
    return AppPaths::documentsDir() + QStringLiteral("/share_in");
}

QFuture<std::optional<QByteArray>> readShareInBytes(const QString &path)
{
    return runOnWorker([path]() -> std::optional<QByteArray> {
        ScreenedFile file = screenAndRead(path);
        switch (file.status) {
        case ScreenedFile::Status::loaded:
            return std::move(file.bytes);
        case ScreenedFile::Status::empty:
            return QByteArray();
        case ScreenedFile::Status::missing:
        case ScreenedFile::Status::oversized:
            break;
        }
        return std::nullopt;
    });
}

QString writeShareInCopy(const QByteArray &bytes, const QString &name, const Clock &clock)
{
    const QString dir = shareInDir();
    ensureFolder(dir);
    return writeNumberedNewFile(dir, QStringLiteral("in"), clock.nowMicros(), storedExtension(name),
                                bytes);
}

QFuture<QString> defaultShareInStoreBytes(const QByteArray &bytes, const QString &name)
{
    return runOnWorker([bytes, name] { return writeShareInCopy(bytes, name, systemClock()); });
}

void deleteShareInFile(const QString &path)
{
    deleteAttachmentFile(path);
}

struct ShareInStore::Run
{
    QList<ShareInIncoming> incoming;
    qsizetype next = 0;
    QList<ShareInItem> out;
    int room = 0;
    ShareInAbsorbOutcome outcome;
    QPromise<ShareInAbsorbOutcome> promise;
};

ShareInStore::ShareInStore(PreferenceStore &prefs, StoreBytes storeBytes, const Clock &clock,
                           QObject *parent)
    : QObject(parent), m_prefs(prefs), m_storeBytes(std::move(storeBytes)), m_clock(clock)
{
}

QList<ShareInItem> ShareInStore::items() const
{
    return ShareInItem::listFromJson(m_prefs.getString(kShareInItemsKey).value_or(QString()));
}

QFuture<ShareInAbsorbOutcome> ShareInStore::absorb(const QList<ShareInIncoming> &incoming)
{
    auto run = std::make_shared<Run>();
    run->incoming = incoming;
    run->out = items();
    run->room = kShareInMaxItems - int(run->out.size());
    run->promise.start();
    QFuture<ShareInAbsorbOutcome> result = run->promise.future();
    absorbNext(run);
    return result;
}

void ShareInStore::absorbNext(const std::shared_ptr<Run> &run)
{
    while (run->next < run->incoming.size()) {
        const qsizetype position = run->next++;
        const ShareInIncoming entry = run->incoming.at(position);
        if (position >= kShareInMaxPerDelivery || run->room < 1) {
            ++run->outcome.overLimit;
            continue;
        }
        if (!externalFileAllowed(entry.name)) {
            ++run->outcome.refused;
            continue;
        }
        runOnWorker([path = entry.path] { return screenAndRead(path); })
            .then(this,
                  [this, run, entry](const ScreenedFile &file) {
                      if (file.status == ScreenedFile::Status::oversized)
                          ++run->outcome.oversized;
                      if (file.status != ScreenedFile::Status::loaded) {
                          if (file.status != ScreenedFile::Status::oversized)
                              ++run->outcome.skipped;
                          return QFuture<void>(QtFuture::makeReadyFuture());
                      }
                      const qint64 size = file.bytes.size();
                      return m_storeBytes(file.bytes, entry.name)
                          .then(this, [this, run, entry, size](const QString &storedPath) {
                              const qint64 now = m_clock.nowMillis();
                              run->out.append({entry.id + QLatin1Char('_') + QString::number(now)
                                                   + QString::number(run->out.size()),
                                               entry.name, storedPath, entry.mime, size, now});
                              ++run->outcome.added;
                              --run->room;
                          });
                  })
            .unwrap()
            .onFailed(this, [run] { ++run->outcome.skipped; })
            .then(this, [this, run] { absorbNext(run); });
        return;
    }
    if (run->outcome.added > 0)
        save(run->out);
    run->promise.addResult(run->outcome);
    run->promise.finish();
}

void ShareInStore::removeIds(const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    QList<ShareInItem> kept;
    for (const ShareInItem &item : items()) {
        if (ids.contains(item.id))
            deleteShareInFile(item.path);
        else
            kept.append(item);
    }
    save(kept);
}

void ShareInStore::save(const QList<ShareInItem> &items)
{
    m_prefs.setString(kShareInItemsKey, ShareInItem::listToJson(items));
}
