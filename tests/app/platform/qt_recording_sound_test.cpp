// The desktop's recorder and audio player on a real sound server: the test starts a private
// PulseAudio with a silent microphone and a speaker that discards what it plays, records
// through "ledra/record", and plays the file back through "ledra/audio" with its positions
// on "ledra/audio/pos".
#include "support/private_sound_server.h"
#include "support/qt_test_main.h"
#include "support/wait_for.h"

#include "core/devices/audio_player.h"
#include "core/devices/recorder.h"
#include "core/platform/channel_error.h"
#include "core/platform/platform_channels.h"
#include "platform/qt_audio_player.h"
#include "platform/qt_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// A recorder and a player on channels of their own, recording into a temporary folder.
struct SoundChannels
{
    SoundChannels() : recorder(channels, folder.filePath(QStringLiteral("recorder"))), player(channels) {}

    QStringList leftInFolder() const
    {
        return QDir(folder.filePath(QStringLiteral("recorder"))).entryList(QDir::Files);
    }

    QTemporaryDir folder;
    PlatformChannels channels;
    QtRecorder recorder;
    QtAudioPlayer player;
};

// What the position stream delivered.
struct HeardPositions
{
    QList<qint64> positions;
    QStringList errors;
    bool ended = false;
};

ChannelSubscription listenToPositions(PlatformChannels &channels, HeardPositions &heard)
{
    return audioPositionStream(
        channels, [&heard](qint64 position) { heard.positions.append(position); },
        [&heard](const QString &message) { heard.errors.append(message); }, [&heard] { heard.ended = true; });
}

// The message a failed call carries.
template<class T>
QString soundFailureOf(QFuture<T> future)
{
    try {
        waitFor(future);
    } catch (const DeviceError &error) {
        return error.message();
    }
    return QString();
}

// Records for a little over the given time; the recording's stop answer.
std::optional<RecordingStopResult> recordFor(PlatformChannels &channels, int millis)
{
    if (waitFor(startRecording(channels)) != RecordingStart::started)
        return std::nullopt;
    // A recording of that length: the sound server records in real time.
    QTest::qWait(millis);
    return waitFor(stopRecording(channels));
}

}  // namespace

class QtRecordingSoundTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateSoundServer::start(); }

