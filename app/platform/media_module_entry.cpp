#include "platform/media_module_entry.h"

#include "platform/qt_audio_player.h"
#include "platform/qt_camera_picker.h"
#include "platform/qt_recorder.h"

#include <QCameraDevice>
#include <QMediaDevices>

ImagePicker *ledraMediaMakeCamera()
{
    return new QtCameraPicker();
}

bool ledraMediaCameraPresent()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

QObject *ledraMediaMakeRecorder(PlatformChannels *channels, QObject *parent)
{
    return new QtRecorder(*channels, QtRecorder::defaultFolder(), parent);
}

QObject *ledraMediaMakeAudioPlayer(PlatformChannels *channels, QObject *parent)
{
    return new QtAudioPlayer(*channels, parent);
}
