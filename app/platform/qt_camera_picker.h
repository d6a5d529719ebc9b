#pragma once

#include "platform/media_module_entry.h"
#include "core/platform/image_picker.h"

// The camera through Qt Multimedia: takes one still with the system's default camera as
// soon as it is ready, scales it down to the requested width and encodes it as JPEG.
// Without a camera the future fails with "此设备没有可用的相机".
class LEDRA_MEDIA_EXPORT QtCameraPicker final : public ImagePicker
{
public:
    QFuture<std::optional<QByteArray>> takePhoto(const CameraRequest &request) override;
};
