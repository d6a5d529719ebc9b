#pragma once

#include "app_export.h"
#include "core/platform/file_open_picker.h"
#include "core/platform/file_save_dialog.h"

#include <QStringList>

class QFileDialog;
class QWindow;

// The open-file dialog (modal to the window that asked): one file of any type (the filters
// name the attachments' types), one image, or one document the document tools read. It is the desktop's own
// where the platform theme offers one (the portal's or GTK's, see the host's choice of theme),
// else Qt's own, set up by QtFileDialogs::prepare.
class LEDRA_APP_EXPORT QtFileOpenPicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind kind) override;
};

// The save-file dialog (modal to the window that asked), starting in the user's documents
// folder, its filter naming the suggested file's type.
class LEDRA_APP_EXPORT QtFileSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &title, const QString &suggestedName) override;
    // Where the dialog opens: the suggested name in the documents folder (the name alone when
    // the system names no such folder).
    static QString startPath(const QString &suggestedName);
};

// The program's file dialogs, open and save alike.
namespace QtFileDialogs {

// Where open dialogs start: the user's documents folder, as the save dialogs do; empty when
// the system names none (the dialog then starts where it likes).
LEDRA_APP_EXPORT QString openStartFolder();

// The window a dialog opened now belongs to: the one with the keyboard focus, else the first
// shown top-level window; null where none is shown.
LEDRA_APP_EXPORT QWindow *ownerWindow();

// Makes the dialog modal and, with an owner, transient for it, whichever dialog shows: Qt's
// own and GTK's chooser stay above that window, and the portal's chooser gets its id as its
// parent. Without an owner it stays modal.
LEDRA_APP_EXPORT void belongTo(QFileDialog &dialog, QWindow *owner);

// Sets the dialog up as the program shows it: it belongs to ownerWindow(). Qt's own dialog (where the desktop offers none)
// writes a folder's type, sizes and dates in the system's language, which is often English
// on a Chinese desktop: its list is made to say "文件夹" and to write sizes and dates the
// Chinese way. The desktop's own dialogs are left as they are.
LEDRA_APP_EXPORT void prepare(QFileDialog &dialog);

// Runs an open dialog for one existing file with these name filters (the first one chosen),
// starting in the documents folder; the chosen path, or empty when the user cancels.
LEDRA_APP_EXPORT QString chooseOpenPath(const QString &title, const QStringList &filters);

}  // namespace QtFileDialogs
