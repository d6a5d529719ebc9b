#pragma once

#include "core/backup/backup_document_reader.h"
#include "core/backup/backup_format.h"

#include <QHash>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

class BackupReadArchive;
struct unz_file_info64_s;

// The .ombak archive: a ZIP file with "backup.json", "checksum.txt" (the SHA-256 of the exact
// bytes of backup.json in lower-case hex) and "files/<attachment id>" entries. Attachment
// files are streamed in and out in slices, never held whole in memory, and every entry is
// inflated against a size limit, so a damaged or hostile archive cannot exhaust memory.

// Bytes done and bytes in all, for a screen that shows how far long work has got.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// What reading an archive may cost. A hostile archive is refused by its cost, not by how well
// it compresses (a long export of repetitive text deflates several hundred times): memory stays
// bounded by the caps of one record while the document is read as a stream, the document may
// hold only so many elements, and what an import would write (the rows, about as large as the
// document, with the database's journal beside them, and the files) must fit in the free space.
struct BackupLimits
{
    // Inflated bytes of the document and of one attachment file.
    qint64 document = std::numeric_limits<qint64>::max();
    qint64 file = std::numeric_limits<qint64>::max();
    qint64 checksum = 4096;
    // Values (objects, arrays, texts, numbers) in one record, one header member or one kv value.
    qint64 recordValues = BackupReadCaps().recordValues;
    // Bytes of one record, header member or kv value, and of any single token.
    qint64 recordBytes = BackupReadCaps().recordBytes;
    // Records, kv entries and values passed by in the whole document.
    qint64 elements = BackupReadCaps().elements;
    // Bytes of all kv entries together (they are kept while the rest is read).
    qint64 settingsBytes = BackupReadCaps().settingsBytes;
    // Free bytes where an import writes (the database and the attachment folder).
    qint64 room = std::numeric_limits<qint64>::max();
    // What the attachment files of an archive may inflate to, together: inflationRatio times
    // the archive's own size, plus inflationFloor. Office files, pictures and recordings are
    // compressed already (an export stores them as they are) and text packs about ten-fold,
    // so a backup of real work stays far below; a ZIP bomb (a few megabytes that inflate to
    // gigabytes, which only long runs of one byte do) is refused, naming its largest entry,
    // before a byte of it is written. The floor lets a small archive carry a large file of
    // blank pages.
    qint64 inflationRatio = 100;
    qint64 inflationFloor = 64LL * 1024 * 1024;

    BackupReadCaps readCaps() const { return {recordValues, recordBytes, elements, settingsBytes}; }
};

// The bytes an import of a document of documentBytes and files of fileBytes needs on disk:
// the rows and the journal the database keeps of what they replace, and the files.
qint64 backupImportNeeds(qint64 documentBytes, qint64 fileBytes);

// One attachment file to pack: its key (the attachment id in decimal) and where it lies.
struct BackupFileSource
{
    QString key;
    QString path;
    qint64 size = 0;
};

// Writes the archive to out (opened for writing and seekable): backup.json (document, the
// UTF-8 text), checksum.txt, then the files by key in text order ("10" before "9"), each with
// mode 0644: deflated, except files of formats that are compressed already (by the extension
// of their path), which are stored as they are. Each file is copied through one buffer.
// A file that vanished, cannot be read or is empty is left out (the export never fails on
// one); gives the keys of the files left out. Throws std::runtime_error when the archive
// cannot be written.
QStringList packBackupZip(const QByteArray &document, std::vector<BackupFileSource> files, QIODevice &out,
                          const BackupProgress &progress = {});
QStringList packBackupZip(const QString &json, std::vector<BackupFileSource> files, QIODevice &out,
                          const BackupProgress &progress = {});

// One "files/" entry of an archive: the text after "files/" and its declared size.
struct BackupFileEntry
{
    QString key;
    qint64 size = 0;
};

