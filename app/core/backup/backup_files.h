#pragma once

#include "core/backup/backup_archive.h"
#include "core/db/sql_connection.h"

#include <QFile>
#include <QLockFile>

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Putting a backup's attachment files back into the attachment folder.

// The "attachments" folder of the documents folder, created with its parents; nothing when
// it cannot be created.
std::optional<QString> resolveBackupAttachmentsDir();

// The extension of the name's last component, dot included, when it is 1 to 10 letters or
// digits; else "".
QString safeExtOf(const QString &name);
// The record's name when it is a non-empty text, else "attachment-<id>".
QString attachmentDisplayName(const BackupBundle &bundle, qint64 id);
// The record's usable localFile, else "a<id>" and the safe extension of the display name.
QString attachmentFileName(const BackupBundle &bundle, qint64 id);

// What a restore did.
struct RestoredFiles
{
    // Attachment id to the path of its restored file.
    QHash<qint64, QString> paths;
    // The files this restore created (not those it found already in place).
    QStringList created;
    std::vector<SkippedBackupFile> skipped;
};

// The list of the files an import in progress has created, kept in a file of its own so that
// the files of an import that was killed midway are found again at the next start
// (settleRestoreJournals). Each path is written down, and flushed, before a file takes it.
// While the journal lives it holds a lock beside it, so that another process starting up
// meanwhile leaves the files of this import alone.
class RestoreJournal
{
public:
    // A fresh ".import-*.journal" file in the folder; when none can be made, nothing is noted.
    explicit RestoreJournal(const QString &folder);
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal &) = delete;
    RestoreJournal &operator=(const RestoreJournal &) = delete;

    void note(const QString &path);
    // False when no journal file could be made (nothing noted is kept).
    bool active() const { return m_file != nullptr; }
    // Removes the journal: the import committed, or the files it noted are gone again.
    void discard();

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QFile> m_file;
};

// For each journal left in the folder by an import that never finished: removes the files it
// lists that no attachment row points at (a row that committed keeps its file), then the
// journal. A journal whose lock a running import holds is left alone. Runs at start-up, on
// the database worker.
void settleRestoreJournals(SqlConnection &connection, const QString &folder);

// Stores one restored file's bytes somewhere else when the attachment folder cannot take it;
// gives the stored path, or throws when it cannot be stored either. name gives the extension.
using BackupFileFallback = std::function<QString(const QByteArray &bytes, const QString &name)>;

// Writes each "files/<id>" entry whose key is a decimal id into the folder, in one pass over
// the archive, streamed. When there is no folder, or a file cannot be written into it, the
// verified copy goes to the fallback store instead (read whole, one file at a time) and is
// listed in skipped only when that fails too. A file is restored only when it inflates to exactly its declared
// size and matches its CRC; one that does not, or cannot be written, is listed in skipped
// with the reason and no path is given for it, so no row points at a short copy. A file of
// the wanted name is reused only when its bytes are identical; otherwise the file goes under
// a fresh name, so no other attachment's file is ever replaced. Of entries that repeat a key
// only the first is restored. A name that would leave the
// folder is refused. Throws BackupFormatException when an entry is above its size limit,
// inflates past its declared size, or the archive cannot be walked; the files it had created
// are removed first.
// A file whose name is free is written in place (removed again when it fails its checks);
// one whose name is taken is written beside it first. Every file created is noted in the
// journal first, when one is given.
RestoredFiles restoreBackupFiles(const BackupBundle &bundle, const std::optional<QString> &directory,
                                 const BackupProgress &progress = {}, const BackupFileFallback &fallback = {},
                                 RestoreJournal *journal = nullptr);

// Removes the files a restore created (after a refused or failed import).
void removeRestoredFiles(const RestoredFiles &restored);

// After the import has committed: removes the files the restore created that no attachment row
// points at (restored for a record the strategy skipped, whose row kept its own file, or that
// the archive holds no record for); a file that was there before is never touched. Gives how
// many of the restored files a row points at.
int keepClaimedRestoredFiles(SqlConnection &connection, const RestoredFiles &restored);

// Removes what an export or import stopped midway (the process killed) left behind: the
// "*.part" archives in the temporary folder and the ".restore-*" files in the attachment
// folder.
void removeUnfinishedBackupFiles(const QString &tempDir, const QString &attachmentsDir);
