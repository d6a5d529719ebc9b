#pragma once

#include "platform/media_module_entry.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <memory>

class PlatformChannels;
class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;
template<class T>
class QPromise;

// The desktop's recorder behind "ledra/record", through Qt Multimedia: records the system's
// default audio input into an MPEG-4 audio file (".m4a": AAC where the installed encoders
// have it, else Opus) in a folder of its own, where the application takes the finished file
// from. The desktop asks for no microphone permission: "start" answers "started" once the
// recorder runs, and "unavailable" when there is no audio input, no usable encoder or the
// recorder fails to start. "stop" answers {"path", "seconds"} with the whole seconds of the
// recording, or nothing for a recording shorter than a second or one that failed; "cancel"
// discards the current recording and its file.
class LEDRA_MEDIA_EXPORT QtRecorder : public QObject
{
public:
    // Answers "ledra/record" on channels from now on; the recordings go into folder, which
    // is created when missing. The channels may be destroyed before the recorder; after the
    // recorder is gone they answer as if there were no native side.
    QtRecorder(PlatformChannels &channels, QString folder, QObject *parent = nullptr);
    ~QtRecorder() override;

    // "recorder" under the application's temporary folder.
    static QString defaultFolder();
    // Whether this machine's encoders can write recordings (MPEG-4 audio with AAC or Opus).
    static bool canWriteRecordings();

    QFuture<QVariant> handle(const QString &method, const QVariant &arguments);

private:
    enum class Phase { idle, starting, recording, stopping };

    QFuture<QVariant> start();
    // Makes a fresh capture and starts it.
    void beginAttempt();
    QFuture<QVariant> stop();
    void cancel();
    void onStateChanged();
    void onError();
    void finishStart(const QVariant &answer);
    void finishStop(const QVariant &answer);
    QVariant finishedRecording();
    void discardFile();
    void tearDown();

    QString m_folder;
    Phase m_phase = Phase::idle;
    bool m_discard = false;
    int m_attempt = 0;
    QString m_file;
    QMediaCaptureSession *m_session = nullptr;
    QAudioInput *m_input = nullptr;
    QMediaRecorder *m_recorder = nullptr;
    std::shared_ptr<QPromise<QVariant>> m_startAnswer;
    std::shared_ptr<QPromise<QVariant>> m_stopAnswer;
    QTimer m_deadline;
};
