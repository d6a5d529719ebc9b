#pragma once

#include "core/sync/remote_picture_cache.h"
#include "core/sync/upload_rules.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <stdexcept>

class ServiceClient;
class TokenStore;

// Why a picture of the service could not be had, as a ready-to-show text.
class RemotePictureError : public std::runtime_error
{
public:
    explicit RemotePictureError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// What fetching one picture may take. The service keeps no file larger than an upload may
// be, and the whole answer gets as long as sending such a file may take.
struct RemotePictureLimits
{
    qint64 maxBytes = kUploadLimitBytes;
    std::chrono::milliseconds wholeAnswer{120'000};
};

// Brings pictures that exist only on the service to this device: the kept copy when the
// cache has one (no network), else one GET of the stored address through the service client,
// which sends the sign-in token in the Authorization header (never in the address), and the
// bytes go into the cache. Asks only while a token is stored: a guest or a signed-out user
// sends nothing. Two asks for the same file while it is on its way share one request, and
// both hear how it ended; the next ask after a failure asks again. An answer is cut off past
// the limits, and only a JPEG, PNG or WebP picture of at most kMaxPicturePixels is kept (a
// kept copy that is none is dropped and fetched again). Lives on the UI thread.
class RemotePictureFetcher : public QObject
{
    Q_OBJECT
public:
    RemotePictureFetcher(ServiceClient &client, TokenStore &tokens, RemotePictureCache cache,
                         RemotePictureLimits limits = {}, QObject *parent = nullptr);

    // The path of the kept copy of the file at remoteUrl ("/api/files/<name>"). Fails with a
    // RemotePictureError for an address that names no stored file, without a token, for an
    // answer that is too large or no picture, and with the client's ServiceError when the
    // service refuses, cannot be reached or takes too long.
    QFuture<QString> picturePath(const QString &remoteUrl);

    const RemotePictureCache &cache() const { return m_cache; }

private:
    // Keeps the fetched bytes when they are a picture that can be shown, and gives its path.
    QString keep(const QString &storedName, const QByteArray &bytes) const;

    ServiceClient &m_client;
    TokenStore &m_tokens;
    RemotePictureCache m_cache;
    RemotePictureLimits m_limits;
    QHash<QString, QFuture<QString>> m_pending;
};
