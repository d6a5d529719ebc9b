#pragma once

#include <QString>

// Rules for the names of the files the application writes. Names often come from outside
// (attachment names from sync, backups and drops; a task's code in an event-card name), so
// every name that becomes part of a path goes through safeFileName or
// safeFileNameComponent, and the final path through pathInFolder.

// The extension of a file name: the part of its last path component ('/' or '\') from the
// last dot to the end, dot included, letter case kept. Empty when that component has no dot
// or its last dot is its first character: ".env" has none, "a.tar.gz" has ".gz", "name."
// has ".".
QString fileExtension(const QString &name);

// The extension a stored copy keeps: fileExtension(name) when it is a dot followed by one to
// ten ASCII letters or digits, else empty.
QString storedExtension(const QString &name);

// Outside text made into one file-name component: control and format characters removed,
// path separators and the characters Windows forbids replaced by '_', surrounding blanks
// and leading or trailing dots removed, Windows device names (CON, NUL, COM1 ...) prefixed
// with '_', and cut to at most 150 UTF-8 bytes. Gives fallback when nothing is left.
QString safeFileNameComponent(const QString &text, const QString &fallback);

// A safe file name that keeps the name's stored extension: the name without its extension
// made safe (fallbackBase when that part is blank or nothing of it is left), followed by
// storedExtension(name).
QString safeFileName(const QString &name, const QString &fallbackBase);

// The path of fileName directly inside folder. Throws DeviceError when fileName is not a
// single component of that folder (empty, ".", "..", or holding a separator).
QString pathInFolder(const QString &folder, const QString &fileName);

// True when the lower-cased name ends in .jpg, .jpeg, .png, .gif, .webp, .heic or .bmp.
bool isImageName(const QString &name);
