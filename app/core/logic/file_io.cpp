/*
 * Creates folders and replaces files, turning each failure into an exception.
 */
#include "core/logic/file_io.h"

#include "core/platform/device_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void ensureFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw DeviceError(QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(path)));
}

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // When a step fails, commit is not reached or not completed, and QSaveFile leaves the old file
    // in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DeviceError(QStringLiteral("保存文件失败：%1").arg(QFileInfo(path).fileName()));
}
