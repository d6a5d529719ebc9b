// The desktop's recorder on a sound server that stalls: the test starts a private PulseAudio,
// records, and stops the server in the middle of the recording (SIGSTOP), so that the capture
// hears nothing more and never reaches the end of its stream. The recording is ended without
// waiting for that end, and the window's event loop is never held in a loop of the recorder's.
#include "support/private_sound_server.h"
#include "support/qt_test_main.h"
#include "support/wait_for.h"

#include "core/devices/recorder.h"
#include "core/platform/platform_channels.h"
#include "platform/qt_recorder.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// Notes an event loop run inside the test's own turns, as soon as it waits for events: nothing
// here runs one but Qt's recorder when it is let go of before it has stopped, to wait for the
// end of its capture's stream, which a stalled capture may never send. It then lets the server
// go on, so that such a loop can return and the test fail instead of hanging.
class NestedLoopWatch : public QObject
{
public:
    NestedLoopWatch()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (QThread::currentThread()->loopLevel() > 0 && !held) {
                held = true;
                PrivateSoundServer::stall(false);
            }
        });
    }

    bool held = false;
};

// Lets the objects let go of with deleteLater() go now (the recorder's capture among them).
void deleteWhatWasLetGo()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class QtRecordingStallTest : public QObject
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

    void cleanup() { PrivateSoundServer::stall(false); }

    // The window closes (the recorder goes) while a recording runs, also on a stalled server:
    // the recording is dropped without waiting for the end of its capture.
    void aRecorderThatGoesWhileRecordingDoesNotWaitForItsCapture_data()
    {
        QTest::addColumn<bool>("stalled");
        QTest::newRow("running server") << false;
        QTest::newRow("stalled server") << true;
    }

    void aRecorderThatGoesWhileRecordingDoesNotWaitForItsCapture()
    {
        QFETCH(bool, stalled);
        QTemporaryDir folder;
        PlatformChannels channels;
        std::optional<QtRecorder> recorder;
        recorder.emplace(channels, folder.filePath(QStringLiteral("recorder")));
        QCOMPARE(waitFor(startRecording(channels)), RecordingStart::started);
        PrivateSoundServer::stall(stalled);
        NestedLoopWatch watch;
        recorder.reset();
        deleteWhatWasLetGo();
        QVERIFY2(!watch.held, "the recorder's capture held the event loop");
        QTRY_VERIFY(QDir(folder.filePath(QStringLiteral("recorder"))).isEmpty());
    }

    // The server stalls while a recording runs: the stop is answered (the recording is lost),
    // the capture goes without a loop that waits for it, also when the recorder goes, and once
    // the server goes on the recorder records again.
    void aRecordingWhoseServerStallsIsEndedWithoutWaitingForIt_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("stopped") << false;
        QTest::newRow("cancelled") << true;
    }

    void aRecordingWhoseServerStallsIsEndedWithoutWaitingForIt()
    {
        QFETCH(bool, cancelled);
        NestedLoopWatch watch;
        QTemporaryDir folder;
        PlatformChannels channels;
        {
            QtRecorder recorder(channels, folder.filePath(QStringLiteral("recorder")));
            QCOMPARE(waitFor(startRecording(channels)), RecordingStart::started);
            // The first sound has been written: the capture runs.
            PrivateSoundServer::stall(true);
            if (cancelled)
                waitFor(cancelRecording(channels));
            else
                QCOMPARE(waitFor(stopRecording(channels)), std::nullopt);
            deleteWhatWasLetGo();
            QVERIFY2(!watch.held, "the recorder's capture held the event loop");
        }
        deleteWhatWasLetGo();
        QVERIFY2(!watch.held, "the recorder's capture held the event loop");
        QTRY_VERIFY(QDir(folder.filePath(QStringLiteral("recorder"))).isEmpty());

        PrivateSoundServer::stall(false);
        QtRecorder recorder(channels, folder.filePath(QStringLiteral("recorder")));
        QCOMPARE(waitFor(startRecording(channels)), RecordingStart::started);
        waitFor(cancelRecording(channels));
    }
};

LEDRA_QTEST_MAIN(QtRecordingStallTest)
#include "qt_recording_stall_test.moc"
