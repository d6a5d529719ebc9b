#include "core/files/file_io.h"

#include "core/files/file_names.h"
#include "core/platform/device_error.h"
#include "core/platform/private_folder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// How many later numbers are tried when the first one is taken.
constexpr int kNameAttempts = 1000;
// The slice a copy reads and writes at a time.
constexpr qint64 kCopySliceBytes = 1 << 20;

// The device's text names this system error (Qt words it as qt_error_string does).
bool reported(const QFileDevice *device, int error)
{
    return device && device->error() != QFileDevice::NoError && device->errorString().contains(qt_error_string(error));
}

bool isCharacterDevice(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Copies source to the open device; false at the first write that fails. A source that
// stops giving bytes before its end fails the copy with its own message.
bool copyInto(QIODevice &source, QFileDevice &target)
{
    while (!source.atEnd()) {
        const QByteArray slice = source.read(kCopySliceBytes);
        if (slice.isEmpty())
            throw DeviceError(QStringLiteral("无法读取要保存的内容"));
        if (target.write(slice) != slice.size())
            return false;
    }
    return target.flush();
}

// Writes into a file that did not exist before; false when the name is taken.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (QFileInfo::exists(path))
            return false;
        throw DeviceError(fileWriteFailureText(path, &file));
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written || file.error() != QFileDevice::NoError) {
        const QString reason = fileWriteFailureText(path, &file);
        file.close();
        file.remove();
        throw DeviceError(reason);
    }
    return true;
}

}  // namespace

QString fileWriteFailureText(const QString &path, const QFileDevice *device)
{
    const QFileInfo target(path);
    const QString shownPath = QDir::toNativeSeparators(target.absoluteFilePath());
    const QFileInfo folder(target.absolutePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (target.isDir())
        return QStringLiteral("所选位置是一个文件夹：%1").arg(shownPath);
    if (!folder.isDir())
        return QStringLiteral("文件夹不存在：%1").arg(shownFolder);
    if (reported(device, ENOSPC) || reported(device, EDQUOT))
        return QStringLiteral("磁盘空间不足：%1").arg(shownFolder);
    if (reported(device, EROFS))
        return QStringLiteral("磁盘是只读的：%1").arg(shownFolder);
    if (target.exists() && !target.isFile() && !isCharacterDevice(path))
        return QStringLiteral("所选位置不是普通文件：%1").arg(shownPath);
    if (target.isFile() && !target.isWritable())
        return QStringLiteral("文件是只读的：%1").arg(shownPath);
    if (!folder.isWritable() || reported(device, EACCES) || reported(device, EPERM))
        return QStringLiteral("文件夹没有写入权限：%1").arg(shownFolder);
    const QString said = device && device->error() != QFileDevice::NoError ? device->errorString() : QString();
    return said.isEmpty() ? QStringLiteral("无法写入：%1").arg(shownPath)
                          : QStringLiteral("无法写入：%1（%2）").arg(shownPath, said);
}

void ensureFolder(const QString &path)
{
    if (!PrivateFolder::makePath(path))
        throw DeviceError(QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(path)));
}

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    copyToFileReplacing(path, source);
}

void copyToFileReplacing(const QString &path, QIODevice &source, FileAccess access)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        // A save file would take the place of the device with a plain file.
        if (!isCharacterDevice(path))
            throw DeviceError(fileWriteFailureText(path));
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || !copyInto(source, device))
            throw DeviceError(fileWriteFailureText(path, &device));
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (access == FileAccess::ownerOnly && !PrivateFolder::restrictToOwner(file))
        || !copyInto(source, file) || !file.commit())
        throw DeviceError(fileWriteFailureText(path, &file));
}

QString writeNumberedNewFile(const QString &folder, const QString &prefix, qint64 firstNumber, const QString &extension,
                             const QByteArray &bytes)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString fileName = prefix + QString::number(firstNumber + attempt) + extension;
        const QString path = pathInFolder(folder, fileName);
        if (writeNewFile(path, bytes))
            return path;
    }
    throw DeviceError(QStringLiteral("保存文件失败：没有可用的文件名"));
}
