#pragma once

#include "app_export.h"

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
    XdgDesktopHandlers(QDBusConnection bus, std::chrono::milliseconds settle);

    QFuture<bool> composeMail(const QString &subject, const QString &body, const QStringList &attachments) override;
    QFuture<bool> revealFiles(const QStringList &paths) override;
    // The file in the desktop's default program for its type, through xdg-open: false when
    // xdg-open is missing or ends with an error (it ends with 3 or 4 when no program opens the
    // type, and says why only on its standard error).
    QFuture<bool> openFile(const QString &path) const;

    // Runs the program found on PATH under that name with the arguments: true when it ends
    // with exit code 0 or is still running after `settle`; false when it is missing, cannot
    // start, crashes or ends with another code.
    QFuture<bool> runProgram(const QString &name, const QStringList &arguments) const;

private:
    std::optional<QDBusConnection> m_bus;
    std::chrono::milliseconds m_settle{3000};
};
