#pragma once

#include "core/platform/file_save_dialog.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

// Saves an exported Word document where the user chooses: the saved path, or nothing when
// the dialog was cancelled. The file is always written, atomically, even over an existing
// file of the same size. A failed write fails the future with a ready-to-show DeviceError.
QFuture<std::optional<QString>> saveDocxBytes(FileSaveDialog &dialog, const QByteArray &bytes,
                                              const QString &suggestedName,
                                              const QString &dialogTitle = QStringLiteral("导出周报 Word"));
