/*
 * Plays one local audio file at a time and answers each channel call with a future. A "play" call
 * leaves its promise in m_playAnswer until the player's signals reveal the length, or until an
 * error, the deadline, a stop or the destructor fails it. Once that promise has been taken out,
 * position changes go out as events instead. m_active gates the player's signals as well as pause,
 * resume and seek, so whatever the player reports while it is being shut down is ignored.
 */
#include "platform/qt_audio_player.h"

#include "core/platform/channel_error.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QPromise>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace {

// A file that never finishes loading (a stalled sound server) must not leave the sheet
// waiting for ever.
constexpr int kLoadTimeoutMs = 10000;

QFuture<QVariant> failedAnswer(const QString &code, const QString &message)
{
    return failedFuture<QVariant>(std::make_exception_ptr(ChannelError(code, message)));
}

}  // namespace

QtAudioPlayer::QtAudioPlayer(PlatformChannels &channels, QObject *parent) : QObject(parent), m_channels(channels)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // Must come before stop(), which fails a pending answer with "stopped". This call empties
        // m_playAnswer first, so the caller sees "timeout" and the second attempt does nothing.
        failPlay(QStringLiteral("timeout"), QStringLiteral("播放器没有响应，请重试"));
        stop();
    });
    // The handler can outlive the player, so it holds a QPointer and answers as a missing handler
    // once the object is gone.
    channels.setPlatformHandler(ChannelNames::audio, [self = QPointer<QtAudioPlayer>(this)](const QString &method,
                                                                                            const QVariant &arguments) {
        if (!self)
            return failedFuture<QVariant>(std::make_exception_ptr(MissingChannelHandler(ChannelNames::audio, method)));
        return self->handle(method, arguments);
    });
}

QtAudioPlayer::~QtAudioPlayer()
{
    m_active = false;
    // Cut off first, so that nothing the player emits while it is deleted reaches this
    // half-destroyed object.
    if (m_player)
        m_player->disconnect(this);
    if (m_playAnswer) {
        m_playAnswer->setException(
            std::make_exception_ptr(ChannelError(QStringLiteral("closed"), QStringLiteral("播放已停止"))));
        m_playAnswer->finish();
    }
    // The player goes before the output it was given to play through.
    delete m_player;
    delete m_output;
}

QFuture<QVariant> QtAudioPlayer::handle(const QString &method, const QVariant &arguments)
{
    if (method == QLatin1String("play"))
        return play(arguments);
    if (method == QLatin1String("seek"))
        return seek(arguments);
    if (method == QLatin1String("stop")) {
        stop();
        return readyFuture(QVariant());
    }
    if (method == QLatin1String("pause")) {
        if (m_player && m_active)
            m_player->pause();
        return readyFuture(QVariant());
    }
    if (method == QLatin1String("resume")) {
        // m_active stays true after the end of the file, so "resume" still reaches the player
        // then; after "stop" it does nothing and still succeeds.
        if (m_player && m_active)
            m_player->play();
        return readyFuture(QVariant());
    }
    return failedAnswer(QStringLiteral("unknown_method"), method);
}

QFuture<QVariant> QtAudioPlayer::play(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    const QVariant path = map.value(QStringLiteral("path"));
    if (!ChannelValues::isMap(arguments) || !ChannelValues::isNonEmptyText(path))
        return failedAnswer(QStringLiteral("bad_arguments"), QStringLiteral("没有要播放的文件"));
    const QFileInfo file(path.toString());
    if (!file.isFile() || !file.isReadable())
        return failedAnswer(QStringLiteral("not_found"), QStringLiteral("录音文件不存在或无法读取"));
    if (QMediaDevices::audioOutputs().isEmpty())
        return failedAnswer(QStringLiteral("no_output"), QStringLiteral("此设备没有可用的扬声器或耳机"));

    // The checks above run first, so a bad path or a missing output leaves the current playback
    // alone. From here on the old file is given up, and a "play" still waiting for its length
    // fails with "stopped".
    stop();
    ensurePlayer();
    if (!m_player->isAvailable())
        return failedAnswer(QStringLiteral("unsupported"), QStringLiteral("当前平台不支持录音播放"));
    m_length = 0;
    m_lastPosition = 0;
    // A missing offset counts as 0, and so does a negative one: -500 starts at the beginning.
    m_startOffset = std::max<qint64>(0, ChannelValues::integerPart(map.value(QStringLiteral("offset"))).value_or(0));
    // Chosen anew for each file, so a default output that changed since the last "play" is picked
    // up.
    m_output->setDevice(QMediaDevices::defaultAudioOutput());
    m_playAnswer = std::make_shared<QPromise<QVariant>>();
    m_playAnswer->start();
    // Taken before the source is set, because the player may report an error from within the calls
    // below; m_playAnswer would then already be empty, while this future still carries the
    // failure.
    QFuture<QVariant> answer = m_playAnswer->future();
    m_active = true;
    m_deadline.start(kLoadTimeoutMs);
    m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    m_player->play();
    return answer;
}

