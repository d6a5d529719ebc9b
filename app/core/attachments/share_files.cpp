#include "core/attachments/share_files.h"

#include "core/attachments/attachment_store.h"
#include "core/files/file_io.h"
#include "core/files/file_names.h"
#include "core/files/save_as.h"
#include "core/platform/app_paths.h"

#include <QFileInfo>
#include <QSet>

namespace {

const QString kAttachmentFallback = QStringLiteral("附件");
const QString kEventCardFallback = QStringLiteral("事件卡");

// The copy's name: the safe name, made unique among the names this share already used.
QString uniqueShareName(const QString &name, QSet<QString> &used)
{
    const QString base = safeFileNameComponent(name.chopped(fileExtension(name).size()), kAttachmentFallback);
    const QString extension = storedExtension(name);
    QString candidate = base + extension;
    for (int n = 1; used.contains(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
    used.insert(candidate);
    return candidate;
}

}  // namespace

QString shareAttachmentsDir()
{
    return AppPaths::tempDir() + QStringLiteral("/share_attachments");
}

QString eventCardsDir()
{
    return AppPaths::tempDir() + QStringLiteral("/event_cards");
}

QString shareMimeType(const QString &name)
{
    const QString extension = fileExtension(name).toLower();
    if (extension == QLatin1String(".png"))
        return QStringLiteral("image/png");
    if (extension == QLatin1String(".gif"))
        return QStringLiteral("image/gif");
    if (extension == QLatin1String(".webp"))
        return QStringLiteral("image/webp");
    if (extension == QLatin1String(".bmp"))
        return QStringLiteral("image/bmp");
    return QStringLiteral("image/jpeg");
}

QList<ShareFile> collectAttachmentShareFiles(const QList<AttachmentShareSource> &attachments)
{
    QList<ShareFile> files;
    QSet<QString> used;
    for (const AttachmentShareSource &attachment : attachments) {
        if (!attachment.isImage)
            continue;
        const std::optional<QByteArray> bytes = readAttachmentBytes(attachment.path);
        if (!bytes)
            continue;
        try {
            const QString dir = shareAttachmentsDir();
            ensureFolder(dir);
            const QString path = pathInFolder(dir, uniqueShareName(attachment.name, used));
            writeFileReplacing(path, *bytes);
            files.append(ShareFile{path, shareMimeType(attachment.name)});
        } catch (const std::exception &) {
            // This attachment is left out; the others are still shared.
        }
    }
    return files;
}

QString writeEventShareTempFile(const QByteArray &png, const QString &fileName)
{
    const QString dir = eventCardsDir();
    ensureFolder(dir);
    const QString path = pathInFolder(dir, safeFileName(fileName, kEventCardFallback));
    writeFileReplacing(path, png);
    return path;
}

QFuture<std::optional<QString>> saveEventImage(const QByteArray &png, const QString &suggestedName,
                                               FileSaveDialog &dialog)
{
    return saveBytesAs(dialog, QStringLiteral("保存事件卡"), safeFileName(suggestedName, kEventCardFallback), png);
}
