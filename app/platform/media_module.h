#pragma once

#include "app_export.h"
#include "core/platform/image_picker.h"

#include <QString>

#include <memory>

class PlatformChannels;
class QObject;

// The camera, the recorder and the audio player lie in a module of their own,
// libapp_media.so beside libapp.so, with Qt Multimedia and, through it, the sound server's
// client and its codec libraries: a few MB that most sessions never use. The module is
// loaded the first time one of them is needed and stays loaded. Without it the camera and
// the recording features say they are unavailable; nothing else changes. UI thread only.
class LEDRA_APP_EXPORT MediaModule
{
public:
    // The system's camera (QtCameraPicker); its first photo loads the module.
    static std::unique_ptr<ImagePicker> camera();
    // Whether the system has a camera; asking loads the module.
    static bool cameraPresent();
    // Answers "ledra/record" and "ledra/audio" on channels from now on. The first call on
    // each loads the module and makes the recorder (its recordings in QtRecorder's default
    // folder) or the player, owned by owner, which then answer every call.
    static void serveRecorderAndPlayer(PlatformChannels &channels, QObject *owner);

    // Whether the module has been loaded in this process.
    static bool loaded();
    // The module's file: libapp_media.so in the folder of libapp.so.
    static QString defaultPath();
    // Loads the module from another file from now on (tests); an empty path restores the
    // default. Has no effect once the module is loaded.
    static void usePath(const QString &path);
};
