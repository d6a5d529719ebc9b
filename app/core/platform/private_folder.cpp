#include "core/platform/private_folder.h"

#include <QDir>
#include <QFile>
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
    struct stat status {};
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

}  // namespace PrivateFolder
