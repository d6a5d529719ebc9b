#include "core/platform/data_folder.h"

#include "core/platform/app_paths.h"
#include "core/platform/private_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString causeOfError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("所在的磁盘是只读的");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case ENOTDIR:
        return QStringLiteral("路径中有一处是文件，不是文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("路径过长");
    case ELOOP:
        return QStringLiteral("路径中的链接绕成了圈");
    default:
        return qt_error_string(error);
    }
}

// Makes a file in the folder and removes it again: what the system says to that is what it
// will say to the database and the preferences.
QString writeProblemIn(const QString &folder)
{
#ifdef Q_OS_UNIX
    const QByteArray probe =
        QFile::encodeName(folder + QStringLiteral("/.ombrel-write-check-%1").arg(QCoreApplication::applicationPid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return causeOfError(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return {};
#else
    QFile probe(folder + QStringLiteral("/.ombrel-write-check"));
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.remove();
    return {};
#endif
}

// The folder and every folder in it, to 0700 where this user owns them; links are not
// followed.
void narrowTree(const QString &folder)
{
    PrivateFolder::narrowToOwner(folder);
    QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        PrivateFolder::narrowToOwner(folders.next());
}

// Why the folder is none (something else is there) or cannot be made; empty once it is there.
QString shapeProblemOf(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return info.isFile() ? QStringLiteral("那里是一个文件，不是文件夹") : QStringLiteral("那里不是文件夹");
    if (!info.exists() && !PrivateFolder::makePath(folder))
        return causeOfError(errno);
    return {};
}

}  // namespace

namespace DataFolder {

QString problemOf(const QString &folder)
{
    const QString cause = shapeProblemOf(folder);
    return cause.isEmpty() ? writeProblemIn(folder) : cause;
}

QString unusableText(const QString &folder, const QString &cause)
{
    return QStringLiteral("无法使用数据文件夹 %1：%2。App 没有打开，也没有改动其中的数据；请处理后重新启动。")
        .arg(QDir::toNativeSeparators(folder), cause);
}

std::optional<QString> prepare()
{
    // The data folder is named when it is the one at fault: no folder, or one in which the
    // support folder cannot be made.
    const QString home = AppPaths::dataHome();
    const QString support = AppPaths::supportDir();
    QString homeCause = shapeProblemOf(home);
    if (homeCause.isEmpty() && !QFileInfo::exists(support))
        homeCause = writeProblemIn(home);
    if (!homeCause.isEmpty())
        return unusableText(home, homeCause);
    if (const QString cause = problemOf(support); !cause.isEmpty())
        return unusableText(support, cause);
    // The data folder itself, and the program's folders in it with all they hold; with
    // LEDRA_HOME set the data folder may hold more than the program's, which is left alone.
    PrivateFolder::narrowToOwner(home);
    for (const QString &folder : {support, AppPaths::documentsDir(), AppPaths::cacheDir()})
        narrowTree(folder);
    const QFileInfoList files = QDir(support).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files)
        PrivateFolder::narrowToOwner(file.filePath());
    return std::nullopt;
}

}  // namespace DataFolder
