#include "core/backup/backup_archive_file.h"

#include <algorithm>
#include <cstring>

BackupArchiveFile::BackupArchiveFile(const QString &path) : m_file(path) {}

BackupArchiveFile::~BackupArchiveFile()
{
    close();
}

bool BackupArchiveFile::open(OpenMode mode)
{
    if ((mode & (WriteOnly | Append | Truncate)) || !(mode & ReadOnly))
        return false;
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_size = m_file.size();
    for (Window &window : m_windows)
        window.size = 0;
    // The device keeps no buffer of its own: the windows are the buffer, and a seek only
    // moves the position.
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void BackupArchiveFile::close()
{
    if (isOpen())
        QIODevice::close();
    m_file.close();
    for (Window &window : m_windows) {
        window.bytes = QByteArray();
        window.size = 0;
    }
}

qint64 BackupArchiveFile::readFile(qint64 offset, char *out, qint64 n)
{
    if (!m_file.seek(offset))
        return -1;
    qint64 got = 0;
    while (got < n) {
        const qint64 read = m_file.read(out + got, n - got);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        got += read;
    }
    return got;
}

BackupArchiveFile::Window *BackupArchiveFile::windowAt(qint64 offset)
{
    for (int i = 0; i < int(m_windows.size()); ++i) {
        if (m_windows[i].holds(offset)) {
            m_recent = i;
            return &m_windows[i];
        }
    }
    if (offset < 0 || offset >= m_size)
        return nullptr;
    m_recent = 1 - m_recent;
    Window &window = m_windows[m_recent];
    if (window.bytes.size() != kWindowBytes)
        window.bytes.resize(kWindowBytes);
    window.size = 0;
    const qint64 read = readFile(offset, window.bytes.data(), std::min(kWindowBytes, m_size - offset));
    if (read <= 0)
        return nullptr;
    window.start = offset;
    window.size = read;
    return &window;
}

bool BackupArchiveFile::held(qint64 offset) const
{
    return std::any_of(m_windows.cbegin(), m_windows.cend(),
                       [offset](const Window &window) { return window.holds(offset); });
}

qint64 BackupArchiveFile::readAt(qint64 offset, char *out, qint64 n)
{
    if (!m_file.isOpen() || offset < 0)
        return -1;
    n = std::max<qint64>(0, std::min(n, m_size - offset));
    qint64 done = 0;
    while (done < n) {
        const qint64 at = offset + done;
        // What no window holds and is at least a window long goes straight to the caller.
        if (n - done >= kWindowBytes && !held(at)) {
            const qint64 read = readFile(at, out + done, n - done);
            return read < 0 ? -1 : done + read;
        }
        const Window *window = windowAt(at);
        if (!window)
            return done > 0 ? done : -1;
        const qint64 count = std::min(n - done, window->start + window->size - at);
        std::memcpy(out + done, window->bytes.constData() + (at - window->start), std::size_t(count));
        done += count;
    }
    return done;
}

qint64 BackupArchiveFile::readData(char *data, qint64 maxSize)
{
    return readAt(pos(), data, maxSize);
}

qint64 BackupArchiveFile::writeData(const char *, qint64)
{
    return -1;
}
