#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/sync/remote_picture_fetcher.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

// The event card's two threads, one each: the photos' decodes, and the card's layout and its
// preview's drawing (a preview asked for after a layout is drawn after it).
enum class EventCardThread { photos, card };
LEDRA_APP_EXPORT QThreadPool &eventCardThread(EventCardThread which);

// The jobs that one owner (the sheet's state, its photos, its preview) queued on the card's
// threads: each job takes a mark and does nothing once its owner has gone, so a sheet closed
// while twenty photos wait to be decoded leaves at most the job under way behind.
class LEDRA_APP_EXPORT EventCardJobs
{
public:
    EventCardJobs() = default;
    EventCardJobs(const EventCardJobs &) = delete;
    EventCardJobs &operator=(const EventCardJobs &) = delete;
    ~EventCardJobs() { *m_gone = true; }

    // What a job checks before its work: true once the owner has gone.
    std::shared_ptr<const std::atomic<bool>> mark() const { return m_gone; }

private:
    std::shared_ptr<std::atomic<bool>> m_gone = std::make_shared<std::atomic<bool>>(false);
};

// The photos of one event card, each decoded once, one at a time on a thread of their own, no wider than the card
// draws it at its saved size (EventShareCard::photoPixelWidth()): a card of twenty 12-megapixel
// photos never decodes a full picture on the UI thread, nor the same picture twice. A photo
// whose file is not on this device comes from the service's picture cache when a fetcher is
// given (it asks only while someone is signed in).
class LEDRA_APP_EXPORT EventCardPhotos : public QObject
{
    Q_OBJECT
public:
    // Reads a picture within a bound; runs on a worker thread.
    using Decoder = std::function<QImage(const QString &path, const QSize &bound)>;

    explicit EventCardPhotos(QObject *parent = nullptr);

    // Where pictures only on the service come from; none leaves them off the card.
    void useRemote(RemotePictureFetcher *fetcher) { m_remote = fetcher; }
    // The decoding (tests count it and see its thread); unset takes decodePictureWithinOnThisThread.
    void useDecoder(Decoder decoder) { m_decoder = std::move(decoder); }

    // The attachment's photo at the card's size. A null image while it is on its way (asking
    // starts it; arrived() follows) and when it cannot be had.
    QImage image(const Attachment &attachment);
    // Whether a photo asked for is still on its way.
    bool pending() const { return !m_pending.isEmpty(); }

signals:
    // A photo asked for is ready (or turned out not to be had).
    void arrived();

private:
    void decode(const QString &key, const QString &path);
    void settle(const QString &key, const QImage &image);

    QHash<QString, QImage> m_done;
    QSet<QString> m_pending;
    QPointer<RemotePictureFetcher> m_remote;
    Decoder m_decoder;
    EventCardJobs m_jobs;
};
