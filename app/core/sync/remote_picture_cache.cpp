/*
 * Keeps picture files in one folder and uses their modification times as the order of use. A hit
 * in find stamps the file with the current time; store writes a new file and then has trim delete
 * the oldest ones until the folder fits the cap. No index is held in memory: sizes and ages are
 * read from the folder each time.
 */
#include "core/sync/remote_picture_cache.h"

#include "core/platform/private_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

RemotePictureCache::RemotePictureCache(QString folder, qint64 capBytes)
    : m_folder(std::move(folder)), m_capBytes(capBytes)
{
}

std::optional<QString> RemotePictureCache::find(const QString &storedName) const
{
    const QString path = QDir(m_folder).filePath(storedName);
    QFile file(path);
    // Opened for writing too, because the new file time is set through the open handle; a copy
    // that cannot be opened this way counts as a miss.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite))
        return std::nullopt;
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return path;
}

std::optional<QString> RemotePictureCache::store(const QString &storedName, const QByteArray &bytes) const
{
    if (bytes.isEmpty() || bytes.size() > m_capBytes || !PrivateFolder::makePath(m_folder))
        return std::nullopt;
    const QString path = QDir(m_folder).filePath(storedName);
    QSaveFile file(path);
    // Access is restricted before the bytes are written, and a failure at any step returns before
    // commit, so an older copy under the name stays.
    if (!file.open(QIODevice::WriteOnly) || !PrivateFolder::restrictToOwner(file) || file.write(bytes) != bytes.size()
        || !file.commit())
        return std::nullopt;
    trim(path);
    return path;
}

void RemotePictureCache::remove(const QString &storedName) const
{
    QFile::remove(QDir(m_folder).filePath(storedName));
}

qint64 RemotePictureCache::sizeBytes() const
{
    qint64 total = 0;
    for (const QFileInfo &info : QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        total += info.size();
    return total;
}

void RemotePictureCache::trim(const QString &keep) const
{
    QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    qint64 total = 0;
    for (const QFileInfo &info : std::as_const(files))
        total += info.size();
    if (total <= m_capBytes)
        return;
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        // Equal times fall back to the file name, so the order is always definite.
        return a.lastModified() != b.lastModified() ? a.lastModified() < b.lastModified() : a.fileName() < b.fileName();
    });
    for (const QFileInfo &info : std::as_const(files)) {
        if (total <= m_capBytes)
            break;
        if (info.absoluteFilePath() == QFileInfo(keep).absoluteFilePath())
            continue;
        // A file that could not be deleted still counts, so the loop goes on to the next oldest.
        if (QFile::remove(info.absoluteFilePath()))
            total -= info.size();
    }
}
