/*
 * Passes finished document bytes to saveBytesAs, which takes the dialog title before the suggested
 * name; both are strings, so the compiler would not notice a swap.
 */
#include "core/reports/docx_save.h"

#include "core/files/save_as.h"

QFuture<std::optional<QString>> saveDocxBytes(FileSaveDialog &dialog, const QByteArray &bytes,
                                              const QString &suggestedName, const QString &dialogTitle)
{
    return saveBytesAs(dialog, dialogTitle, suggestedName, bytes);
}
