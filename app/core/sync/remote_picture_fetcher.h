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

// What is shown for a picture that does not decode whole.
inline const QString kPictureUnreadableText = QStringLiteral("图片无法读取");

// Brings pictures that exist only on the service to this device: the kept copy when the
// cache has one (no network), else one GET of the stored address through the service client,
// which sends the sign-in token in the Authorization header (never in the address), and the
// bytes go into the cache. Asks only while a token is stored: a guest or a signed-out user
// sends nothing. Two asks for the same file while it is on its way share one request, and
// both hear how it ended; the next ask after a failure asks again. An answer is cut off past
// the limits, and only a whole JPEG, PNG or WebP picture of at most kMaxPicturePixels is kept:
// the fetched bytes are decoded on a worker thread first (pictureDecodesWhole), so that a
// picture with broken data or cut short fails with kPictureUnreadableText, is never kept, and
// is fetched again at the next ask. A kept copy that is no picture is dropped and fetched
// again; one that turns out not to decode is dropped by forget(). Lives on the UI thread.
class RemotePictureFetcher : public QObject
{
    Q_OBJECT
public:
    RemotePictureFetcher(ServiceClient &client, TokenStore &tokens, RemotePictureCache cache,
                         RemotePictureLimits limits = {}, QObject *parent = nullptr);

    // The path of the kept copy of the file at remoteUrl ("/api/files/<name>"). Fails with a
    // RemotePictureError for an address that names no stored file, without a token, for an
    // answer that is too large or too slow, no picture or not a whole one, and for the
    // service's refusal (with its status); with the client's ServiceError when the service
    // cannot be reached.
    QFuture<QString> picturePath(const QString &remoteUrl);

    // Drops the kept copy of the file at remoteUrl (one that did not decode when shown), so
    // that the next ask fetches it again.
    void forget(const QString &remoteUrl);

    const RemotePictureCache &cache() const { return m_cache; }

private:
    ServiceClient &m_client;
    TokenStore &m_tokens;
    RemotePictureCache m_cache;
    RemotePictureLimits m_limits;
    QHash<QString, QFuture<QString>> m_pending;
};
