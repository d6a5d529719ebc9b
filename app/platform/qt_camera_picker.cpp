/*
 * Takes one photo per request and hands it back as JPEG bytes through a future. Each request gets
 * its own CameraShot, which owns the camera, the capture session, the timer and the promise.
 * Readiness triggers a single capture; after that the image, an error or the time-out settles the
 * promise, whichever comes first. All outcomes pass through finish(), which releases the camera
 * before the caller is told.
 */
#include "platform/qt_camera_picker.h"

#include "core/platform/device_error.h"
#include "core/platform/ready_future.h"

#include <QBuffer>
#include <QCamera>
#include <QImage>
#include <QImageCapture>
#include <QImageWriter>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPromise>
#include <QTimer>

namespace {

// A camera that never becomes ready (held by another program, a stalled driver) must not
// leave the caller waiting for ever.
constexpr int kCaptureTimeoutMs = 15000;

QByteArray jpegOf(QImage image, const CameraRequest &request)
{
    // Only wider images are scaled, and the height follows: with a maxWidth of 1600, 4000x3000
    // becomes 1600x1200, while a 1280 wide image keeps its size.
    if (image.width() > request.maxWidth)
        image = image.scaledToWidth(request.maxWidth, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(request.quality);
    if (!writer.write(image))
        throw DeviceError(QStringLiteral("拍照失败：照片无法保存"));
    return bytes;
}

// One photo: runs the camera from start() until the photo, an error or the time-out, then
// stops it and deletes itself.
class CameraShot : public QObject
{
public:
    CameraShot(const QCameraDevice &device, const CameraRequest &request) : m_camera(device), m_request(request)
    {
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        connect(&m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
            if (ready)
                captureOnce();
        });
        connect(&m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage &image) { succeed(image); });
        connect(&m_capture, &QImageCapture::errorOccurred, this, [this] { fail(QStringLiteral("拍照失败，请重试")); });
        connect(&m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
            if (error != QCamera::NoError)
                fail(QStringLiteral("无法打开相机"));
        });
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, [this] { fail(QStringLiteral("相机没有响应，请重试")); });
    }

    QFuture<std::optional<QByteArray>> start()
    {
        // Taken before the camera starts, since an error may arrive within that call and settle
        // the promise at once.
        QFuture<std::optional<QByteArray>> future = m_promise.future();
        m_promise.start();
        m_timeout.start(kCaptureTimeoutMs);
        m_camera.start();
        // A camera that is ready already may send no further change signal. If the signal did
        // come, m_asked prevents a second capture.
        if (m_capture.isReadyForCapture())
            captureOnce();
        return future;
    }

private:
    void captureOnce()
    {
        if (m_asked || m_done)
            return;
        m_asked = true;
        m_capture.capture();
    }

    void succeed(const QImage &image)
    {
        if (m_done)
            return;
        // Encoding can throw, and an exception must not escape into Qt's signal delivery, so it is
        // passed on through the future.
        try {
            m_promise.addResult(std::optional<QByteArray>(jpegOf(image, m_request)));
        } catch (...) {
            m_promise.setException(std::current_exception());
        }
        finish();
    }

    void fail(const QString &message)
    {
        if (m_done)
            return;
        m_promise.setException(std::make_exception_ptr(DeviceError(message)));
        finish();
    }

    void finish()
    {
        // Set before the camera stops, so that signals sent during the shutdown cannot settle the
        // promise again.
        m_done = true;
        m_timeout.stop();
        m_camera.stop();
        m_promise.finish();
        // Deferred because this runs inside signals of the member objects, which a direct delete
        // would destroy in mid-call.
        deleteLater();
    }

    // Members are destroyed in reverse order, so the session goes before the capture and the
    // camera it points to.
    QCamera m_camera;
    QImageCapture m_capture;
    QMediaCaptureSession m_session;
    QTimer m_timeout;
    QPromise<std::optional<QByteArray>> m_promise;
    CameraRequest m_request;
    bool m_asked = false;
    bool m_done = false;
};

}  // namespace

QFuture<std::optional<QByteArray>> QtCameraPicker::takePhoto(const CameraRequest &request)
{
    if (QMediaDevices::videoInputs().isEmpty()) {
        return failedFuture<std::optional<QByteArray>>(
            std::make_exception_ptr(DeviceError(QStringLiteral("此设备没有可用的相机"))));
    }
    // The shot has no parent and no other owner; it lives until its own finish().
    auto *shot = new CameraShot(QMediaDevices::defaultVideoInput(), request);
    return shot->start();
}
