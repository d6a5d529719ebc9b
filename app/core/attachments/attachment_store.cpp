#include "core/attachments/attachment_store.h"

#include "core/files/file_io.h"
#include "core/files/file_names.h"
#include "core/platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

}  // namespace

QString attachmentsDir()
{
    return AppPaths::documentsDir() + QStringLiteral("/attachments");
}

QString storeAttachmentBytes(const QByteArray &bytes, const QString &name, const Clock &clock)
{
    const QString dir = attachmentsDir();
    ensureFolder(dir);
    return writeNumberedNewFile(dir, QStringLiteral("a"), clock.nowMillis(), storedExtension(name), bytes);
}

std::optional<QByteArray> readAttachmentBytes(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QUrl> attachmentImageProvider(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}
