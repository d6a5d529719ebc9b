#pragma once

#include <QByteArray>
#include <QString>

// Checked file-system writes for the files the application hands out. Failures throw a
// DeviceError with a ready-to-show message.

// Creates the folder with any missing parents.
void ensureFolder(const QString &path);

// Writes the bytes to the path atomically: the old file, if any, is replaced only once the
// new content is complete on disk.
void writeFileReplacing(const QString &path, const QByteArray &bytes);

// Writes the bytes into a new file of the folder (which must exist) named prefix + number +
// extension, where number is the first of firstNumber, firstNumber + 1, ... whose name is
// free: a file already there is never overwritten. The extension must be safe (see
// storedExtension). Gives the new file's path; a failed write leaves no partial file.
QString writeNumberedNewFile(const QString &folder, const QString &prefix, qint64 firstNumber,
                             const QString &extension, const QByteArray &bytes);
