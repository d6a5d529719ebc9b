#pragma once

#include "core/sync/remote_picture_cache.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

#include <stdexcept>

class ServiceClient;
class TokenStore;

// Why a picture of the service could not be had, as a ready-to-show text.
class RemotePictureError : public std::runtime_error
{
public:
    explicit RemotePictureError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Brings pictures that exist only on the service to this device: the kept copy when the
// cache has one (no network), else one GET of the stored address through the service client,
// which sends the sign-in token in the Authorization header (never in the address), and the
// bytes go into the cache. Asks only while a token is stored: a guest or a signed-out user
// sends nothing. Two asks for the same file while it is on its way share one request. Lives
// on the UI thread.
class RemotePictureFetcher : public QObject
{
    Q_OBJECT
public:
    RemotePictureFetcher(ServiceClient &client, TokenStore &tokens, RemotePictureCache cache,
                         QObject *parent = nullptr);

    // The path of the kept copy of the file at remoteUrl ("/api/files/<name>"). Fails with a
    // RemotePictureError for an address that names no stored file and without a token, and
    // with the client's ServiceError when the service refuses or cannot be reached.
    QFuture<QString> picturePath(const QString &remoteUrl);

    const RemotePictureCache &cache() const { return m_cache; }

private:
    ServiceClient &m_client;
    TokenStore &m_tokens;
    RemotePictureCache m_cache;
    QHash<QString, QFuture<QString>> m_pending;
};
