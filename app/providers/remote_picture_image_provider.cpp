#include "providers/remote_picture_image_provider.h"

#include "core/attachments/picture_decode.h"
#include "core/attachments/whole_picture.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/worker.h"
#include "core/sync/remote_picture_fetcher.h"
#include "providers/provider_container.h"

#include <QFile>
#include <QMetaObject>
#include <QQuickTextureFactory>
#include <QThread>

#include <exception>
#include <optional>

RemotePictureJob::RemotePictureJob(ProviderContainer *container, qint64 attachmentId, QSize size, bool cover)
    : m_container(container), m_attachmentId(attachmentId), m_size(size), m_cover(cover)
{
}

void RemotePictureJob::start()
{
    if (!m_container) {
        finish({}, QStringLiteral("图片不可用"));
        return;
    }
    ProviderContainer *container = m_container;
    container->foundation()
        .dbProvider()
        .taskDao()
        .getAttachment(m_attachmentId)
        .then(this,
              [this, container](const std::optional<Attachment> &row) {
                  const QString remote = row ? row->remoteUrl().value_or(QString()) : QString();
                  if (remote.isEmpty()) {
                      finish({}, QStringLiteral("附件不在云端"));
                      return;
                  }
                  // Every outcome answers the view, so that no picture waits for ever.
                  container->account()
                      .remotePictureProvider()
                      .picturePath(remote)
                      .then(this, [this, remote](const QString &path) { decode(remote, path); })
                      .onFailed(this, [this](const std::exception &e) { finish({}, QString::fromUtf8(e.what())); })
                      .onCanceled(this, [this] { finish({}, QStringLiteral("图片不可用")); });
              })
        .onFailed(this, [this](const std::exception &e) { finish({}, QString::fromUtf8(e.what())); });
}

void RemotePictureJob::decode(const QString &remote, const QString &path)
{
    const QSize size = m_size;
    const bool cover = m_cover;
    runOnWorker([path, size, cover] {
        // A kept copy is at most an upload's size, read whole to check its data before it is
        // decoded.
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return pictureDataComplete(bytes) ? decodePictureBytesWithin(bytes, size, cover) : QImage();
    }).then(this, [this, remote](const QImage &image) {
        // A kept copy that does not decode (kept by an earlier version, or damaged on the
        // disk) is dropped, so that the next ask fetches the picture again.
        if (image.isNull() && m_container)
            m_container->account().remotePictureProvider().forget(remote);
        finish(image, image.isNull() ? kPictureUnreadableText : QString());
    });
}

void RemotePictureJob::finish(const QImage &image, const QString &error)
{
    emit done(image, error);
    deleteLater();
}

QQuickTextureFactory *RemotePictureResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void RemotePictureResponse::deliver(const QImage &image, const QString &error)
{
    m_image = image;
    m_error = error;
    emit finished();
}

RemotePictureImageProvider::RemotePictureImageProvider(ProviderContainer *container) : m_container(container) {}

QQuickImageResponse *RemotePictureImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *response = new RemotePictureResponse;
    // "<attachment id>" or "<attachment id>/whole".
    const QStringList parts = id.split(QLatin1Char('/'));
    const bool whole = parts.size() == 2 && parts.at(1) == QLatin1String("whole");
    bool numeric = false;
    const qint64 attachmentId = parts.size() == 1 || whole ? parts.at(0).toLongLong(&numeric) : 0;
    ProviderContainer *container = m_container.data();
    if (!numeric || !container) {
        QMetaObject::invokeMethod(response, "deliver", Qt::QueuedConnection, Q_ARG(QImage, QImage()),
                                  Q_ARG(QString, QStringLiteral("图片不可用")));
        return response;
    }
    // A view that asks for no size gets the picture within the viewers' longest side, never
    // a phone's whole photo.
    const bool sized = requestedSize.width() > 0 || requestedSize.height() > 0;
    const QSize size = sized ? requestedSize : QSize(kMaxShownPictureSide, kMaxShownPictureSide);
    // The job lives on the container's (UI) thread; its answer crosses back queued, and goes
    // nowhere when the engine dropped the response meanwhile.
    auto *job = new RemotePictureJob(container, attachmentId, size, sized && !whole);
    job->moveToThread(container->thread());
    QObject::connect(job, &RemotePictureJob::done, response, &RemotePictureResponse::deliver);
    QMetaObject::invokeMethod(job, &RemotePictureJob::start, Qt::QueuedConnection);
    return response;
}
