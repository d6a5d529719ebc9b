/*
 * Keeps attachments as numbered files in one folder, and reads, deletes or links to them by path.
 * Storing goes through the checked writers and throws on failure, while reading gives nothing and
 * deleting returns silently. Deletion is confined to the documents and temp folders.
 */
#include "core/logic/attachment_store.h"

#include "core/logic/file_io.h"
#include "core/logic/file_names.h"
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

bool isInside(const QString &path, const QString &folder)
{
    // An empty root is refused, since the prefix would then be "/" alone. The added slash keeps
    // "/data2/a" from counting as inside "/data".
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
    // The folder must exist before the numbered write. At clock time 1000 "x.png" is stored as
    // "a1000.png", or "a1001.png" if that is taken.
    ensureFolder(dir);
    return writeNumberedNewFile(dir, QStringLiteral("a"), clock.nowMillis(), storedExtension(name),
                                bytes);
}

std::optional<QByteArray> readAttachmentBytes(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the error is checked after it; an empty file
    // gives an empty array, not nullopt.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void deleteAttachmentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // exists() follows links, so a dangling link is recognised by isSymLink and can still be
    // removed.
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
