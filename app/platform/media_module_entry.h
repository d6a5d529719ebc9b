#pragma once

// The functions libapp_media.so exports, looked up by name by MediaModule.
#include <QtGlobal>

class ImagePicker;
class PlatformChannels;
class QObject;

#if defined(LEDRA_MEDIA_LIBRARY)
#define LEDRA_MEDIA_EXPORT Q_DECL_EXPORT
#else
#define LEDRA_MEDIA_EXPORT Q_DECL_IMPORT
#endif

extern "C" {
// A new QtCameraPicker, owned by the caller.
LEDRA_MEDIA_EXPORT ImagePicker *ledraMediaMakeCamera();
LEDRA_MEDIA_EXPORT bool ledraMediaCameraPresent();
// A QtRecorder with its recordings in its default folder, or a QtAudioPlayer, answering on
// channels from now on; owned by parent.
LEDRA_MEDIA_EXPORT QObject *ledraMediaMakeRecorder(PlatformChannels *channels, QObject *parent);
LEDRA_MEDIA_EXPORT QObject *ledraMediaMakeAudioPlayer(PlatformChannels *channels, QObject *parent);
}
