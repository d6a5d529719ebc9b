#pragma once

#include "app_export.h"
#include "core/platform/file_open_picker.h"
#include "core/platform/file_save_dialog.h"

// The open-file dialog of Qt Widgets (modal): one file of any type, or one image.
class LEDRA_APP_EXPORT QtFileOpenPicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind kind) override;
};

// The save-file dialog of Qt Widgets (modal), starting in the user's documents folder.
class LEDRA_APP_EXPORT QtFileSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &title,
                                                   const QString &suggestedName) override;
    // Where the dialog opens: the suggested name in the documents folder (the name alone when
    // the system names no such folder).
    static QString startPath(const QString &suggestedName);
};
