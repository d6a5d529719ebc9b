#pragma once

#include "app_export.h"
#include "platform/file_opening.h"

#include <QDBusConnection>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The desktop's own programs that can take what the user shares: the mail program and the
// file manager. Each call finishes with true once the program has taken the content and
// false when there is none or it refused; neither ever fails.
class LEDRA_APP_EXPORT DesktopHandlers
{
public:
    virtual ~DesktopHandlers() = default;
    // A new mail with the subject, the body and the files attached, in the user's mail program.
    virtual QFuture<bool> composeMail(const QString &subject, const QString &body, const QStringList &attachments) = 0;
    // The files shown (selected where the file manager can) in the file manager.
    virtual QFuture<bool> revealFiles(const QStringList &paths) = 0;
};

// The freedesktop.org way: the mail composer through xdg-email (a plain mailto: address through
// xdg-open when there are no attachments and no xdg-email), the files through the file manager's
// org.freedesktop.FileManager1 ShowItems on the session bus, else their folders through
// xdg-open. Programs are found on PATH and run with argument lists, never through a shell. A
// program that is still running after `settle` has opened its window (mail programs started
// by xdg-email stay in the foreground) and counts as done; it is left running.
class LEDRA_APP_EXPORT XdgDesktopHandlers final : public DesktopHandlers
{
public:
    // The session bus, reached only once files are to be shown.
    XdgDesktopHandlers();
    // `ownDesktopId` is this program's desktop entry ("com.corvane.Ombrel.desktop"); the
    // default takes it from the application's desktop file name, and none where that is unset.
    XdgDesktopHandlers(QDBusConnection bus, std::chrono::milliseconds settle, QString ownDesktopId = ownEntryId());

    // This program's desktop entry id, from QGuiApplication::desktopFileName(); empty when unset.
    static QString ownEntryId();

    QFuture<bool> composeMail(const QString &subject, const QString &body, const QStringList &attachments) override;
    QFuture<bool> revealFiles(const QStringList &paths) override;
    // The file in the desktop's default program for its type, through xdg-open, whose exit
    // code says how it went: it may stay running as long as the program it started (a
    // program started by a desktop without its own opener runs in the foreground), so its
    // answer is waited for however long it takes, never blocking. Where the desktop's default
    // program for the file's type is this program's own entry (xdg-mime says so), the file
    // goes to the next program of the type instead (DesktopApplications), since this program
    // would take its own file in as a foreign one; onlyThisProgram where there is none.
    QFuture<FileOpening> openFile(const QString &path) const;

    // Runs the program found on PATH under that name with the arguments: true when it ends
    // with exit code 0 or is still running after `settle`; false when it is missing, cannot
    // start, crashes or ends with another code.
    QFuture<bool> runProgram(const QString &name, const QStringList &arguments) const;

private:
    std::optional<QDBusConnection> m_bus;
    std::chrono::milliseconds m_settle{3000};
    QString m_ownDesktopId = ownEntryId();
};
