#include "core/platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

#ifdef Q_OS_UNIX
// Opens the folder itself (never what a link points to) and checks it on the open handle, so
// that nothing can be swapped in between the check and the change of mode.
bool takeOwnFolder(const QByteArray &path, bool narrowMode)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    bool own = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
               && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (own && (status.st_mode & 0077) != 0)
        own = narrowMode && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own;
}
#endif

}  // namespace

namespace PrivateFolder {

bool ensure(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return takeOwnFolder(native, true);
#else
    return QDir().mkpath(path);
#endif
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
        return {};
    const QString folder = QDir::cleanPath(runtime);
#ifdef Q_OS_UNIX
    // The system makes it; a runtime folder that others can enter is not used, nor changed.
    if (!takeOwnFolder(QFile::encodeName(folder), false))
        return {};
#else
    if (!QFileInfo(folder).isDir())
        return {};
#endif
    return folder;
}

QString userTempFolder()
{
    const QString inTemp = QDir::tempPath() + QStringLiteral("/ombrel-") + userTag();
    if (ensure(inTemp))
        return QDir::cleanPath(inTemp);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache + QStringLiteral("/ombrel")))
        return {};
    const QString inCache = cache + QStringLiteral("/ombrel/run");
    return ensure(inCache) ? QDir::cleanPath(inCache) : QString();
}

QString socketFolder()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? userTempFolder() : runtime;
}

bool makePath(const QString &path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QFileInfo info(clean);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink()) {
        errno = ENOTDIR;
        return false;
    }
    const QString parent = info.path();
    if (parent != clean && !makePath(parent))
        return false;
    const QByteArray native = QFile::encodeName(clean);
    if (::mkdir(native.constData(), 0700) != 0) {
        const int error = errno;
        if (error == EEXIST && QFileInfo(clean).isDir())
            return true;
        errno = error;
        return false;
    }
    // A umask that takes the owner's own rights would leave a folder the program cannot use.
    ::chmod(native.constData(), 0700);
    return true;
#else
    return QDir().mkpath(path);
#endif
}

void narrowToOwner(const QString &path)
{
#ifdef Q_OS_UNIX
    // The handle is of the entry itself (never what a link leads to), so nothing can be
    // swapped in between the look and the change; a pipe is not waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && status.st_uid == ::geteuid()) {
        if (S_ISDIR(status.st_mode) && (status.st_mode & 0777) != 0700)
            ::fchmod(fd, 0700);
        else if (S_ISREG(status.st_mode) && (status.st_mode & 0077) != 0)
            ::fchmod(fd, status.st_mode & 0700);
    }
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

bool restrictToOwner(QFileDevice &file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace PrivateFolder
