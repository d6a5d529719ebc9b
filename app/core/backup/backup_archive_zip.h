#pragma once

#include "core/backup/backup_archive_file.h"

#include <QString>

#include <quazip/quazip.h>
#include <quazip/unzip.h>

#include <functional>
#include <memory>

// What the sources of the .ombak archive (backup_archive.h) share, and no one else includes:
// the names of its entries and the slice bytes are copied in, for packing and reading alike;
// and for reading, the archive opened over its positional file and the walk of its central
// directory.

// An archive opened for reading: the ZIP reader over the archive's own positional file.
class BackupReadArchive
{
public:
    explicit BackupReadArchive(const QString &path) : m_file(path), m_zip(&m_file) {}

    QuaZip &zip() { return m_zip; }
    BackupArchiveFile &file() { return m_file; }

private:
    BackupArchiveFile m_file;
    QuaZip m_zip;
};

namespace BackupZip {

constexpr qint64 kSlice = 1024 * 1024;
inline const QString kDocument = QStringLiteral("backup.json");
inline const QString kChecksum = QStringLiteral("checksum.txt");
inline const QString kFilesPrefix = QStringLiteral("files/");

// Opens the archive at path for reading; throws BackupFormatException (not an archive, or a
// damaged one when it begins as a ZIP archive) when it does not open.
std::unique_ptr<BackupReadArchive> openArchive(const QString &path);

// How a walk of the central directory ended.
enum class DirectoryWalk {
    whole,
    // A record could not be read before the count of the end record was reached.
    broken,
    // The end record counts fewer entries than the directory holds.
    moreThanCounted,
};

// Walks every entry of the central directory in order through the ZIP library's own calls
// (the wrapper's walk also converts each entry's time and indexes its name, which costs more
// than the entry's bytes for a small file), handing each with its name to visit, which may
// read the entry. The library stops at the count of the end record: a directory record right
// after the last one counted means the directory holds entries the count leaves out, which a
// walk would otherwise pass over without a word.
DirectoryWalk walkEntries(QuaZip &zip, const std::function<void(const QString &, const unz_file_info64 &)> &visit);

// Throws the message of a walk that did not go through the whole directory.
void requireWholeWalk(DirectoryWalk walk);

// A stored entry's bytes are its inflated bytes: two sizes that differ are records that
// disagree (an entry that needs a password carries a header of its own, and is passed by as
// unreadable later).
void requireConsistentSizes(const QString &name, const unz_file_info64 &info);

}  // namespace BackupZip
