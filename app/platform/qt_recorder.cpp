#include "platform/qt_recorder.h"

#include "core/platform/app_paths.h"
#include "core/platform/channel_error.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QPromise>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <optional>

namespace {

// A recorder that never starts or never finishes its file (a stalled sound server) must not
// leave the sheet waiting for ever.
// Now and then a capture never delivers sound (GStreamer on PulseAudio: on a busy machine
// the first capture of a process stays silent in about half the starts, a later one in about
// one in eight, however long it is given), while one that works delivers its first sound
// within a second even then. So a start waits a while for the first sound, then tries afresh
// a few times before it gives up.
constexpr int kFirstSoundTimeoutMs = 2000;
constexpr int kStartAttempts = 5;
constexpr int kStopTimeoutMs = 10000;
// Shorter recordings are not kept: the sheet says the recording was too short.
constexpr qint64 kShortestRecordingMs = 1000;

std::shared_ptr<QPromise<QVariant>> startedPromise()
{
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    return promise;
}

void answerOnce(std::shared_ptr<QPromise<QVariant>> &promise, const QVariant &answer)
{
    if (!promise)
        return;
    promise->addResult(answer);
    promise->finish();
    promise.reset();
}

// A capture that is let go of. Qt 6.4's recorder, deleted (or taken off its session) while it
// still records or finishes its file, stops and then waits in a nested event loop for the end of
// its stream, which a capture that hears nothing may never send: the window would stay in that
// loop for ever. So a capture goes only once its recorder has stopped; until then it is stopped
// and kept, and one that never stops is kept until the process ends.
class LetGoCapture : public QObject
{
public:
    static void release(QMediaRecorder *recorder, QMediaCaptureSession *session, QAudioInput *input)
    {
        if (!recorder)
            return;
        auto *capture = new LetGoCapture(recorder, session, input);
        if (recorder->recorderState() == QMediaRecorder::StoppedState) {
            // Called from the recorder's own signals: the objects go once they have returned.
            capture->deleteLater();
            return;
        }
        connect(recorder, &QMediaRecorder::recorderStateChanged, capture,
                [capture](QMediaRecorder::RecorderState state) {
                    if (state == QMediaRecorder::StoppedState)
                        capture->deleteLater();
                });
        recorder->stop();
    }

    ~LetGoCapture() override
    {
        delete m_recorder;
        delete m_session;
        delete m_input;
    }

private:
    LetGoCapture(QMediaRecorder *recorder, QMediaCaptureSession *session, QAudioInput *input)
        : m_recorder(recorder), m_session(session), m_input(input)
    {
    }

    QMediaRecorder *m_recorder;
    QMediaCaptureSession *m_session;
    QAudioInput *m_input;
};

// The format recordings are written in, or nothing when this machine cannot write one.
std::optional<QMediaFormat> recordingFormat()
{
    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    const QList<QMediaFormat::AudioCodec> codecs = format.supportedAudioCodecs(QMediaFormat::Encode);
    for (QMediaFormat::AudioCodec codec : {QMediaFormat::AudioCodec::AAC, QMediaFormat::AudioCodec::Opus}) {
        if (codecs.contains(codec)) {
            format.setAudioCodec(codec);
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace

QtRecorder::QtRecorder(PlatformChannels &channels, QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::starting) {
            m_discard = true;
            if (m_attempt < kStartAttempts) {
                tearDown();
                beginAttempt();
                return;
            }
            finishStart(QStringLiteral("unavailable"));
        } else if (m_phase == Phase::stopping) {
            m_discard = true;
            finishStop({});
        }
        tearDown();
    });
    channels.setPlatformHandler(ChannelNames::record, [self = QPointer<QtRecorder>(this)](const QString &method,
                                                                                          const QVariant &arguments) {
        if (!self)
            return failedFuture<QVariant>(std::make_exception_ptr(MissingChannelHandler(ChannelNames::record, method)));
        return self->handle(method, arguments);
    });
}

QtRecorder::~QtRecorder()
{
    // Closing the program while recording discards the recording.
    m_discard = true;
    answerOnce(m_startAnswer, QStringLiteral("unavailable"));
    answerOnce(m_stopAnswer, {});
    if (m_recorder)
        m_recorder->disconnect(this);
    LetGoCapture::release(m_recorder, m_session, m_input);
    discardFile();
}

QString QtRecorder::defaultFolder()
{
    return AppPaths::tempDir() + QStringLiteral("/recorder");
}

bool QtRecorder::canWriteRecordings()
{
    return recordingFormat().has_value();
}

QFuture<QVariant> QtRecorder::handle(const QString &method, const QVariant &arguments)
{
    Q_UNUSED(arguments);
    if (method == QLatin1String("start"))
        return start();
    if (method == QLatin1String("stop"))
        return stop();
    if (method == QLatin1String("cancel")) {
        cancel();
        return readyFuture(QVariant());
    }
    return failedFuture<QVariant>(std::make_exception_ptr(ChannelError(QStringLiteral("unknown_method"), method)));
}

QFuture<QVariant> QtRecorder::start()
{
    if (m_phase != Phase::idle)
        return readyFuture(QVariant(QStringLiteral("busy")));
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    const std::optional<QMediaFormat> format = recordingFormat();
    if (device.isNull() || !format || !QDir().mkpath(m_folder))
        return readyFuture(QVariant(QStringLiteral("unavailable")));

    m_attempt = 0;
    m_startAnswer = startedPromise();
    QFuture<QVariant> answer = m_startAnswer->future();
    beginAttempt();
    return answer;
}

void QtRecorder::beginAttempt()
{
    ++m_attempt;
    m_file = QDir(m_folder).filePath(QStringLiteral("rec-%1.m4a").arg(QUuid::createUuid().toString(QUuid::Id128)));
    m_discard = false;
    m_input = new QAudioInput(QMediaDevices::defaultAudioInput());
    m_session = new QMediaCaptureSession;
    m_recorder = new QMediaRecorder;
    m_session->setAudioInput(m_input);
    m_session->setRecorder(m_recorder);
    if (const std::optional<QMediaFormat> format = recordingFormat())
        m_recorder->setMediaFormat(*format);
    m_recorder->setQuality(QMediaRecorder::NormalQuality);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(m_file));
    connect(m_recorder, &QMediaRecorder::recorderStateChanged, this, &QtRecorder::onStateChanged);
    connect(m_recorder, &QMediaRecorder::errorOccurred, this, &QtRecorder::onError);
    // The recorder enters its recording state at once, while the sound server may take a
    // moment before the first sound arrives: the recording counts as started, and the
    // sheet's clock runs, from the first sound written.
    connect(m_recorder, &QMediaRecorder::durationChanged, this, [this](qint64 written) {
        if (m_phase != Phase::starting || written <= 0)
            return;
        m_deadline.stop();
        m_phase = Phase::recording;
        finishStart(QStringLiteral("started"));
    });

