#include "core/platform/file_open_picker.h"

#include "core/platform/device_error.h"
#include "core/platform/worker.h"

#include <QFile>
#include <QFileInfo>

namespace {

PickedFile readChosenFile(const QString &path, qint64 maxBytes)
{
    const QString name = QFileInfo(path).fileName();
    const auto tooLarge = [&name, maxBytes] {
        return DeviceError(QStringLiteral("文件过大（超过 %1 MB）：%2").arg(maxBytes / (1024 * 1024)).arg(name));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DeviceError(QStringLiteral("无法读取所选文件：%1").arg(name));
    if (maxBytes >= 0 && file.size() > maxBytes)
        throw tooLarge();
    // A file that grows while it is read is still cut off one byte past the limit.
    QByteArray bytes = maxBytes >= 0 ? file.read(maxBytes + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DeviceError(QStringLiteral("无法读取所选文件：%1").arg(name));
    if (maxBytes >= 0 && bytes.size() > maxBytes)
        throw tooLarge();
    return PickedFile{name, std::move(bytes)};
}

}  // namespace

QFuture<PickedFile> readChosenFileInBackground(const QString &path, qint64 maxBytes)
{
    return runOnWorker([path, maxBytes] { return readChosenFile(path, maxBytes); });
}
