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
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return;
    // Judged by where the entry itself lies (its folder resolved, its name as given), so a
    // link is removed as a link and ".." cannot lead out of the application's folders.
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    if (folder.isEmpty())
        return;
    const QString entry = folder + QLatin1Char('/') + info.fileName();
    if (!isInside(entry, AppPaths::documentsDir()) && !isInside(entry, AppPaths::tempDir()))
        return;
    QFile::remove(entry);
}
