#pragma once

#include "app_export.h"
#include "core/platform/file_open_picker.h"
#include "core/platform/file_save_dialog.h"

#include <QStringList>

class QFileDialog;
class QWindow;

// The open-file dialog (modal to the window that asked): one file of any type (the filters
// name the attachments' types), one image, or one document the document tools read. It is the desktop's own
// where the platform theme offers one (the portal's or GTK's, see the host's choice of theme)
// and it can belong to the window, else Qt's own, set up by QtFileDialogs::prepare.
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

// Whether a chooser of the desktop's (GTK's, or the portal's) can belong to the program's window.
// Not on Wayland: GTK's chooser is a client of the compositor of its own and cannot name the
// window as its parent, and Qt 6.4 hands the portal the window as an X11 id ("x11:1") on every
// platform, which the portal cannot find; either chooser then slips behind the window it
// blocks at the first click. Qt's own dialog is a window of the program's and stays above it.
LEDRA_APP_EXPORT bool desktopChooserCanBelong();

// How long a dialog waits for the desktop portal to answer before Qt's own dialog shows.
inline constexpr int kPortalAnswerWaitMs = 2000;

// False when the desktop portal runs and does not answer within `waitMs` (a portal that hangs);
// true when it answers, or when none runs (nothing is started for the question). The window
// keeps painting while it waits; the clerk's input waits until the answer or the time is up.
LEDRA_APP_EXPORT bool desktopPortalAnswers(int waitMs = kPortalAnswerWaitMs);

// Makes the dialog modal and, with an owner, transient for it, whichever dialog shows: Qt's
// own and GTK's chooser stay above that window, and the portal's chooser gets its id as its
// parent. Without an owner it stays modal.
LEDRA_APP_EXPORT void belongTo(QFileDialog &dialog, QWindow *owner);

// Sets the dialog up as the program shows it: it belongs to ownerWindow(), and it is Qt's own
// where the desktop's chooser could not belong to the window or the portal does not answer
// (see above), so that no chooser is lost behind the window and no click waits on a portal
// that hangs. Qt's own dialog (there, or where the desktop offers none)
// writes a folder's type, sizes and dates in the system's language, which is often English
// on a Chinese desktop: its list is made to say "文件夹" and to write sizes and dates the
// Chinese way. The desktop's own dialogs are left as they are.
LEDRA_APP_EXPORT void prepare(QFileDialog &dialog);

// Runs an open dialog for one existing file with these name filters (the first one chosen),
// starting in the documents folder; the chosen path, or empty when the user cancels.
LEDRA_APP_EXPORT QString chooseOpenPath(const QString &title, const QStringList &filters);

}  // namespace QtFileDialogs
