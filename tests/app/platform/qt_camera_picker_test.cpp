/*
 * Checks that taking a photo on a machine without video inputs ends in a DeviceError.
 */
#include "platform/qt_camera_picker.h"
#include "core/platform/device_error.h"

#include <QCameraDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

TEST(QtCameraPicker, WithoutACameraThePhotoFailsWithAMessageSayingSo)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    QtCameraPicker picker;
    const auto photo = picker.takePhoto(CameraRequest{});
    // The future must already be finished here, because result() would otherwise block the test
    // thread.
    ASSERT_TRUE(photo.isFinished());
    try {
        photo.result();
        FAIL() << "no error";
    } catch (const DeviceError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("此设备没有可用的相机"));
    }
}
