#include "platform/media_module.h"

#include "core/platform/channel_error.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QFileInfo>
#include <QLibrary>
#include <QObject>
#include <QPointer>

#include <memory>

#include <dlfcn.h>

namespace {

using MakeCamera = ImagePicker *(*)();
using CameraPresent = bool (*)();
using MakeServer = QObject *(*)(PlatformChannels *, QObject *);

struct Module
{
    QString path;
    // Tried once: a module that is missing or does not load stays so for the session.
    bool tried = false;
    MakeCamera makeCamera = nullptr;
    CameraPresent cameraPresent = nullptr;
    MakeServer makeRecorder = nullptr;
    MakeServer makeAudioPlayer = nullptr;
};

Module &module()
{
    static Module m;
    return m;
}

const Module &loadedModule()
{
    Module &m = module();
    if (m.tried)
        return m;
    m.tried = true;
    // Never unloaded: the objects it made may live until the process ends.
    QLibrary library(m.path.isEmpty() ? MediaModule::defaultPath() : m.path);
    if (!library.load()) {
        qWarning("The camera and the recorder are unavailable: %s", qPrintable(library.errorString()));
        return m;
    }
    const auto makeCamera = reinterpret_cast<MakeCamera>(library.resolve("ledraMediaMakeCamera"));
    const auto cameraPresent = reinterpret_cast<CameraPresent>(library.resolve("ledraMediaCameraPresent"));
    const auto makeRecorder = reinterpret_cast<MakeServer>(library.resolve("ledraMediaMakeRecorder"));
    const auto makeAudioPlayer = reinterpret_cast<MakeServer>(library.resolve("ledraMediaMakeAudioPlayer"));
    if (!makeCamera || !cameraPresent || !makeRecorder || !makeAudioPlayer) {
        qWarning("The camera and the recorder are unavailable: %s is not this program's media module",
                 qPrintable(library.fileName()));
        return m;
    }
    m.makeCamera = makeCamera;
    m.cameraPresent = cameraPresent;
    m.makeRecorder = makeRecorder;
    m.makeAudioPlayer = makeAudioPlayer;
    return m;
}

const QString kCameraMissing = QStringLiteral("相机无法使用：程序的多媒体组件缺失，请重新安装");

// Takes its photos with the module's camera, made on the first photo.
class ModuleCamera final : public ImagePicker
{
public:
    QFuture<std::optional<QByteArray>> takePhoto(const CameraRequest &request) override
    {
        if (!m_camera) {
            const Module &m = loadedModule();
            if (!m.makeCamera)
                return failedFuture<std::optional<QByteArray>>(std::make_exception_ptr(DeviceError(kCameraMissing)));
            m_camera.reset(m.makeCamera());
        }
        return m_camera->takePhoto(request);
    }

private:
    std::unique_ptr<ImagePicker> m_camera;
};

// Answers the channel's first call by making the module's server for it, which replaces
// this handler on the channel, and passing the call on to it.
void serveOnFirstCall(PlatformChannels &channels, const QString &channel, MakeServer Module::*make, QObject *owner)
{
    QPointer<QObject> guardedOwner(owner);
    auto made = std::make_shared<bool>(false);
    channels.setPlatformHandler(
        channel, [&channels, channel, make, guardedOwner, made](const QString &method, const QVariant &arguments) {
            const Module &m = loadedModule();
            // Made once: a server that did not take the channel over is not made again.
            if (!(m.*make) || !guardedOwner || *made)
                return failedFuture<QVariant>(std::make_exception_ptr(MissingChannelHandler(channel, method)));
            *made = true;
            (m.*make)(&channels, guardedOwner.data());
            return channels.invokePlatform(channel, method, arguments);
        });
}

}  // namespace

std::unique_ptr<ImagePicker> MediaModule::camera()
{
    return std::make_unique<ModuleCamera>();
}

bool MediaModule::cameraPresent()
{
    const Module &m = loadedModule();
    return m.cameraPresent && m.cameraPresent();
}

void MediaModule::serveRecorderAndPlayer(PlatformChannels &channels, QObject *owner)
{
    serveOnFirstCall(channels, ChannelNames::record, &Module::makeRecorder, owner);
    serveOnFirstCall(channels, ChannelNames::audio, &Module::makeAudioPlayer, owner);
}

bool MediaModule::loaded()
{
    return module().makeCamera != nullptr;
}

QString MediaModule::defaultPath()
{
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<const void *>(&MediaModule::defaultPath), &info) == 0 || !info.dli_fname)
        return QStringLiteral("libapp_media.so");
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/libapp_media.so");
}

void MediaModule::usePath(const QString &path)
{
    if (loaded())
        return;
    Module &m = module();
    m.path = path;
    m.tried = false;
}
