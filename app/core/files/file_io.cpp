#include "core/files/file_io.h"

#include "core/files/file_names.h"
#include "core/platform/device_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// How many later numbers are tried when the first one is taken.
constexpr int kNameAttempts = 1000;

// Writes into a file that did not exist before; false when the name is taken.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path))
            return false;
        throw DeviceError(QStringLiteral("保存文件失败：无法创建 %1").arg(QFileInfo(path).fileName()));
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        file.remove();
        throw DeviceError(QStringLiteral("保存文件失败：无法写入 %1").arg(QFileInfo(path).fileName()));
    }
    return true;
}

}  // namespace

void ensureFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw DeviceError(QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(path)));
}

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DeviceError(QStringLiteral("保存文件失败：%1").arg(QFileInfo(path).fileName()));
}

QString writeNumberedNewFile(const QString &folder, const QString &prefix, qint64 firstNumber,
                             const QString &extension, const QByteArray &bytes)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString fileName = prefix + QString::number(firstNumber + attempt) + extension;
        const QString path = pathInFolder(folder, fileName);
        if (writeNewFile(path, bytes))
            return path;
    }
    throw DeviceError(QStringLiteral("保存文件失败：没有可用的文件名"));
}
