#include "pages/tasks/share/event_card_photos.h"

#include "core/attachments/picture_decode.h"
#include "core/platform/worker.h"
#include "core/sync/attachment_remote_image.h"
#include "core/sync/remote_picture_fetcher.h"
#include "design_system/event_share_card.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <exception>

namespace {

// Photos are known by their source: "file|<path>|<time>" or this followed by the address.
const QString kRemoteKeyPrefix = QStringLiteral("remote|");

}  // namespace

// The photos are decoded one after another on a thread of their own. Qt's raster painting
// and its smooth scaling share one internal thread pool: every decode's scaling step fans out
// into it, and the UI thread, when it paints anything large (the sheet's shadow, the card),
// waits for its own share of that pool behind whatever is queued there. Twenty decodes at
// once froze the sheet's first frame for over a second; one at a time, it waits for at most
// one photo's scaling. The card's layout and preview have a thread of their own beside it,
// so that they never wait behind twenty decodes. The decodes scale on their own thread alone
// (decodePictureWithinOnThisThread), leaving Qt's painting threads to the UI.
QThreadPool &eventCardThread(EventCardThread which)
{
    // Owned by the application, so that their threads end while it is still there: a thread
    // that drew text must end before the per-thread font caches go at exit.
    static QPointer<QThreadPool> pools[2];
    QPointer<QThreadPool> &pool = pools[which == EventCardThread::photos ? 0 : 1];
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        pool->setObjectName(which == EventCardThread::photos ? QStringLiteral("event-card-photos")
                                                             : QStringLiteral("event-card-work"));
    }
    return *pool;
}

EventCardPhotos::EventCardPhotos(QObject *parent) : QObject(parent) {}

QImage EventCardPhotos::image(const Attachment &attachment)
{
    const QFileInfo file(attachment.path());
    const bool local = !attachment.path().isEmpty() && file.isFile();
    const QString remote = attachment.remoteUrl().value_or(QString());
    if (!local && (!m_remote || !remoteStoredFileName(remote)))
        return {};
    // A file changed in place is a new photo.
    const QString key =
        local ? QStringLiteral("file|%1|%2").arg(file.absoluteFilePath()).arg(file.lastModified().toMSecsSinceEpoch())
              : kRemoteKeyPrefix + remote;
    if (const auto done = m_done.constFind(key); done != m_done.cend())
        return *done;
    if (m_pending.contains(key))
        return {};
    m_pending.insert(key);
    if (local) {
        decode(key, file.absoluteFilePath());
    } else {
        m_remote->picturePath(remote)
            .then(this, [this, key](const QString &path) { decode(key, path); })
            .onFailed(this, [this, key](const std::exception &) { settle(key, QImage()); });
    }
    return {};
}

void EventCardPhotos::decode(const QString &key, const QString &path)
{
    const Decoder decoder = m_decoder ? m_decoder : Decoder([](const QString &file, const QSize &bound) {
        return decodePictureWithinOnThisThread(file, bound);
    });
    const QSize bound(EventShareCard::photoPixelWidth(), 0);
    runOnWorkerIn(eventCardThread(EventCardThread::photos), [decoder, path, bound, gone = m_jobs.mark()] {
        return *gone ? QImage() : decoder(path, bound);
    }).then(this, [this, key](const QImage &image) { settle(key, image); });
}

void EventCardPhotos::settle(const QString &key, const QImage &image)
{
    m_pending.remove(key);
    // A kept copy of the service's picture that does not decode is dropped, so that the next
    // card fetches it again.
    if (image.isNull() && m_remote && key.startsWith(kRemoteKeyPrefix))
        m_remote->forget(key.mid(kRemoteKeyPrefix.size()));
    m_done.insert(key, image);
    emit arrived();
}