QFuture<QVariant> QtAudioPlayer::seek(const QVariant &arguments)
{
    const std::optional<qint64> offset = ChannelValues::integerPart(arguments.toMap().value(QStringLiteral("offset")));
    if (!ChannelValues::isMap(arguments) || !offset)
        return failedAnswer(QStringLiteral("bad_arguments"), QStringLiteral("跳转位置无效"));
    // A negative offset is raised to 0. With nothing active the call changes nothing and still
    // succeeds.
    if (m_player && m_active)
        m_player->setPosition(std::max<qint64>(0, *offset));
    return readyFuture(QVariant());
}

void QtAudioPlayer::stop()
{
    failPlay(QStringLiteral("stopped"), QStringLiteral("播放已停止"));
    // Cleared before the player is touched: stopping and unloading can emit position and status
    // changes, which must not go out as events. No end of stream is sent from here either.
    m_active = false;
    m_deadline.stop();
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
}

void QtAudioPlayer::ensurePlayer()
{
    // The player is built on the first "play" and kept, so the signals below are connected once
    // and no event goes out twice.
    if (m_player)
        return;
    m_output = new QAudioOutput;
    m_player = new QMediaPlayer;
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::onStatusChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 length) {
        if (length > 0 && m_playAnswer)
            answerPlay();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, &QtAudioPlayer::onError);
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // Positions are dropped while "play" is still waiting for its answer.
        if (!m_active || m_playAnswer)
            return;
        m_lastPosition = position;
        m_channels.sendEvent(ChannelNames::audioPosition, position);
    });
}

void QtAudioPlayer::onStatusChanged()
{
    if (!m_active)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        // A file can be loaded before its length is known. With a duration of 0 the answer waits
        // for durationChanged or the deadline.
        if (m_playAnswer && m_player->duration() > 0)
            answerPlay();
        return;
    case QMediaPlayer::EndOfMedia:
        // A file that ends before its length was known is answered here, or "play" would hang
        // until the deadline. With a length of 5000 and a last position of 4960, the event below
        // sends 5000.
        if (m_playAnswer)
            answerPlay();
        // The last position is the end of the file, never short of the length "play" gave.
        m_channels.sendEvent(ChannelNames::audioPosition, std::max({m_length, m_player->duration(), m_lastPosition}));
        m_channels.sendEventEnd(ChannelNames::audioPosition);
        return;
    case QMediaPlayer::InvalidMedia:
        onError();
        return;
    default:
        return;
    }
}

void QtAudioPlayer::onError()
{
    // One bad file may be reported both as an error and as InvalidMedia; the first report ends in
    // stop(), which makes the second return here.
    if (!m_active)
        return;
    const QString message = QStringLiteral("无法播放这个录音文件");
    // A failure reaches the caller through one route: the future while "play" is pending, the
    // position stream afterwards.
    if (m_playAnswer) {
        failPlay(QStringLiteral("play_failed"), message);
    } else {
        m_channels.sendEventError(ChannelNames::audioPosition, ChannelError(QStringLiteral("play_failed"), message));
        m_channels.sendEventEnd(ChannelNames::audioPosition);
    }
    stop();
}

// Callers check m_playAnswer first, since it is used here without a test.
void QtAudioPlayer::answerPlay()
{
    m_deadline.stop();
    // Moved out before the seek and the result, so signals or continuations they trigger find
    // nothing pending and cannot answer twice.
    auto answer = std::move(m_playAnswer);
    if (m_startOffset > 0)
        m_player->setPosition(m_startOffset);
    m_length = m_player->duration();
    answer->addResult(QVariant(m_length));
    answer->finish();
}

void QtAudioPlayer::failPlay(const QString &code, const QString &message)
{
    // Having nothing pending is normal, which lets stop() call this every time.
    if (!m_playAnswer)
        return;
    m_deadline.stop();
    auto answer = std::move(m_playAnswer);
    answer->setException(std::make_exception_ptr(ChannelError(code, message)));
    answer->finish();
}
