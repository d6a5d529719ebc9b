#pragma once

#include <QByteArray>
#include <QFuture>

#include <optional>

// How a camera photo is asked for: at most this wide (narrower photos keep their size),
// encoded as JPEG at this quality.
struct CameraRequest
{
    int maxWidth = 1600;
    int quality = 80;
};

// The platform's camera: takes one photo and gives its JPEG bytes, or nothing when the user
// cancels. Without a camera, or when taking the photo fails, the future fails with a
// DeviceError that says so.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;
    virtual QFuture<std::optional<QByteArray>> takePhoto(const CameraRequest &request) = 0;
};
