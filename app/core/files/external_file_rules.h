#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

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
// both "/" and "\"), readable (a native path's bytes that are not UTF-8 are read as the
// name's likely encoding, see NativePath::readableName), trimmed, then made a safe file name
// (see safeFileNameComponent) that keeps its stored extension (see storedExtension) when a
// long name is cut. A component that begins with "." is kept as it is, so that
// externalFileAllowed still refuses it. A component of nothing but blanks, or whose
// characters are all dropped (control characters such as a line break), is
// kUnnamedExternalFile with its extension; a path that ends in a separator names no file and
// gives an empty name.
QString externalFileName(const QString &pathOrName);

// The name of a file whose own name has nothing that can be kept.
inline const QString kUnnamedExternalFile = QStringLiteral("未命名文件");

// The name to show for a path in a message: its last component, readable (the whole text
// when it has none; kUnnamedExternalFile for one of blanks alone), with control and format
// characters shown as U+FFFD, so that a name holding a line break stays on its line and one
// holding a direction mark cannot pass for another.
QString externalShownName(const QString &path);

// How much of a file is looked at to know whether it is a program.
inline constexpr qint64 kProgramHeadBytes = 4096;

// Whether the first bytes of a file are those of a program, whatever it is named: an ELF
// program or library, a Windows program ("MZ" with its "PE" header), a Mach-O program, or a
// script that names its interpreter ("#!").
bool looksLikeProgram(const QByteArray &head);
// The same for an open file, from its first kProgramHeadBytes (peeked: nothing more is read).
bool fileIsProgram(QIODevice &file);

// The longest path taken from outside.
inline constexpr qsizetype kExternalMaxPathLength = 4096;

// Whether a path with its links resolved (a canonical path) lies in /proc, /sys or /dev, or
// is one of them: what is read there is the state of the system and its processes (a
// process's environment, its memory, a device), never a file of the user's.
bool inSystemTree(const QString &canonicalPath);

// What is at a path that a file is offered from (a later start of the program, a share),
// judged before its bytes are read. Links are followed to their end.
enum class ExternalPathVerdict {
    accepted,
    notLocal,     // not a full path on this machine (another machine's address, a relative path)
    pathTooLong,  // longer than kExternalMaxPathLength
    vanished,     // nothing is there (any more), or a link that leads nowhere
    systemFile,   // in /proc, /sys or /dev, or a link into them
    folder,
    special,      // a pipe, socket or device
    refusedType,  // refused by externalFileAllowed, by its own name or the name it links to
    program,      // a program by what it is (looksLikeProgram), whatever it is named
    unreadable,   // no permission, or it cannot be opened
    empty,
    oversized,  // over kExternalFileMaxBytes
};

// Looks at what is at `path` (a native path, see NativePath) without changing it; a regular
// file is opened for reading only to learn that it can be, and its first bytes are looked at
// to know whether it is a program. Blocking.
ExternalPathVerdict screenExternalPath(const QString &path);

// Why a file is not taken in, ready to show after its name ("是空文件"); empty for accepted.
QString externalPathVerdictText(ExternalPathVerdict verdict);
