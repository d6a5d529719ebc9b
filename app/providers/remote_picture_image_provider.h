#pragma once

#include "app_export.h"

#include <QImage>
#include <QPointer>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QSize>
#include <QString>

class ProviderContainer;

// One picture asked of the remote provider: finished once the picture is read, or with an
// error text when it could not be had.
class LEDRA_APP_EXPORT RemotePictureResponse final : public QQuickImageResponse
{
    Q_OBJECT
public:
    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }

public slots:
    // Delivered from the UI thread (queued to the thread that made the response).
    void deliver(const QImage &image, const QString &error);

private:
    QImage m_image;
    QString m_error;
};

// The work of one picture on the UI thread: the attachment's row, its kept copy or a fetch,
// then the decode on a worker thread. Reports once through `done`, then deletes itself.
class LEDRA_APP_EXPORT RemotePictureJob final : public QObject
{
    Q_OBJECT
public:
    // cover: the picture covers `size` (thumbnails), else it fits within it.
    RemotePictureJob(ProviderContainer *container, qint64 attachmentId, QSize size, bool cover);
    void start();

signals:
    void done(const QImage &image, const QString &error);

private:
    void decode(const QString &remote, const QString &path);
    void finish(const QImage &image, const QString &error);

    QPointer<ProviderContainer> m_container;
    qint64 m_attachmentId;
    QSize m_size;
    bool m_cover;
};

// "image://remote/<attachment id>": the picture of an attachment that exists only on the
// service, for the thumbnails, the zoom, the evidence card and the module grid. The address
// names the attachment, never the token: the row's stored address is read from the database,
// the file comes through remotePictureProvider() (the kept copy, or one request with the
// sign-in header) and is decoded off the UI thread at the size the view asks for (its
// sourceSize): covered, for the thumbnails that crop it to fill their box; fitted within it
// for "image://remote/<attachment id>/whole", the viewers' form (wholePictureUrl), and for a
// view that asks for no size, within kMaxShownPictureSide. Never larger than the picture. Registered on the engine by ProviderContainer::install().
class LEDRA_APP_EXPORT RemotePictureImageProvider final : public QQuickAsyncImageProvider
{
public:
    explicit RemotePictureImageProvider(ProviderContainer *container);

    // Called on the engine's picture-loading thread.
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QPointer<ProviderContainer> m_container;
};
