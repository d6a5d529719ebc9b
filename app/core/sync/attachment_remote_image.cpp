#include "core/sync/attachment_remote_image.h"

#include "core/db/attachments_table.h"
#include "core/attachments/attachment_store.h"

#include <QRegularExpression>

namespace {

const QString kFilesPrefix = QStringLiteral("/api/files/");

}  // namespace

std::optional<QString> attachmentRemoteImageUrl(const QString &apiOrigin, const QString &remoteUrl,
                                                const QString &token)
{
    static const QRegularExpression storedName(QStringLiteral("^[A-Za-z0-9-]+\\.(jpg|png|webp|pdf)$"));
    if (apiOrigin.isEmpty() || !remoteUrl.startsWith(kFilesPrefix))
        return std::nullopt;
    if (!storedName.match(remoteUrl.mid(kFilesPrefix.size())).hasMatch())
        return std::nullopt;
    return apiOrigin + remoteUrl + QStringLiteral("?token=")
           + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

std::optional<QUrl> attachmentDisplayImage(const Attachment &attachment, const QString &apiOrigin,
                                           const QString &token)
{
    if (std::optional<QUrl> local = attachmentImageProvider(attachment.path()))
        return local;
    const QString remote = attachment.remoteUrl().value_or(QString());
    if (remote.isEmpty() || token.isEmpty())
        return std::nullopt;
    if (const std::optional<QString> address = attachmentRemoteImageUrl(apiOrigin, remote, token))
        return QUrl(*address, QUrl::StrictMode);
    return std::nullopt;
}
