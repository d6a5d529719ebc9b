#pragma once

#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/folders_table.h"
#include "core/platform/shown_error.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The size of a folder's subtree: its folders (the folder itself included when it exists)
// and the cabinet files filed in them.
struct SubtreeStats
{
    qint64 folders = 0;
    qint64 files = 0;

    bool operator==(const SubtreeStats &) const = default;
};

// createFolder under a parent folder that does not exist (any more).
class MissingParentFolder : public ShownError
{
public:
    MissingParentFolder() : ShownError(QStringLiteral("上级文件夹已不存在，未新建")) {}
    void raise() const override { throw *this; }
    MissingParentFolder *clone() const override { return new MissingParentFolder(*this); }
};

// The file cabinet's reads, watches and writes: the folder tree in "folders" and the
// cabinet files, the "attachments" rows that belong to no task and no module record. A
// cabinet file whose folder is NULL or names no folder lies in the root "cabinet-root".
// Every operation is one job on the database worker; one that reads and then writes does
// both in one transaction (or one statement), so overlapping calls never lose an update.
// "Now" is read once per operation: folder times in epoch milliseconds, file times in
// whole seconds. Names are stored as passed; the dialogs trim and refuse empty ones.
class CabinetDao
{
public:
    explicit CabinetDao(AppDatabase &db);

    // ---- Folders ----

    // Every folder by sort order, creation time and id.
    Stream<std::vector<Folder>> watchFolders();
    // Every folder, in no particular order.
    QFuture<std::vector<Folder>> getFolders();
    // The folder with the id; none while there is none.
    Stream<std::optional<Folder>> watchFolder(const QString &id);
    QFuture<std::optional<Folder>> getFolder(const QString &id);

    // Creates a folder under the parent (top-level without one); gives its new id. Fails with
    // MissingParentFolder when the parent is neither the root nor an existing folder.
    QFuture<QString> createFolder(const QString &name, const std::optional<QString> &parentId);
    // False when no folder has the id.
    QFuture<bool> renameFolder(const QString &id, const QString &name);
    // Puts the folder under another existing folder. False when either is unknown, when the
    // new parent is the folder itself or lies below it, and for the root, which never moves.
    QFuture<bool> moveFolder(const QString &id, const QString &newParentId);
    // Flips the folder's red mark; false when no folder has the id.
    QFuture<bool> toggleFolderRed(const QString &id);
    QFuture<SubtreeStats> subtreeStats(const QString &id);
    // Removes the folder, its subtree and the cabinet files filed in them, writing an
    // "attachment" tombstone for each file in the same transaction; the files' local copies
    // are deleted after the commit (never when it fails). Gives the number of files removed.
    // The root is never deleted: 0.
    QFuture<int> deleteFolder(const QString &id);

    // ---- Cabinet files ----
    // The file operations address an attachment by id alone, whatever its owner.

    // Every cabinet file, newest first.
    Stream<std::vector<Attachment>> watchCabinetFiles();
    // The cabinet files of the folder, newest first; the root's include those whose folder
    // is NULL or names no folder.
    Stream<std::vector<Attachment>> watchFolderFiles(const QString &folderId);

    // Files the attachment into the folder (NULL: the root); false when no attachment has
    // the id. The folder's existence is not checked.
    QFuture<bool> moveFile(qint64 fileId, const std::optional<QString> &folderId);
    // Files the attachment into the folder while the folder exists (the root always does),
    // checked and written in one job, so a folder deleted meanwhile never gets the file: false
    // then, and the file stays where it was (a new file in the root).
    QFuture<bool> fileIntoFolder(qint64 fileId, const QString &folderId);
    // Inserts a new cabinet file (the row as given, its folder set here) filed into the folder
    // while the folder exists (the root always does), checked and written in one job: the
    // file is never seen anywhere else first, and a folder deleted meanwhile leaves it in the
    // root. Gives the new row's id and whether it went into the folder.
    QFuture<std::pair<qint64, bool>> insertFileIntoFolder(const AttachmentsCompanion &row, const QString &folderId);
    QFuture<void> setFileDone(qint64 fileId, bool done);
    // Sets or clears the due date as set by hand; clears the done and ignored marks.
    QFuture<void> setDueDate(qint64 fileId, const std::optional<QDateTime> &dueDate);
    QFuture<void> clearDueDate(qint64 fileId);
    QFuture<void> toggleRed(qint64 fileId);
    QFuture<void> toggleStar(qint64 fileId);
    // Counts one opening and stamps its time; the update time is left alone.
    QFuture<void> recordOpen(qint64 fileId);

private:
    AppDatabase &m_db;
};
