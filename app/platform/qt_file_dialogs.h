#pragma once

#include "app_export.h"
#include "core/platform/file_open_picker.h"
#include "core/platform/file_save_dialog.h"

class QFileDialog;

// The open-file dialog (modal): one file of any type, or one image. It is the desktop's own
// where the platform theme offers one (the portal's or GTK's, see the host's choice of theme),
// else Qt's own, set up by QtFileDialogs::prepare.
class LEDRA_APP_EXPORT QtFileOpenPicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind kind) override;
};

// The save-file dialog (modal), starting in the user's documents folder.
class LEDRA_APP_EXPORT QtFileSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &title,
                                                   const QString &suggestedName) override;
    // Where the dialog opens: the suggested name in the documents folder (the name alone when
    // the system names no such folder).
    static QString startPath(const QString &suggestedName);
};

// The program's file dialogs, open and save alike.
namespace QtFileDialogs {

// Where open dialogs start: the user's documents folder, as the save dialogs do; empty when
// the system names none (the dialog then starts where it likes).
LEDRA_APP_EXPORT QString openStartFolder();

// Sets the dialog up as the program shows it. Qt's own dialog (where the desktop offers none)
// writes a folder's type, sizes and dates in the system's language, which is often English
// on a Chinese desktop: its list is made to say "文件夹" and to write sizes and dates the
// Chinese way. The desktop's own dialogs are left as they are.
LEDRA_APP_EXPORT void prepare(QFileDialog &dialog);

// Runs an open dialog for one existing file, starting in the documents folder; the chosen
// path, or empty when the user cancels.
LEDRA_APP_EXPORT QString chooseOpenPath(const QString &title, const QString &filter);

}  // namespace QtFileDialogs
