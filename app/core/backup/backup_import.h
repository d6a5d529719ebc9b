#pragma once

#include "core/backup/backup_archive.h"
#include "core/calendar/duty_roster.h"
#include "core/db/sql_connection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// The three ways a backup's records go into the local database.
enum class ImportStrategy { merge, overwrite, skipNew };

// "合并（新者胜）", "覆盖（以备份为准）", "仅新增（不动已有）".
QString labelOf(ImportStrategy strategy);

// What became of the duty roster an archive carries: none (it carries none), restored, kept
// the local one (a merge or skipNew where a roster is kept already), unreadable (its record is
// not a roster the roster page could have kept, readBackupRoster), failed (it could not be
// saved).
enum class DutyRosterRestore { none, restored, keptLocal, unreadable, failed };

// The outcome for one table.
struct TableChange
{
    int added = 0;
    int updated = 0;
    int skipped = 0;
    bool operator==(const TableChange &) const = default;
};

// What an import did. tables always holds tasks, moduleItems, attachments, taskLogs,
// deletedRecords and cabinetTags. Settings documents in the archive whose key does not begin
// with "sync_kv_" are never written; kvSkipped counts them.
struct ImportResult
{
    ImportStrategy strategy = ImportStrategy::merge;
    std::map<QString, TableChange> tables;
    int kvWritten = 0;
    int kvSkipped = 0;
    int filesRestored = 0;
    // The archive's attachment files that were not restored, with the reason.
    std::vector<SkippedBackupFile> skippedFiles;
    QStringList kvKeys;
    // The files of the attachments that the archive's removals took, to delete once the
    // import has committed.
    QStringList removedFiles;
    // The cabinet folders and keyword rules the archive carries (older archives carry none).
    // Every strategy adds only folders whose id is not here yet and never changes a local one,
    // so the local tree stays as it is and restored files find the folders they were filed in.
    // Rules: overwrite takes the archive's list, merge adds the archive's rules that are not
    // here (by id, or by keyword and category), skipNew writes them only where there are none.
    // A rule the rule sheet would refuse (validateRule, against the categories offered after
    // the import) is skipped and counted (mergeBackupRules). A folder that does not read (a
    // parent that is neither a text nor null among others) is skipped and counted.
    TableChange folders;
    TableChange categoryRules;
    // The duty roster the archive carries (older archives carry none). The import reads it;
    // the service puts it in place after the commit, where the roster lives: overwrite in place
    // of the local roster, merge and skipNew only where there is none here (the rotations of
    // two rosters cannot be mixed).
    std::optional<DutyRosterData> dutyRosterData;
    DutyRosterRestore dutyRoster = DutyRosterRestore::none;
    // The members of the archive's roster when it reads (restored or keptLocal).
    int dutyRosterMembers = 0;
    // Roster records skipped: one that does not read, and every record after the first (a
    // backup holds one roster).
    int dutyRosterSkipped = 0;
    // Why the roster could not be saved (failed), or why it does not read (unreadable).
    QString dutyRosterError;
    // The later sections of the archive that are not lists, passed by (the rest is imported).
    BackupSections skippedSections = 0;

    TableChange table(const QString &key) const;
};

// Applies the strategy to every table and to the settings documents, inside one transaction
// (for a job on the database worker), reading the archive's records one by one as it goes:
// a failure midway rolls every write back and goes on to the caller. restored maps attachment
// ids to restored file paths. The records are taken as BackupRecordReader reads them (the way
// the preview counts them): one that does not read, or repeats a key met before, is skipped.
// Whatever the strategy, no pending tombstone names a task, module record or attachment that
// is there once the import is done: this device's own ones for records the archive brings
// back, and the archive's ones for records the import keeps, are dropped (those the archive
// brought count as skipped), so what the import leaves in place is pushed and stays. Except,
// in a merge of an archive of this device's account (ownArchive): there the archive's removal
// of a record written no later than it is the account's own change not yet sent, and goes
// through: the record goes, as that removal takes it, and the tombstone waits for the push.
ImportResult applyBackupStrategy(SqlConnection &connection, const BackupBundle &bundle, ImportStrategy strategy,
                                 const QHash<qint64, QString> &restored, const QDateTime &now, bool ownArchive = false);
// The same, with the restored paths given when the first attachment record needs them (so
// the files may still be restored meanwhile); what restoredPaths throws fails the import.
using RestoredPaths = std::function<const QHash<qint64, QString> &()>;
// Whose data an archive holds, against the account signed in: the same (or no account's), or
// another account's. Another account's records are imported as new records of this device
// (new ids, with the task and module record of its attachments, its logs and its stages
// following them), so that none of them lands on a record of this account that has the same
// id; its removals are not taken.
enum class BackupOrigin { sameAccount, anotherAccount };
ImportResult applyBackupStrategy(SqlConnection &connection, const BackupBundle &bundle, ImportStrategy strategy,
                                 const RestoredPaths &restoredPaths, const QDateTime &now,
                                 BackupOrigin origin = BackupOrigin::sameAccount, bool ownArchive = false);
// Another account's: an account is signed in and the archive names another one (both by id).
BackupOrigin backupOriginOf(const BackupAccountInfo &current, const BackupAccountInfo &archive);

// Every app_settings row whose key begins with "sync_kv_", key to value.
QHash<QString, QString> userKv(SqlConnection &connection);
