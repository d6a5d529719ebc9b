#include "core/sync/remote_picture_fetcher.h"

#include "core/network/service_client.h"
#include "core/network/token_store.h"
#include "core/sync/attachment_remote_image.h"

#include <QFuture>

#include <exception>

RemotePictureFetcher::RemotePictureFetcher(ServiceClient &client, TokenStore &tokens, RemotePictureCache cache,
                                           QObject *parent)
    : QObject(parent), m_client(client), m_tokens(tokens), m_cache(std::move(cache))
{
}

QFuture<QString> RemotePictureFetcher::picturePath(const QString &remoteUrl)
{
    const std::optional<QString> name = remoteStoredFileName(remoteUrl);
    if (!name)
        return QtFuture::makeExceptionalFuture<QString>(
            std::make_exception_ptr(RemotePictureError(QStringLiteral("不是云端文件地址"))));
    if (const std::optional<QString> kept = m_cache.find(*name))
        return QtFuture::makeReadyFuture(*kept);
    if (const auto pending = m_pending.constFind(*name); pending != m_pending.cend())
        return *pending;
    const std::optional<QString> token = m_tokens.token();
    if (!token || token->isEmpty())
        return QtFuture::makeExceptionalFuture<QString>(
            std::make_exception_ptr(RemotePictureError(QStringLiteral("未登录，无法读取云端图片"))));
    QFuture<QString> fetched =
        m_client.get(remoteUrl).then(this, [this, key = *name](QFuture<ServiceResponse> reply) {
            m_pending.remove(key);
            const ServiceResponse response = reply.result();
            if (const std::optional<QString> path = m_cache.store(key, response.raw))
                return *path;
            throw RemotePictureError(QStringLiteral("云端图片无法保存到本机"));
        });
    m_pending.insert(*name, fetched);
    return fetched;
}
