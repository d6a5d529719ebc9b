#include "core/logic/attachment_store.h"

#include "core/logic/file_io.h"
#include "core/logic/file_names.h"
#include "core/platform/app_paths.h"
#include "core/platform/device_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// How many later millisecond numbers are tried when the current one is taken.
constexpr int kNameAttempts = 1000;

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// Writes into a file that did not exist before; false when the name is taken.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path))
            return false;
        throw DeviceError(QStringLiteral("附件保存失败：无法创建 %1").arg(QFileInfo(path).fileName()));
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        file.remove();
        throw DeviceError(QStringLiteral("附件保存失败：无法写入 %1").arg(QFileInfo(path).fileName()));
    }
    return true;
}

bool isInside(const QString &path, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'), kPathCase);
}

}  // namespace

QString attachmentsDir()
{
    return AppPaths::documentsDir() + QStringLiteral("/attachments");
}

QString storeAttachmentBytes(const QByteArray &bytes, const QString &name, const Clock &clock)
{
    const QString dir = attachmentsDir();
    ensureFolder(dir);
    const QString extension = storedExtension(name);
    const qint64 millis = clock.nowMillis();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString fileName = QLatin1Char('a') + QString::number(millis + attempt) + extension;
        const QString path = pathInFolder(dir, fileName);
        if (writeNewFile(path, bytes))
            return path;
    }
    throw DeviceError(QStringLiteral("附件保存失败：没有可用的文件名"));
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

void deleteAttachmentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if ((!info.exists() && !info.isSymLink()) || info.isDir())
        return;
    // The folder is resolved, the entry itself is not: a link inside our folders is removed
    // as a link, while a path through a linked folder that leads elsewhere is refused.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return;
    const QString entry = folder + QLatin1Char('/') + info.fileName();
    if (!isInside(entry, AppPaths::documentsDir()) && !isInside(entry, AppPaths::tempDir()))
        return;
    QFile::remove(entry);
}

std::optional<QUrl> attachmentImageProvider(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}
