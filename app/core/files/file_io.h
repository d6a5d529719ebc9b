#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QIODevice;

// Checked file-system writes for the files the application hands out. Failures throw a
// DeviceError with a ready-to-show message that says why (fileWriteFailureText).

// Why a file could not be written at path, ready to show after "保存失败：" or "导出失败：":
// the place is looked at first (a folder where the file should go, a missing folder, a file
// or folder that may not be written), then what the device reported (a full or read-only
// disk, no permission); the device's own text when nothing else explains it. device may be
// null when nothing was opened.
QString fileWriteFailureText(const QString &path, const QFileDevice *device = nullptr);

// Creates the folder with any missing parents, each owner-only (0700): the program's own
// folders (attachments, recordings, staged and share copies) are its user's alone.
void ensureFolder(const QString &path);

// Writes the bytes to the path atomically: the old file, if any, is replaced only once the
// new content is complete on disk. A character device (a printer port, /dev/null) is written
// in place instead of being replaced; a folder or any other special file is refused.
void writeFileReplacing(const QString &path, const QByteArray &bytes);
// Who may read a file written in place of another: as the umask says, or its owner alone
// (0600, set before anything is written).
enum class FileAccess { usual, ownerOnly };
// The same with what source holds from its position to its end, read in slices.
void copyToFileReplacing(const QString &path, QIODevice &source, FileAccess access = FileAccess::usual);

// Writes the bytes into a new file of the folder (which must exist) named prefix + number +
// extension, where number is the first of firstNumber, firstNumber + 1, ... whose name is
// free: a file already there is never overwritten. The extension must be safe (see
// storedExtension). The file is its owner's alone (0600), as it lies in the data folder.
// Gives the new file's path; a failed write leaves no partial file.
QString writeNumberedNewFile(const QString &folder, const QString &prefix, qint64 firstNumber, const QString &extension,
                             const QByteArray &bytes);