    m_phase = Phase::starting;
    m_deadline.start(kFirstSoundTimeoutMs);
    m_recorder->record();
}

QFuture<QVariant> QtRecorder::stop()
{
    if (m_phase == Phase::stopping)
        return readyFuture(QVariant());
    if (m_phase == Phase::starting) {
        cancel();
        return readyFuture(QVariant());
    }
    if (m_phase != Phase::recording)
        return readyFuture(QVariant());
    m_phase = Phase::stopping;
    m_stopAnswer = startedPromise();
    QFuture<QVariant> answer = m_stopAnswer->future();
    m_deadline.start(kStopTimeoutMs);
    m_recorder->stop();
    return answer;
}

void QtRecorder::cancel()
{
    switch (m_phase) {
    case Phase::idle:
        return;
    case Phase::starting:
        m_discard = true;
        finishStart(QStringLiteral("cancelled"));
        tearDown();
        return;
    case Phase::recording:
        // The file is removed once the recorder has let go of it.
        m_discard = true;
        m_phase = Phase::stopping;
        m_deadline.start(kStopTimeoutMs);
        m_recorder->stop();
        return;
    case Phase::stopping:
        m_discard = true;
        return;
    }
}

void QtRecorder::onStateChanged()
{
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState)
        return;
    m_deadline.stop();
    if (m_phase == Phase::starting) {
        m_discard = true;
        finishStart(QStringLiteral("unavailable"));
    } else if (m_phase == Phase::stopping) {
        finishStop(m_discard ? QVariant() : finishedRecording());
    } else {
        // The recorder stopped by itself (the input went away): nothing usable is left.
        m_discard = true;
    }
    tearDown();
}

void QtRecorder::onError()
{
    m_deadline.stop();
    m_discard = true;
    if (m_phase == Phase::starting)
        finishStart(QStringLiteral("unavailable"));
    else if (m_phase == Phase::stopping)
        finishStop({});
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        // The stop that follows finishes the tear-down.
        m_phase = Phase::stopping;
        m_deadline.start(kStopTimeoutMs);
        m_recorder->stop();
        return;
    }
    tearDown();
}

void QtRecorder::finishStart(const QVariant &answer)
{
    answerOnce(m_startAnswer, answer);
}

void QtRecorder::finishStop(const QVariant &answer)
{
    answerOnce(m_stopAnswer, answer);
}

QVariant QtRecorder::finishedRecording()
{
    const qint64 length = m_recorder->duration();
    const QUrl written = m_recorder->actualLocation();
    const QString path = written.isLocalFile() ? written.toLocalFile() : m_file;
    if (!path.isEmpty())
        m_file = path;
    const QFileInfo info(m_file);
    if (length < kShortestRecordingMs || !info.isFile() || info.size() == 0) {
        m_discard = true;
        return {};
    }
    const QVariant answer =
        QVariantMap{{QStringLiteral("path"), info.absoluteFilePath()}, {QStringLiteral("seconds"), length / 1000}};
    m_file.clear();
    return answer;
}

void QtRecorder::discardFile()
{
    if (!m_file.isEmpty() && m_discard)
        QFile::remove(m_file);
}

void QtRecorder::tearDown()
{
    discardFile();
    m_file.clear();
    m_discard = false;
    m_phase = Phase::idle;
    m_deadline.stop();
    if (m_recorder)
        m_recorder->disconnect(this);
    LetGoCapture::release(m_recorder, m_session, m_input);
    m_recorder = nullptr;
    m_session = nullptr;
    m_input = nullptr;
}
