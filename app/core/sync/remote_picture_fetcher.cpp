#include "core/sync/remote_picture_fetcher.h"

#include "core/attachments/picture_decode.h"
#include "core/attachments/whole_picture.h"
#include "core/network/service_client.h"
#include "core/network/service_error.h"
#include "core/network/token_store.h"
#include "core/platform/worker.h"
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

// Keeps fetched bytes that are a whole picture and gives the kept copy's path. Blocking: the
// picture is decoded to know that it is whole.
QString keepWholePicture(const RemotePictureCache &cache, const QString &storedName, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (const std::optional<QString> problem = pictureProblem(&buffer))
        throw RemotePictureError(*problem);
    if (!pictureDecodesWhole(bytes))
        throw RemotePictureError(kPictureUnreadableText);
    if (const std::optional<QString> path = cache.store(storedName, bytes))
        return *path;
    throw RemotePictureError(QStringLiteral("云端图片无法保存到本机"));
}

// What the service's answer was, or why there is none in words that name the cause: the
// service's refusal with its status (and its own message when it gave one), an answer too
// large, or one too slow; other failures keep the client's text.
QByteArray answeredBytes(QFuture<ServiceResponse> &reply)
{
    try {
        return reply.result().raw;
    } catch (const ServiceError &error) {
        switch (error.kind()) {
        case ServiceFailure::tooLarge:
            throw RemotePictureError(QStringLiteral("云端图片过大，已停止接收"));
        case ServiceFailure::answerTooSlow:
            throw RemotePictureError(QStringLiteral("服务器发送云端图片太慢，已停止接收，请稍后重试"));
        case ServiceFailure::badResponse:
            if (error.status() > 0) {
                const std::optional<QString> said = serverMessage(error.response() ? &*error.response() : nullptr);
                throw RemotePictureError(QStringLiteral("云端图片读取失败：服务器返回错误 %1").arg(error.status())
                                         + (said ? QStringLiteral("（%1）").arg(*said) : QString()));
            }
            break;
        default:
            break;
        }
        throw;
    }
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
    // The picture is checked (decoded whole) and kept on a worker thread. Every way the
    // request ends leaves the pending list, so that those who shared it hear the outcome and
    // the next ask after a failure asks again.
    QFuture<QString> fetched = m_client.send(request)
                                   .then(this,
                                         [cache = m_cache, key = *name](QFuture<ServiceResponse> reply) {
                                             return runOnWorker([cache, key, bytes = answeredBytes(reply)] {
                                                 return keepWholePicture(cache, key, bytes);
                                             });
                                         })
                                   .unwrap()
                                   .then(this,
                                         [this, key = *name](QFuture<QString> kept) {
                                             m_pending.remove(key);
                                             return kept.result();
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

void RemotePictureFetcher::forget(const QString &remoteUrl)
{
    if (const std::optional<QString> name = remoteStoredFileName(remoteUrl))
        m_cache.remove(*name);
}
