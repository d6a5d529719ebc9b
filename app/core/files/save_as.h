#pragma once

#include "core/platform/file_save_dialog.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

// Asks the save dialog where the bytes should go and writes them there atomically
// (writeFileReplacing), replacing any file at that path. Gives the path once written, or
// nothing when the user cancelled (no path or an empty one); a failed write fails the future
// with a DeviceError and leaves an existing file as it was.
QFuture<std::optional<QString>> saveBytesAs(FileSaveDialog &dialog, const QString &title, const QString &suggestedName,
                                            const QByteArray &bytes);
