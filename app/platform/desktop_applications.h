#pragma once

#include "app_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop's programs for a file type, read from the freedesktop.org files that say which
// program opens what: the users' and the system's mimeapps.list (defaults, added and removed
// associations), the legacy defaults.list, each applications folder's mimeinfo.cache, and the
// desktop entries' own MimeType lists, in that order of preference, over the XDG config and
// data folders of the environment. The type's parent types (text/plain for a CSV file) follow
// the type itself. Plain file reading: it may run on any thread.
namespace DesktopApplications {

// One program as its desktop entry describes it.
struct Entry
{
    QString id;    // "org.gnome.Evince.desktop"
    QString path;  // the entry file
    QString name;
    QString icon;
    QString exec;  // the Exec value, its string escapes undone
    bool terminal = false;
};

// The programs that open files of the type, the preferred first, without those whose ids are
// in `excluded`, hidden ones, and those whose program is not installed (TryExec, or the
// command of Exec, not found).
LEDRA_APP_EXPORT QList<Entry> forType(const QString &mimeType, const QStringList &excluded = {});

// The command that opens the file with the entry, the program first, as the desktop entry
// format builds it from Exec: quoting undone, %f %F %u %U the file (appended when Exec names
// none), %i the icon, %c the name, %k the entry, %% a percent sign. A terminal program runs in
// x-terminal-emulator. Nothing when Exec cannot be read or its program is not found.
LEDRA_APP_EXPORT std::optional<QStringList> commandFor(const Entry &entry, const QString &file);

}  // namespace DesktopApplications
