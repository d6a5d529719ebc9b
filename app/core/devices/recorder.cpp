/*
 * Each call sends one method name over the record channel and turns the reply into a plain value
 * in a continuation. The closing onFailed covers the call and the continuation alike and gives
 * what an unrecognised answer gives, so callers need no failure handling of their own. No state is
 * kept between calls: keeping start before stop or cancel is up to the caller.
 */
#include "core/devices/recorder.h"

#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"

#include <QVariantMap>

QFuture<RecordingStart> startRecording(PlatformChannels &channels)
{
    return channels.invokePlatform(ChannelNames::record, QStringLiteral("start"))
        .then([](const QVariant &answer) {
            if (ChannelValues::isText(answer)) {
                if (answer.toString() == QLatin1String("started"))
                    return RecordingStart::started;
                if (answer.toString() == QLatin1String("permission"))
                    return RecordingStart::permissionDenied;
            }
            return RecordingStart::unavailable;
        })
        .onFailed([] { return RecordingStart::unavailable; });
}

QFuture<std::optional<RecordingStopResult>> stopRecording(PlatformChannels &channels)
{
    return channels.invokePlatform(ChannelNames::record, QStringLiteral("stop"))
        .then([](const QVariant &answer) -> std::optional<RecordingStopResult> {
            if (!ChannelValues::isMap(answer))
                return std::nullopt;
            const QVariantMap map = answer.toMap();
            const QVariant path = map.value(QStringLiteral("path"));
            if (!ChannelValues::isNonEmptyText(path))
                return std::nullopt;
            // The length is optional where the path is not: an answer with a path but no "seconds"
            // still gives a result, with 0 seconds, rather than losing the recording.
            const auto seconds = ChannelValues::integerPart(map.value(QStringLiteral("seconds")));
            return RecordingStopResult{path.toString(), seconds.value_or(0)};
        })
        .onFailed([] { return std::optional<RecordingStopResult>(); });
}

QFuture<void> cancelRecording(PlatformChannels &channels)
{
    return channels.invokePlatform(ChannelNames::record, QStringLiteral("cancel"))
        .then([](const QVariant &) {})
        .onFailed([] {});
}
