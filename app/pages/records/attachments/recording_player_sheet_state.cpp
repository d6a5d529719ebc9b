#include "pages/records/attachments/recording_player_sheet_state.h"

#include "core/devices/audio_player.h"
#include "core/platform/channel_error.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The platform cannot play: nobody answers the audio channel, or the native side says it
// cannot.
bool isUnsupported(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MissingChannelHandler &) {
        return true;
    } catch (const ChannelError &e) {
        return e.code().compare(QLatin1String("unsupported"), Qt::CaseInsensitive) == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

RecordingPlayerSheetState::RecordingPlayerSheetState(QObject *parent) : ModuleAttachmentBase(parent) {}

RecordingPlayerSheetState::~RecordingPlayerSheetState()
{
    dispose();
}

void RecordingPlayerSheetState::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void RecordingPlayerSheetState::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit nameChanged();
}

QString RecordingPlayerSheetState::fmt(qint64 millis)
{
    const qint64 seconds = millis / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double RecordingPlayerSheetState::sliderFraction(qint64 position, qint64 duration)
{
    if (duration <= 0)
        return 0;
    return std::clamp(double(position) / double(duration), 0.0, 1.0);
}

qint64 RecordingPlayerSheetState::seekByTarget(qint64 position, int seconds, qint64 duration)
{
    return std::clamp<qint64>(position + qint64(seconds) * 1000, 0, std::max<qint64>(duration, 0));
}

qint64 RecordingPlayerSheetState::seekToTarget(double fraction, qint64 duration)
{
    return qint64(std::round(fraction * double(duration)));
}

void RecordingPlayerSheetState::start()
{
    if (m_started || !providers())
        return;
    m_started = true;
    ProviderContainer *container = providers();
    QPointer<RecordingPlayerSheetState> self(this);
    QPointer<ProviderContainer> containerRef(container);
    QFuture<qint64> played = audioPlay(container->devices().platformChannels(), m_path);
    // Followed on the container: playback that starts after the sheet went is stopped again.
    whenSettled(played, container, [self, containerRef, played]() mutable {
        if (!containerRef)
            return;
        if (!self || !self->m_shown) {
            if (played.isValid() && !played.isCanceled() && played.resultCount() > 0)
                audioStop(containerRef->devices().platformChannels()).onFailed([] {});
            return;
        }
        try {
            self->m_duration = played.result();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (isUnsupported(error))
                self->m_supported = false;
            else
                self->m_error = QStringLiteral("播放失败：") + failureText(error);
            emit self->changed();
            return;
        }
        self->m_playing = true;
        emit self->changed();
        self->m_positions = audioPositionStream(
            containerRef->devices().platformChannels(),
            [self](qint64 position) {
                if (!self || !self->m_shown)
                    return;
                self->m_position = position;
                emit self->changed();
            },
            // A garbled position is not worth stopping the controls for.
            [](const QString &) {},
            [self] {
                if (!self || !self->m_shown)
                    return;
                self->m_playing = false;
                self->m_position = 0;
                emit self->changed();
            });
    });
}

void RecordingPlayerSheetState::toggle()
{
    if (!providers() || !m_shown)
        return;
    PlatformChannels &channels = providers()->devices().platformChannels();
    const bool pausing = m_playing;
    QPointer<RecordingPlayerSheetState> self(this);
    onFutureResult(pausing ? audioPause(channels) : audioResume(channels), this, [self, pausing] {
        if (!self->m_shown)
            return;
        self->m_playing = !pausing;
        emit self->changed();
    });
}

void RecordingPlayerSheetState::seek(qint64 target)
{
    if (!providers() || !m_shown)
        return;
    QPointer<RecordingPlayerSheetState> self(this);
    onFutureResult(audioSeek(providers()->devices().platformChannels(), target), this, [self, target] {
        if (!self->m_shown)
            return;
        self->m_position = target;
        emit self->changed();
    });
}

void RecordingPlayerSheetState::seekBy(int seconds)
{
    seek(seekByTarget(m_position, seconds, m_duration));
}

void RecordingPlayerSheetState::seekTo(double fraction)
{
    seek(seekToTarget(fraction, m_duration));
}

void RecordingPlayerSheetState::dispose()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_positions.cancel();
    if (m_started && providers())
        audioStop(providers()->devices().platformChannels()).onFailed([] {});
}
