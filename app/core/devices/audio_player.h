#pragma once

#include "core/platform/platform_channels.h"

#include <QFuture>
#include <QString>

#include <functional>

// The application's side of the audio player: the native side plays files behind
// "ledra/audio" ("play" with {"path": text, "offset": 0} answered with the length in
// milliseconds; "pause", "resume", "stop" without arguments; "seek" with {"offset":
// milliseconds}) and sends the playback position in milliseconds on the event channel
// "ledra/audio/pos". Every failure reaches the caller: without a native handler each call
// fails with MissingChannelHandler, and the player sheet shows its error state.

// Starts playing the file from its beginning; gives its length in milliseconds: the integer
// part of the answer, 0 when the answer is nothing; any other answer fails.
QFuture<qint64> audioPlay(PlatformChannels &channels, const QString &path);
QFuture<void> audioPause(PlatformChannels &channels);
QFuture<void> audioResume(PlatformChannels &channels);
QFuture<void> audioStop(PlatformChannels &channels);
QFuture<void> audioSeek(PlatformChannels &channels, qint64 offsetMillis);

// Listens to the playback position: a number gives its integer part and nothing gives 0;
// any other value, and every error the native side sends, reaches onError with a
// ready-to-show message; onEnd when the native side ends the stream (playback finished).
// Each call is a listener of its own on the same channel.
[[nodiscard]] ChannelSubscription audioPositionStream(PlatformChannels &channels,
                                                      std::function<void(qint64 positionMillis)> onPosition,
                                                      std::function<void(const QString &message)> onError,
                                                      std::function<void()> onEnd = {});
