#include "core/devices/audio_player.h"

#include "core/platform/channel_values.h"
#include "core/platform/device_error.h"

#include <QVariantMap>

namespace {

QFuture<void> callWithoutAnswer(PlatformChannels &channels, const QString &method, const QVariant &arguments = {})
{
    return channels.invokePlatform(ChannelNames::audio, method, arguments).then([](const QVariant &) {});
}

}  // namespace

QFuture<qint64> audioPlay(PlatformChannels &channels, const QString &path)
{
    const QVariantMap arguments{{QStringLiteral("path"), path}, {QStringLiteral("offset"), 0}};
    return channels.invokePlatform(ChannelNames::audio, QStringLiteral("play"), arguments)
        .then([](const QVariant &answer) -> qint64 {
            if (!answer.isValid())
                return 0;
            if (const auto length = ChannelValues::integerPart(answer))
                return *length;
            throw DeviceError(QStringLiteral("播放器返回的时长无法识别"));
        });
}

QFuture<void> audioPause(PlatformChannels &channels)
{
    return callWithoutAnswer(channels, QStringLiteral("pause"));
}

QFuture<void> audioResume(PlatformChannels &channels)
{
    return callWithoutAnswer(channels, QStringLiteral("resume"));
}

QFuture<void> audioStop(PlatformChannels &channels)
{
    return callWithoutAnswer(channels, QStringLiteral("stop"));
}

QFuture<void> audioSeek(PlatformChannels &channels, qint64 offsetMillis)
{
    return callWithoutAnswer(channels, QStringLiteral("seek"), QVariantMap{{QStringLiteral("offset"), offsetMillis}});
}

ChannelSubscription audioPositionStream(PlatformChannels &channels, std::function<void(qint64)> onPosition,
                                        std::function<void(const QString &)> onError, std::function<void()> onEnd)
{
    return channels.listen(
        ChannelNames::audioPosition,
        [onPosition, onError](const QVariant &event) {
            if (!event.isValid()) {
                onPosition(0);
                return;
            }
            if (const auto position = ChannelValues::integerPart(event)) {
                onPosition(*position);
                return;
            }
            onError(QStringLiteral("播放进度无法识别"));
        },
        [onError](const ChannelError &error) { onError(error.message()); }, std::move(onEnd));
}
