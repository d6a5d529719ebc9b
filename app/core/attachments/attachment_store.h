#pragma once

#include "core/db/attachment_file.h"

#include "core/platform/clock.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The attachment store: every file that becomes an attachment row is copied into the
// "attachments" folder under the documents folder, and the row keeps the copy's path.
// The functions keep no state.

// The folder of the attachment copies (not created here).
QString attachmentsDir();

// Copies the bytes into the attachments folder (created when missing) under the name "a",
// the current time in whole milliseconds since the epoch, and the stored extension of name.
// A name already taken is never overwritten: the next free millisecond number is used
// instead. Gives the copy's full path; throws DeviceError when the copy cannot be written
// (no partial copy is left behind).
QString storeAttachmentBytes(const QByteArray &bytes, const QString &name, const Clock &clock = systemClock());

// The whole file's bytes; nothing when no file is at the path or it cannot be read.
std::optional<QByteArray> readAttachmentBytes(const QString &path);

// The address an image view reads the file from; nothing when no file is at the path.
std::optional<QUrl> attachmentImageProvider(const QString &path);
