#pragma once

#include "core/backup/backup_format.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QuaZip;

// The .ombak archive: a ZIP file with "backup.json", "checksum.txt" (the SHA-256 of the exact
// bytes of backup.json in lower-case hex) and "files/<attachment id>" entries. Attachment
// files are streamed in and out in slices, never held whole in memory, and every entry is
// inflated against a size limit, so a damaged or hostile archive cannot exhaust memory.

// Bytes done and bytes in all, for a screen that shows how far long work has got.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// Size limits of inflated entries.
struct BackupLimits
{
    qint64 document = 256LL * 1024 * 1024;
    qint64 checksum = 4096;
    qint64 file = 1024LL * 1024 * 1024;
};

// One attachment file to pack: its key (the attachment id in decimal) and where it lies.
struct BackupFileSource
{
    QString key;
    QString path;
    qint64 size = 0;
};

// Writes the archive to out (opened for writing and seekable): backup.json, checksum.txt,
// then the files by key in text order ("10" before "9"), each deflated with mode 0644.
// Throws std::runtime_error when a file cannot be read or the archive cannot be written.
void packBackupZip(const QString &json, std::vector<BackupFileSource> files, QIODevice &out,
                   const BackupProgress &progress = {});

// One "files/" entry of an archive: the text after "files/" and its declared size.
struct BackupFileEntry
{
    QString key;
    qint64 size = 0;
};

// A read backup: the manifest, the data sections as undecoded objects in archive order, the
// settings documents, and the attachment entries (read later, one by one, from archivePath).
struct BackupBundle
{
    QString archivePath;
    BackupLimits limits;
    BackupManifest manifest;
    std::vector<OrderedJson> tasks;
    std::vector<OrderedJson> moduleItems;
    std::vector<OrderedJson> attachments;
    std::vector<OrderedJson> cabinetTags;
    std::vector<OrderedJson> taskLogs;
    std::vector<OrderedJson> deletedRecords;
    std::vector<std::pair<QString, QString>> kv;
    std::vector<BackupFileEntry> files;
};

// Reads and checks the archive at the path; throws BackupFormatException with the message of
// the first check that fails (also when an entry's declared size is above its limit).
BackupBundle parseBackup(const QString &archivePath, const BackupLimits &limits = {});

// Reads the attachment entries of one archive in turn.
class BackupArchiveReader
{
public:
    // Throws BackupFormatException (not an archive) when the file does not open as a ZIP.
    explicit BackupArchiveReader(const QString &archivePath, const BackupLimits &limits = {});
    ~BackupArchiveReader();

    // Inflates "files/<key>" into out in slices, handing each slice to sink as well. Throws
    // BackupFormatException when the entry is missing or unreadable, or inflates to more than
    // its declared size or the file limit.
    void copyFile(const QString &key, QIODevice &out, const std::function<void(const QByteArray &)> &sink = {});

private:
    std::unique_ptr<QuaZip> m_zip;
    BackupLimits m_limits;
};