// The names an attachment record gives its restored file.
struct BackupAttachmentNames
{
    // The record's "name" when it is a text, else empty.
    QString name;
    // The record's "localFile" when it is a text, else empty.
    QString localFile;
};

// A checked backup: everything of backup.json but its records (which are read again, one by
// one, with forEachBackupRecord when they are needed), and the attachment entries (read later
// from archivePath).
struct BackupBundle
{
    QString archivePath;
    BackupLimits limits;
    // The SHA-256 of backup.json, so a second reading can tell that the archive is unchanged.
    QByteArray documentDigest;
    // The inflated size of backup.json.
    qint64 documentBytes = 0;
    BackupManifest manifest;
    std::vector<std::pair<QString, QString>> kv;
    // The later sections that are there but not lists: passed by, each on its own.
    BackupSections misshapenSections = 0;
    std::vector<BackupFileEntry> files;
    // The first attachment record of each numeric id that has a file here (its names cut to
    // what naming the restored file needs).
    QHash<qint64, BackupAttachmentNames> attachmentNames;
};

// Reads and checks the archive at the path; throws BackupFormatException with the message of
// the first check that fails (also when the end record counts other entries than the central
// directory holds, a stored entry's sizes differ, the files would inflate beyond what an
// archive of its size may hold, an entry's declared size is above its limit, a record
// or the document's element count is above its cap, what an import would write does not fit in
// limits.room, or the document has no "data" object holding the six sections as arrays and
// "kv" as an object). The document is read as a stream and its records are not kept.
BackupBundle parseBackup(const QString &archivePath, const BackupLimits &limits = {});

// Reads the checked archive's records again, in document order, handing each to visit.
// Throws BackupFormatException (damaged data) when backup.json no longer reads as it did;
// a visitor's exception passes through.
void forEachBackupRecord(const BackupBundle &bundle, const BackupRecordVisitor &visit);

// An attachment file of the archive that was not restored, and why (ready to show).
struct SkippedBackupFile
{
    QString key;
    QString reason;
    bool operator==(const SkippedBackupFile &) const = default;
};

// How the inflation of one attachment entry ended.
enum class BackupFileCheck {
    ok,
    // The entry inflated to another size than it declares (a short or padded copy).
    sizeMismatch,
    // The inflated bytes do not match the entry's CRC.
    crcMismatch,
    // The entry could not be inflated.
    unreadable,
    // The inflated bytes could not be written where they were going.
    notWritten,
    // The entry inflates to more bytes than it declares (the archive is refused for it).
    largerThanRecorded,
};

// Reads the attachment entries of one archive in turn.
class BackupArchiveReader
{
public:
    // Throws BackupFormatException (not an archive) when the file does not open as a ZIP.
    explicit BackupArchiveReader(const QString &archivePath, const BackupLimits &limits = {});
    ~BackupArchiveReader();

    // Walks the "files/" entries in archive order (one pass, however many there are). For
    // each, target gives the device to inflate it into, or nullptr to pass it by; done then
    // says how the inflation ended. Throws BackupFormatException (damaged) when the archive
    // cannot be walked or its records disagree, and naming the entry when one holds more bytes
    // than its record says (done is not called for it).
    void forEachFile(const std::function<QIODevice *(const BackupFileEntry &)> &target,
                     const std::function<void(const BackupFileEntry &, BackupFileCheck)> &done);

private:
    BackupFileCheck inflateInto(const BackupFileEntry &entry, const unz_file_info64_s &info, QIODevice &out);
    BackupFileCheck copyStored(const BackupFileEntry &entry, const unz_file_info64_s &info, QIODevice &out);
    // Where the current entry's bytes begin in the archive file; 0 when its local header
    // does not read.
    qint64 entryDataStart();
    // One slice, reused from entry to entry; the second for what an entry inflates to.
    QByteArray &slice();
    QByteArray &outSlice();

    std::unique_ptr<BackupReadArchive> m_archive;
    BackupLimits m_limits;
    QByteArray m_slice;
    QByteArray m_outSlice;
};
