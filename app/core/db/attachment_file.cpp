#include "core/db/attachment_file.h"

#include "core/platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isInside(const QString &entry, const QString &folder)
{
    const QString root = QDir(folder).canonicalPath();
    return !root.isEmpty() && entry.startsWith(root + QLatin1Char('/'));
}

}  // namespace

void deleteAttachmentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if ((!info.exists() && !info.isSymLink()) || info.isDir())
        return;
    // Judged by where the entry itself lies (its folder resolved, its name as given), so a
    // link is removed as a link (a dangling one too) and ".." or a linked folder cannot lead
    // out of the application's folders.
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    if (folder.isEmpty())
        return;
    const QString entry = folder + QLatin1Char('/') + info.fileName();
    if (!isInside(entry, AppPaths::documentsDir()) && !isInside(entry, AppPaths::tempDir()))
        return;
    QFile::remove(entry);
}

void deleteAttachmentFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        deleteAttachmentFile(path);
}
