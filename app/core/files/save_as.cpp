/*
 * Chains the write to the dialog's future; the continuation holds its own copy of the bytes, since
 * it may run after the caller's reference is gone.
 */
#include "core/files/save_as.h"

#include "core/files/file_io.h"

QFuture<std::optional<QString>> saveBytesAs(FileSaveDialog &dialog, const QString &title, const QString &suggestedName,
                                            const QByteArray &bytes)
{
    return dialog.chooseSavePath(title, suggestedName)
        .then([bytes](std::optional<QString> path) -> std::optional<QString> {
            if (!path || path->isEmpty())
                return std::nullopt;
            writeFileReplacing(*path, bytes);
            return path;
        });
}
