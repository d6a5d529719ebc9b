#pragma once

#include "core/backup/backup_archive.h"
#include "core/db/sql_connection.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

// How a backup compares with the local data, table by table, before anything is written.

// Records only in the backup, in both with the backup's copy strictly newer, in both
// otherwise, and only local. Screens label them "新增", "更新", "不变", "仅本机". skipped counts
// the records every strategy of the import skips (they do not read, or repeat a key met before).
struct TableDiff
{
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int localOnly = 0;
    int skipped = 0;
    bool operator==(const TableDiff &) const = default;
};

// The duty roster an archive carries, as the import will take it.
struct RosterPreview
{
    // Roster records in the archive (a backup holds one).
    int records = 0;
    // Members of the roster the import restores; 0 when there is none to restore.
    int members = 0;
    // Why the archive's roster is refused (readBackupRoster), empty otherwise.
    QString problem;
    // Records the import skips: a refused one, and every one after the first.
    int skipped = 0;
    // Members of the roster on this device.
    int localMembers = 0;
    bool operator==(const RosterPreview &) const = default;
};

struct ImportPreview
{
    BackupManifest manifest;
    bool accountMismatch = false;
    bool schemaNewer = false;
    // tasks, moduleItems, attachments, cabinetTags, taskLogs, deletedRecords, in this order.
    std::vector<std::pair<QString, TableDiff>> tables;
    int kvTotal = 0;
    // The settings documents a merge writes: synchronised ones that differ from the local ones.
    int kvChanged = 0;
    int fileCount = 0;
    qint64 fileBytes = 0;
    // Cabinet folders: new ones added, ones here already unchanged (every strategy leaves them
    // as they are), skipped ones that do not read or repeat an id of the archive.
    TableDiff folders;
    // Keyword rules as a merge takes them: added, unchanged (here already), skipped (do not
    // read, or the rule sheet refuses them against the categories a merge offers).
    TableDiff categoryRules;
    RosterPreview dutyRoster;
    // The later sections that are not lists: each is skipped, the rest is imported.
    BackupSections skippedSections = 0;

    TableDiff table(const QString &key) const;
};

// True when the guest flags differ, or neither is a guest and both ids are known and differ.
bool accountsMismatch(const BackupAccountInfo &current, const BackupAccountInfo &backup);

// The comparison, reading the local side inside one database job. The archive's records are
// read as the import reads them (BackupRecordReader), so a merge adds and updates exactly what
// the preview counts as added and updated, and skips the unchanged and the skipped ones.
// localRosterMembers: the members of this device's duty roster (it lives outside the database).
ImportPreview analyzeBackup(SqlConnection &connection, const BackupBundle &bundle, const BackupAccountInfo &current,
                            const QDateTime &now, int localRosterMembers = 0);
