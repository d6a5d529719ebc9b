#pragma once

#include "core/attachments/attachment_draft.h"
#include "core/platform/clock.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>

// Voice recordings kept on the device: their folder, names, duration labels, and the
// attachments row of a new recording. Recordings are never uploaded.

// "recordings" under the documents folder (not created here).
QString recordingsDir();

// Moves a finished recording into the recordings folder (created when missing) as "r" +
// the clock's milliseconds + the stored extension of the display name (".m4a" when it has
// none), never over an existing file, and gives the stored path. The source is deleted only
// after the copy is complete, and a failure to delete it is ignored. Fails with a
// DeviceError when there is no file at the source path or it cannot be read or written.
// Runs on a worker thread; the clock must outlive the future.
QFuture<QString> storeRecordingFile(const QString &sourcePath, const QString &displayName,
                                    const Clock &clock = systemClock());

// "录音_" + month + day + "_" + hour + minute + second + ".m4a", two digits each.
QString recordingDisplayName(const QDateTime &stoppedAt);

// Under a minute: seconds + "″"; else minutes + "′" + two-digit seconds + "″" (61 gives 1′01″).
QString recordingDurationLabel(qint64 seconds);

// The lower-cased text after the last dot of the last "/" component, when that dot is
// neither its first nor its last character; else empty.
QString recordingExtOf(const QString &nameOrPath);

// The extension is one of m4a, aac, mp3, wav, amr, ogg, flac, 3gp, opus.
bool isRecordingName(const QString &nameOrPath);

// The row of a new recording: its display name and stored path, not an image, linked to the
// meeting record when there is one; no task. Without a record it is a cabinet file.
AttachmentDraft buildRecordingCompanion(const QString &displayName, std::optional<qint64> moduleItemId,
                                        const QString &storedPath);
