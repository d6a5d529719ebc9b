// The camera, the recorder and the audio player come from a module that the application
// library loads on their first use: the start maps no Qt Multimedia, the first call on a
// channel is answered by the real recorder or player, and without the module each feature
// says it is unavailable. The sound server has no devices, so the real answers are known.
#include "support/private_sound_server.h"
#include "support/qt_test_main.h"
#include "support/wait_for.h"

#include "core/devices/audio_player.h"
#include "core/devices/recorder.h"
#include "core/platform/channel_error.h"
#include "core/platform/device_error.h"
#include "core/platform/platform_channels.h"
#include "platform/media_module.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether a file whose name contains `name` is mapped into this process.
bool mapped(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// The message the player's "play" fails with, or "<played>".
QString playFailure(PlatformChannels &channels, const QString &file)
{
    try {
        waitFor(audioPlay(channels, file));
        return QStringLiteral("<played>");
    } catch (const DeviceError &error) {
        return error.message();
    }
}

// How a call on the channel ends: "answered", "missing" (nobody answers the channel) or the
// code of the error the native side answered with.
QString callOutcome(PlatformChannels &channels, const QString &channel, const QString &method)
{
    try {
        waitFor(channels.invokePlatform(channel, method));
        return QStringLiteral("answered");
    } catch (const MissingChannelHandler &) {
        return QStringLiteral("missing");
    } catch (const ChannelError &error) {
        return error.code();
    }
}

}  // namespace

class MediaModuleTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateSoundServer::startWithoutDevices(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_clip = m_folder.filePath(QStringLiteral("clip.m4a"));
        QFile file(m_clip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("audio");
    }

    // Runs first: the module is not loaded yet.
    void withoutTheModuleEachFeatureSaysItIsUnavailable()
    {
        QVERIFY(!MediaModule::loaded());
        MediaModule::usePath(m_folder.filePath(QStringLiteral("libapp_media.so")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The camera and the recorder are unavailable: ")));
        PlatformChannels channels;
        QObject owner;
        MediaModule::serveRecorderAndPlayer(channels, &owner);
        QCOMPARE(playFailure(channels, m_clip), MissingChannelHandler(ChannelNames::audio, {}).message());
        QCOMPARE(callOutcome(channels, ChannelNames::record, QStringLiteral("start")), QStringLiteral("missing"));
        QCOMPARE(waitFor(startRecording(channels)), RecordingStart::unavailable);
        QVERIFY(!MediaModule::cameraPresent());
        try {
            waitFor(MediaModule::camera()->takePhoto(CameraRequest{}));
            QFAIL("a photo without the module");
        } catch (const DeviceError &error) {
            QCOMPARE(error.message(), QStringLiteral("相机无法使用：程序的多媒体组件缺失，请重新安装"));
        }
        QVERIFY(!MediaModule::loaded());
        QVERIFY(!mapped(QStringLiteral("libQt6Multimedia")));
        MediaModule::usePath(QString());
    }

    void theRecorderAndThePlayerLoadTheModuleOnTheirFirstCall()
    {
        PlatformChannels channels;
        QObject owner;
        MediaModule::serveRecorderAndPlayer(channels, &owner);
        const auto camera = MediaModule::camera();
        QVERIFY(!MediaModule::loaded());
        QVERIFY(!mapped(QStringLiteral("libQt6Multimedia")));

        // The player itself answers: it finds no audio output.
        QCOMPARE(playFailure(channels, m_clip), QStringLiteral("此设备没有可用的扬声器或耳机"));
        QVERIFY(MediaModule::loaded());
        QVERIFY(mapped(QStringLiteral("libapp_media.so")));
        QVERIFY(mapped(QStringLiteral("libQt6Multimedia")));
        QCOMPARE(owner.children().size(), 1);
        // The player took the channel over; the recorder is made on its own first call.
        QCOMPARE(playFailure(channels, m_clip), QStringLiteral("此设备没有可用的扬声器或耳机"));
        QCOMPARE(owner.children().size(), 1);
        QCOMPARE(waitFor(startRecording(channels)), RecordingStart::unavailable);
        QCOMPARE(owner.children().size(), 2);
        // The recorder took its channel over: it answers a method it does not know itself.
        QCOMPARE(callOutcome(channels, ChannelNames::record, QStringLiteral("rewind")),
                 QStringLiteral("unknown_method"));
        QCOMPARE(owner.children().size(), 2);

        // The photo comes from the module's camera, which says so when there is none.
        if (MediaModule::cameraPresent())
            QSKIP("this machine has a camera");
        try {
            waitFor(camera->takePhoto(CameraRequest{}));
            QFAIL("a photo without a camera");
        } catch (const DeviceError &error) {
            QCOMPARE(error.message(), QStringLiteral("此设备没有可用的相机"));
        }
    }

    void aChannelWhoseOwnerHasGoneIsUnanswered()
    {
        // Loaded by the test before: the owner, not the module, is what is missing here.
        QVERIFY(MediaModule::loaded());
        PlatformChannels channels;
        auto owner = std::make_unique<QObject>();
        MediaModule::serveRecorderAndPlayer(channels, owner.get());
        owner.reset();
        QCOMPARE(playFailure(channels, m_clip), MissingChannelHandler(ChannelNames::audio, {}).message());
        QCOMPARE(callOutcome(channels, ChannelNames::record, QStringLiteral("start")), QStringLiteral("missing"));
    }

private:
    QTemporaryDir m_folder;
    QString m_clip;
};

LEDRA_QTEST_MAIN(MediaModuleTest)
#include "media_module_test.moc"
