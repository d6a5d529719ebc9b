#pragma once

// The rights of files and folders, for the tests of what the program makes owner-only.

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of what is at the path (a link itself, not what it leads to); 0 when
// nothing is there.
inline mode_t permissionBitsOf(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// The process's umask for the life of the object; programs it starts take it on.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_previous;
};
