#include "core/sync/remote_picture_fetcher.h"

#include "core/attachments/picture_decode.h"
#include "core/network/service_client.h"
#include "core/network/service_error.h"
#include "core/network/token_store.h"
#include "core/sync/attachment_remote_image.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImageReader>

#include <exception>

namespace {

QFuture<QString> failedWith(const QString &message)
{
    return QtFuture::makeExceptionalFuture<QString>(std::make_exception_ptr(RemotePictureError(message)));
}

// Why the picture on the device cannot be kept and shown, or nothing when it can: a JPEG, PNG
// or WebP picture (what uploads send) whose header gives a size within the pixel limit. Reads
// only the header.
std::optional<QString> pictureProblem(QIODevice *device)
{
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    static const QByteArrayList kFormats{"jpeg", "png", "webp"};
    if (!kFormats.contains(reader.format()) || !reader.size().isValid())
        return QStringLiteral("云端文件不是可显示的图片");
    if (!pictureSizeAllowed(reader))
        return QStringLiteral("云端图片尺寸过大，无法显示");
    return std::nullopt;
}

bool keptCopyIsPicture(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !pictureProblem(&file);
}

}  // namespace

RemotePictureFetcher::RemotePictureFetcher(ServiceClient &client, TokenStore &tokens, RemotePictureCache cache,
                                           RemotePictureLimits limits, QObject *parent)
    : QObject(parent), m_client(client), m_tokens(tokens), m_cache(std::move(cache)), m_limits(limits)
{
}

QFuture<QString> RemotePictureFetcher::picturePath(const QString &remoteUrl)
{
    const std::optional<QString> name = remoteStoredFileName(remoteUrl);
    if (!name)
        return failedWith(QStringLiteral("不是云端文件地址"));
    if (const std::optional<QString> kept = m_cache.find(*name)) {
        if (keptCopyIsPicture(*kept))
            return QtFuture::makeReadyFuture(*kept);
        m_cache.remove(*name);
    }
    if (const auto pending = m_pending.constFind(*name); pending != m_pending.cend())
        return *pending;
    const std::optional<QString> token = m_tokens.token();
    if (!token || token->isEmpty())
        return failedWith(QStringLiteral("未登录，无法读取云端图片"));

    ServiceRequest request;
    request.path = remoteUrl;
    request.maxAnswerBytes = m_limits.maxBytes;
    request.wholeAnswerTimeout = m_limits.wholeAnswer;
    // Every way the request ends leaves the pending list, so that those who shared it hear
    // the outcome and the next ask after a failure asks again.
    QFuture<QString> fetched = m_client.send(request)
                                   .then(this,
                                         [this, key = *name](QFuture<ServiceResponse> reply) {
                                             m_pending.remove(key);
                                             try {
                                                 return keep(key, reply.result().raw);
                                             } catch (const ServiceError &error) {
                                                 if (error.kind() == ServiceFailure::tooLarge)
                                                     throw RemotePictureError(QStringLiteral("云端图片过大，已停止接收"));
                                                 throw;
                                             }
                                         })
                                   .onCanceled(this, [this, key = *name]() -> QString {
                                       m_pending.remove(key);
                                       throw RemotePictureError(QStringLiteral("云端图片读取已取消"));
                                   });
    // An outcome known at once (the client refused to send) is nobody's to share.
    if (!fetched.isFinished())
        m_pending.insert(*name, fetched);
    return fetched;
}

QString RemotePictureFetcher::keep(const QString &storedName, const QByteArray &bytes) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (const std::optional<QString> problem = pictureProblem(&buffer))
        throw RemotePictureError(*problem);
    if (const std::optional<QString> path = m_cache.store(storedName, bytes))
        return *path;
    throw RemotePictureError(QStringLiteral("云端图片无法保存到本机"));
}
