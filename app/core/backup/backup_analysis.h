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
// otherwise, and only local. Screens label them "新增", "更新", "不变", "仅本机".
struct TableDiff
{
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int localOnly = 0;
    bool operator==(const TableDiff &) const = default;
};

struct ImportPreview
{
    BackupManifest manifest;
    bool accountMismatch = false;
    bool schemaNewer = false;
    // tasks, moduleItems, attachments, cabinetTags, taskLogs, deletedRecords, in this order.
    std::vector<std::pair<QString, TableDiff>> tables;
    int kvTotal = 0;
    int kvChanged = 0;
    int fileCount = 0;
    qint64 fileBytes = 0;

    TableDiff table(const QString &key) const;
};

// Update times in microseconds since the epoch by id.
using RecordTimes = QHash<qint64, qint64>;

// Notes the record's id and the time of its updatedAt (the epoch when it does not parse);
// a record whose id is not a number is left out, a later record replaces an earlier one.
void noteTime(RecordTimes &times, const OrderedJson &record);
TableDiff diffByUpdatedAt(const RecordTimes &local, const RecordTimes &backup);
TableDiff diffByKeys(const QSet<QString> &local, const QSet<QString> &backup);
// True when the guest flags differ, or neither is a guest and both ids are known and differ.
bool accountsMismatch(const BackupAccountInfo &current, const BackupAccountInfo &backup);

// The comparison, reading the local side inside one database job.
ImportPreview analyzeBackup(SqlConnection &connection, const BackupBundle &bundle, const BackupAccountInfo &current);
