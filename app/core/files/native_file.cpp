/*
 * Looks up and opens files by native path, on Unix through the system calls and elsewhere through
 * Qt. The facts describe what a path finally leads to, except isLink, which describes the path
 * itself. Callers can open the canonical path from the facts.
 */
#include "core/files/native_file.h"

#include "core/platform/native_path.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

NativeFileFacts nativeFileFacts(const QString &path)
{
    NativeFileFacts facts;
#ifdef Q_OS_UNIX
    const QByteArray bytes = NativePath::toBytes(path);
    struct stat status = {};
    // lstat does not follow the last component, so a link is seen here; a linked parent folder
    // alone leaves isLink false.
    facts.isLink = ::lstat(bytes.constData(), &status) == 0 && S_ISLNK(status.st_mode);
    char *resolved = ::realpath(bytes.constData(), nullptr);
    // A link that leads nowhere fails here, so it is returned with isLink true and exists false.
    if (!resolved)
        return facts;
    const QByteArray canonical(resolved);
    std::free(resolved);
    if (::stat(canonical.constData(), &status) != 0)
        return facts;
    facts.exists = true;
    facts.canonical = NativePath::fromBytes(canonical);
    facts.isDir = S_ISDIR(status.st_mode);
    facts.isFile = S_ISREG(status.st_mode);
    facts.size = facts.isFile ? qint64(status.st_size) : 0;
#else
    const QFileInfo info(path);
    facts.isLink = info.isSymLink();
    facts.canonical = info.canonicalFilePath();
    if (facts.canonical.isEmpty())
        return facts;
    const QFileInfo real(facts.canonical);
    facts.exists = real.exists();
    facts.isDir = real.isDir();
    facts.isFile = real.isFile();
    facts.size = facts.isFile ? real.size() : 0;
#endif
    return facts;
}

bool openNativeForReading(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    // A pipe put in a file's place is not waited on.
    const int fd = ::open(NativePath::toBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Once opened, the QFile closes the descriptor itself; when this open fails it is still ours
    // to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}
