#pragma once

#include <QString>

// Which files from outside the application (dropped on the window, shared in by another
// application) may become attachments, and the names they are kept under.

// The largest file taken in: 20 MiB.
inline constexpr qint64 kExternalFileMaxBytes = 20'971'520;

// False for a blank name, a name that begins with "." and a name whose extension (after the
// last dot, letter case ignored) is an executable or installer type (exe, msi, bat, cmd,
// com, scr, ps1, vbs, sh, command, app, dmg, pkg, deb, rpm, appimage, dll, so, dylib, jar,
// workflow, terminal, scpt). The name is trimmed first; a name without a dot, or ending in
// one, is allowed.
bool externalFileAllowed(const QString &name);

// Why a file is kept out, judged from its name and size before its bytes are read.
enum class ExternalFileVerdict {
    accepted,
    refusedType,  // externalFileAllowed refuses the name
    oversized,    // more than kExternalFileMaxBytes
};

ExternalFileVerdict screenExternalFile(const QString &name, qint64 size);

// The name an outside file is known by: the last component of a path or name (split at
// both "/" and "\"), trimmed, then made a safe file name (see safeFileNameComponent).
// A component that begins with "." is kept as it is, so that externalFileAllowed still
// refuses it. Empty when nothing is left.
QString externalFileName(const QString &pathOrName);
