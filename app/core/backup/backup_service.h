#pragma once

#include "core/backup/backup_analysis.h"
#include "core/backup/backup_import.h"
#include "core/db/app_database.h"
#include "core/files/file_io.h"
#include "core/platform/clock.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class DutyRosterStore;
class FileSaveDialog;
class PreferenceStore;

// An export: the archive, written to a temporary file, and the name to offer for it.
struct ExportOutcome
{
    QString archivePath;
    QString fileName;
};

// Exports the local data to an .ombak archive, compares an archive with the local data, and
// imports one by a strategy. Archives are files, read and written in slices on a worker
// thread, so the attachment files are never held whole in memory. progress() reports long
// work; it is emitted from the worker and so reaches receivers through their event loop.
class BackupService : public QObject
{
    Q_OBJECT

public:
    using AccountFunction = std::function<BackupAccountInfo()>;
    using DirectoryResolver = std::function<std::optional<QString>()>;
    using VersionFunction = std::function<QString()>;
    // Free bytes where an import writes; measured for each analysis and import.
    using RoomFunction = std::function<qint64()>;

    BackupService(AppDatabase &db, PreferenceStore &prefs, AccountFunction account,
                  DirectoryResolver attachmentsDir = resolveDefaultDir, VersionFunction appVersion = {},
                  QObject *parent = nullptr);

    static constexpr const char *kLastExportKey = "backup.lastExportAt.v1";
    static constexpr const char *kLastImportKey = "backup.lastImportAt.v1";
    // The version text when the application's own cannot be read.
    static QString fallbackAppVersion();

    // The caps an archive is read with (room is taken from the room function).
    void setLimits(const BackupLimits &limits) { m_limits = limits; }
    void setRoomFunction(RoomFunction room) { m_room = std::move(room); }
    // The duty roster that exports carry and imports restore (it lives in the preferences, not
    // in the database); without one, archives carry no roster and a carried one is skipped.
    void setDutyRosterStore(DutyRosterStore *roster) { m_roster = roster; }
    // Where an import notes the files it creates until it commits; start-up settles what an
    // import killed midway left there (settleRestoreJournals).
    static QString journalFolder();

    // Writes the whole database and the attachment files (those that can be read and are not
    // empty) to an archive in the temporary folder; sets backup.lastExportAt.v1.
    QFuture<ExportOutcome> exportAll();
    // The same, naming the given account as the one the data was exported from.
    QFuture<ExportOutcome> exportAll(const BackupAccountInfo &account);
    // Asks where to save the export (title "导出数据备份", the suggested name) and copies the
    // archive there atomically, replacing any file; gives the path, or nothing when the user
    // cancelled. The temporary archive is removed either way.
    QFuture<std::optional<QString>> saveBackupFile(const ExportOutcome &outcome, FileSaveDialog &dialog);
    // Copies the archive to the destination through a save file, so a reader never sees half
    // of it; gives the destination. Throws std::runtime_error when the archive cannot be read,
    // a DeviceError that says why (copyToFileReplacing) when the destination cannot be written.
    static QString saveArchiveTo(const QString &archivePath, const QString &destination,
                                 FileAccess access = FileAccess::usual);

    // Exports as exportAll(account) and copies the archive into the folder (made owner-only
    // when missing) as a file only its owner can read, under the name an export suggests;
    // gives its path. For keeping all the data of the device, which belongs to `account`,
    // where the clerk can find it again.
    QFuture<QString> exportInto(const QString &folder, const BackupAccountInfo &account);
    // Compares the archive at the path with the local data; writes nothing.
    QFuture<ImportPreview> analyze(const QString &archivePath);
    // Restores the attachment files, then applies the strategy in one transaction; after the
    // commit removes the restored files that no attachment row points at (filesRestored counts
    // those that one does), puts the archive's duty roster in place (ImportResult::dutyRoster)
    // and sets backup.lastImportAt.v1. A failure, of the strategy or of the restore, leaves the
    // database and the attachment folder as they were.
    // An overwrite first runs the hook (when set): on a signed-in device it sends the changes
    // not yet synced, so that none of them is lost with the local rows the overwrite replaces.
    QFuture<ImportResult> apply(const QString &archivePath, ImportStrategy strategy);
    using BeforeOverwrite = std::function<QFuture<void>()>;
    void setBeforeOverwrite(BeforeOverwrite hook) { m_beforeOverwrite = std::move(hook); }

signals:
    // Bytes done of bytes in all for the running export or import.
    void progress(qint64 done, qint64 total);

private:
    static std::optional<QString> resolveDefaultDir();
    // The free bytes of the database's folder and of the attachment folder, the smaller.
    qint64 freeRoom() const;
    // Puts the archive's roster in place as the strategy says, and counts it.
    void restoreDutyRoster(ImportResult &result, ImportStrategy strategy);
    BackupLimits limitsNow() const;

    AppDatabase &m_db;
    PreferenceStore &m_prefs;
    AccountFunction m_account;
    DirectoryResolver m_attachmentsDir;
    VersionFunction m_appVersion;
    BackupLimits m_limits;
    RoomFunction m_room;
    DutyRosterStore *m_roster = nullptr;
    BeforeOverwrite m_beforeOverwrite;
    QFuture<ImportResult> applyNow(const QString &archivePath, ImportStrategy strategy);
};
