#include "core/attachments/attachment_pickers.h"

#include "core/files/avatar_image.h"
#include "core/files/external_file_rules.h"
#include "core/platform/device_error.h"

namespace {

const QString kCameraSource = QStringLiteral("camera");

}  // namespace

QString screenedPickedName(const QString &name)
{
    const QString screened = externalFileName(name);
    if (!externalFileAllowed(screened))
        throw DeviceError(QStringLiteral("不支持添加此类文件：") + (screened.isEmpty() ? name : screened));
    return screened;
}

CameraRequest attachmentCameraRequest()
{
    return CameraRequest{1600, 80};
}

QString cameraPhotoName(const QDateTime &at)
{
    return QStringLiteral("拍照_") + at.toString(QStringLiteral("MMdd_HHmm")) + QStringLiteral(".jpg");
}

QFuture<std::optional<PickedFile>> pickAttachmentFile(const QString &source, ImagePicker &camera, FileOpenPicker &files,
                                                      const Clock &clock)
{
    if (source != kCameraSource) {
        return files.pickFile(PickKind::anyFile).then([](std::optional<PickedFile> file) {
            if (file)
                file->name = screenedPickedName(file->name);
            return file;
        });
    }
    return camera.takePhoto(attachmentCameraRequest())
        .then([&clock](std::optional<QByteArray> photo) -> std::optional<PickedFile> {
            if (!photo)
                return std::nullopt;
            return PickedFile{cameraPhotoName(clock.now()), std::move(*photo)};
        });
}

QFuture<std::optional<QString>> pickAvatarImage(const QString &source, ImagePicker &camera, FileOpenPicker &files)
{
    if (source == kCameraSource) {
        return camera.takePhoto(attachmentCameraRequest())
            .then([](std::optional<QByteArray> photo) -> std::optional<QString> {
                return photo ? encodeAvatarBase64(*photo) : std::nullopt;
            });
    }
    return files.pickFile(PickKind::images).then([](std::optional<PickedFile> file) -> std::optional<QString> {
        return file ? encodeAvatarBase64(file->bytes) : std::nullopt;
    });
}

OutdoorPhotoEntry outdoorPhotoPrimaryEntry()
{
    return OutdoorPhotoEntry{QStringLiteral("gallery"), QStringLiteral("添加现场照片"), QStringLiteral("add_a_photo"),
                             false};
}

bool isOutdoorCategory(const QString &category)
{
    return category.trimmed().contains(QStringLiteral("外出"));
}
