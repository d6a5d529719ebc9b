/*
 * Chooses the address a picture is shown from: the local file first, then an image address built
 * from the attachment's id. The stored service address is only checked, never handed to the view.
 */
#include "core/sync/attachment_remote_image.h"

#include "core/db/attachments_table.h"
#include "core/attachments/attachment_store.h"

#include <QRegularExpression>

namespace {

const QString kFilesPrefix = QStringLiteral("/api/files/");

}  // namespace

std::optional<QString> remoteStoredFileName(const QString &remoteUrl)
{
    // "/api/files/ab-1.jpg" gives "ab-1.jpg"; a further slash, a second dot or ".JPG" gives
    // nothing.
    static const QRegularExpression storedName(QStringLiteral("^[A-Za-z0-9-]+\\.(jpg|png|webp|pdf)$"));
    if (!remoteUrl.startsWith(kFilesPrefix))
        return std::nullopt;
    const QString name = remoteUrl.mid(kFilesPrefix.size());
    if (!storedName.match(name).hasMatch())
        return std::nullopt;
    return name;
}

std::optional<QUrl> attachmentDisplayImage(const Attachment &attachment, const QString &token)
{
    // The local file comes before the token check, so it shows without a sign-in.
    if (std::optional<QUrl> local = attachmentImageProvider(attachment.path()))
        return local;
    const QString remote = attachment.remoteUrl().value_or(QString());
    if (remote.isEmpty() || token.isEmpty() || !remoteStoredFileName(remote))
        return std::nullopt;
    return remotePictureUrl(attachment.id());
}

QUrl remotePictureUrl(qint64 attachmentId)
{
    return QUrl(QStringLiteral("image://remote/") + QString::number(attachmentId));
}

QString wholePictureUrl(const QString &pictureUrl)
{
    // An address already ending in "/whole" does not match, so a second call adds nothing.
    static const QRegularExpression remote(QStringLiteral("^image://remote/[0-9]+$"));
    return remote.match(pictureUrl).hasMatch() ? pictureUrl + QStringLiteral("/whole") : pictureUrl;
}
