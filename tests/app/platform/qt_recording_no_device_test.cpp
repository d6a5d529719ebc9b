// The desktop's recorder and audio player on a machine without sound devices: the program
// is pointed at a sound server that does not exist. Recording reports itself unavailable,
// and playing says that there is no audio output.
#include "support/private_sound_server.h"
#include "support/qt_test_main.h"
#include "support/wait_for.h"

#include "core/devices/audio_player.h"
#include "core/devices/recorder.h"
#include "core/platform/channel_error.h"
#include "core/platform/platform_channels.h"
#include "platform/qt_audio_player.h"
#include "platform/qt_recorder.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

class QtRecordingNoDeviceTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateSoundServer::startWithoutDevices(); }

private slots:
    void withoutDevicesRecordingIsUnavailableAndPlayingSaysWhy()
    {
        QVERIFY(QMediaDevices::audioInputs().isEmpty());
        QTemporaryDir folder;
        PlatformChannels channels;
        QtRecorder recorder(channels, folder.filePath(QStringLiteral("recorder")));
        QtAudioPlayer player(channels);
        QCOMPARE(waitFor(startRecording(channels)), RecordingStart::unavailable);
        QCOMPARE(waitFor(stopRecording(channels)), std::nullopt);
        waitFor(cancelRecording(channels));
        QVERIFY(!QDir(folder.filePath(QStringLiteral("recorder"))).exists()
                || QDir(folder.filePath(QStringLiteral("recorder"))).isEmpty());

        const QString clip = folder.filePath(QStringLiteral("clip.m4a"));
        QFile file(clip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("audio");
        file.close();
        try {
            waitFor(audioPlay(channels, clip));
            QFAIL("played without an audio output");
        } catch (const ChannelError &error) {
            QCOMPARE(error.message(), QStringLiteral("此设备没有可用的扬声器或耳机"));
        }
    }
};

LEDRA_QTEST_MAIN(QtRecordingNoDeviceTest)
#include "qt_recording_no_device_test.moc"
