#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class PlatformChannels;

// The application's side of "ledra/record": the native side records from the microphone
// into a file. The application calls "start" (answered "started", or "permission" when the
// microphone permission is missing), "stop" (answered {"path": text, "seconds": number}, or
// nothing when no usable recording resulted) and "cancel". The recorder never fails towards
// its caller: without a native handler it is simply unavailable.

enum class RecordingStart { started, permissionDenied, unavailable };

struct RecordingStopResult
{
    QString path;  // where the native side left the finished recording
    qint64 seconds = 0;

    friend bool operator==(const RecordingStopResult &, const RecordingStopResult &) = default;
};

// "started" gives started, "permission" permissionDenied; any other answer, a missing
// handler and every failure give unavailable.
QFuture<RecordingStart> startRecording(PlatformChannels &channels);
// A map whose "path" is a non-empty text gives the result, with the integer part of
// "seconds" when that is a number, else 0; anything else, and every failure, gives nothing.
QFuture<std::optional<RecordingStopResult>> stopRecording(PlatformChannels &channels);
// Asks the native side to discard the current recording; ignores the answer and failures.
QFuture<void> cancelRecording(PlatformChannels &channels);