private slots:
    void initTestCase()
    {
        if (!PrivateSoundServer::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateSoundServer::skipReason()));
        QVERIFY2(QtRecorder::canWriteRecordings(),
                 "GStreamer cannot write MPEG-4 audio (scripts/install adds its plugins)");
    }

    void aRecordingIsWrittenAndPlaysBackToItsEnd()
    {
        SoundChannels sound;
        const std::optional<RecordingStopResult> recording = recordFor(sound.channels, 2200);
        QVERIFY(recording.has_value());
        const QFileInfo file(recording->path);
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(recording->path));
        QCOMPARE(file.absolutePath(), QDir(sound.folder.filePath(QStringLiteral("recorder"))).absolutePath());
        QCOMPARE(file.suffix(), QStringLiteral("m4a"));
        QVERIFY2(recording->seconds >= 2 && recording->seconds <= 10, qPrintable(QString::number(recording->seconds)));

        const qint64 length = waitFor(audioPlay(sound.channels, recording->path));
        // The length the player reads from the file agrees with the recorder's whole seconds.
        QVERIFY2(length >= recording->seconds * 1000 && length < (recording->seconds + 1) * 1000,
                 qPrintable(QString::number(length)));
        HeardPositions heard;
        ChannelSubscription subscription = listenToPositions(sound.channels, heard);
        QVERIFY(spinUntil([&] { return heard.ended; }, 20'000));
        QVERIFY2(heard.errors.isEmpty(), qPrintable(heard.errors.join(QLatin1Char('\n'))));
        QVERIFY2(heard.positions.size() >= 3, qPrintable(QString::number(heard.positions.size())));
        QVERIFY(std::is_sorted(heard.positions.cbegin(), heard.positions.cend()));
        QVERIFY2(heard.positions.first() < length / 2, qPrintable(QString::number(heard.positions.first())));
        QVERIFY2(heard.positions.last() >= length, qPrintable(QString::number(heard.positions.last())));
        QVERIFY(!subscription.active());
    }

    void aSeekNearTheEndFinishesThePlaybackFromThere()
    {
        SoundChannels sound;
        const std::optional<RecordingStopResult> recording = recordFor(sound.channels, 1300);
        QVERIFY(recording.has_value());
        const qint64 length = waitFor(audioPlay(sound.channels, recording->path));
        QVERIFY(length >= 1000);
        waitFor(audioPause(sound.channels));
        HeardPositions heard;
        ChannelSubscription subscription = listenToPositions(sound.channels, heard);
        const qint64 target = length - 300;
        waitFor(audioSeek(sound.channels, target));
        // Positions heard so far were sent before the seek; from now on playback goes on from
        // the target to the end.
        const qsizetype afterSeek = heard.positions.size();
        waitFor(audioResume(sound.channels));
        QVERIFY(spinUntil([&] { return heard.ended; }, 20'000));
        const QList<qint64> played = heard.positions.mid(afterSeek);
        QVERIFY(!played.isEmpty());
        QVERIFY2(std::all_of(played.cbegin(), played.cend(), [&](qint64 at) { return at >= target - 150; }),
                 qPrintable(QString::number(played.first())));
        QVERIFY(heard.positions.last() >= length);
    }

    // A recording under a second is too short to keep, and a cancelled one leaves no file;
    // the recorder takes the next recording afterwards.
    void shortAndCancelledRecordingsLeaveNoFile()
    {
        SoundChannels sound;
        QCOMPARE(waitFor(startRecording(sound.channels)), RecordingStart::started);
        QCOMPARE(waitFor(stopRecording(sound.channels)), std::nullopt);
        QVERIFY(sound.leftInFolder().isEmpty());

        QCOMPARE(waitFor(startRecording(sound.channels)), RecordingStart::started);
        // A second start while recording does not disturb the first.
        QCOMPARE(waitFor(startRecording(sound.channels)), RecordingStart::unavailable);
        // The first recording goes on for a while (the sound server records in real time).
        QTest::qWait(300);
        waitFor(cancelRecording(sound.channels));
        QTRY_VERIFY(sound.leftInFolder().isEmpty());
        QCOMPARE(waitFor(stopRecording(sound.channels)), std::nullopt);

        const std::optional<RecordingStopResult> recording = recordFor(sound.channels, 1200);
        QVERIFY(recording.has_value());
        QCOMPARE(sound.leftInFolder(), QStringList{QFileInfo(recording->path).fileName()});
    }

    void playingWhatIsNotARecordingFailsWithAMessage()
    {
        SoundChannels sound;
        QCOMPARE(soundFailureOf(audioPlay(sound.channels, sound.folder.filePath(QStringLiteral("gone.m4a")))),
                 QStringLiteral("录音文件不存在或无法读取"));
        const QString text = sound.folder.filePath(QStringLiteral("note.m4a"));
        {
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        QCOMPARE(soundFailureOf(audioPlay(sound.channels, text)), QStringLiteral("无法播放这个录音文件"));
        // Nothing plays: pausing, seeking and stopping are harmless.
        waitFor(audioPause(sound.channels));
        waitFor(audioSeek(sound.channels, 500));
        waitFor(audioStop(sound.channels));
    }

    // Once the recorder and the player are gone, the channels answer as if there were no
    // native side.
    void theChannelsOutliveTheirNativeSide()
    {
        PlatformChannels channels;
        {
            QtRecorder recorder(channels, QDir::tempPath() + QStringLiteral("/unused"));
            QtAudioPlayer player(channels);
        }
        QCOMPARE(waitFor(startRecording(channels)), RecordingStart::unavailable);
        QVERIFY_THROWS_EXCEPTION(MissingChannelHandler, waitFor(audioPlay(channels, QStringLiteral("/x.m4a"))));
    }
};

LEDRA_QTEST_MAIN(QtRecordingSoundTest)
#include "qt_recording_sound_test.moc"
