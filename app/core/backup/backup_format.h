#pragma once

#include "core/calendar/duty_roster.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/folders_table.h"
#include "core/db/task_logs_table.h"
#include "core/platform/ordered_json.h"

#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// The backup document "backup.json" of an .ombak archive: its header (manifest, account) and
// data sections, the record readers that only backups use, and the archive's suggested name.

// The failure of reading a backup; what() and message() give the ready-to-show text.
class BackupFormatException : public std::runtime_error
{
public:
    explicit BackupFormatException(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

namespace BackupMessages {
QString notAnArchive();
QString missingDocument();
QString unreadableDocument();
QString missingChecksum();
QString unreadableChecksum();
QString checksumMismatch();
QString unparsableDocument();
QString newerFormat(qint64 version);
QString outdatedFormat(qint64 version);
QString damagedData();
// An entry that inflates beyond its size limit (a damaged archive or a ZIP bomb).
QString entryTooLarge(const QString &entry);
// An archive whose directory opens but whose entries cannot all be walked (cut short).
QString damagedArchive();
// A formatVersion that is present but not a number.
QString formatVersionNotNumber();
// A document without a "data" object holding the six sections as arrays and "kv" as an object.
QString missingData();
// A record or header value holding more values or bytes than its limit.
QString recordTooLarge();
// A document holding more records than a backup can.
QString tooManyElements();
// Settings documents larger together than a backup can hold.
QString settingsTooLarge();
// An import that needs more disk space than is free (both in bytes).
QString noRoom(qint64 needed, qint64 available);
// An archive whose end record counts other entries than its central directory holds.
QString directoryMismatch();
// An entry whose records disagree on its size (a stored entry packed to another size than it
// declares).
QString entrySizesDisagree(const QString &entry);
// An entry that inflates to more bytes than its record declares.
QString entryLargerThanRecorded(const QString &entry);
// The files of an archive of archiveBytes declaring more than it may hold; entry is the
// largest of them, declaring entryBytes.
QString filesBeyondArchive(const QString &entry, qint64 entryBytes, qint64 archiveBytes);
}  // namespace BackupMessages

// The account a backup was exported from.
struct BackupAccountInfo
{
    QString name;
    qint64 userId = 0;
    bool guest = false;

    // Lenient: name the text form (empty when missing), userId a truncated number (0 when
    // missing), guest only for true. A value that is not an object gives (empty, 0, false).
    // A userId present but not a number throws BackupFormatException (data message).
    static BackupAccountInfo fromJson(const OrderedJson *value);
    OrderedJson toJson() const;
    bool operator==(const BackupAccountInfo &) const = default;
};

// The header of a backup. counts keeps the document's order.
struct BackupManifest
{
    qint64 formatVersion = 0;
    qint64 schemaVersion = 0;
    QString appVersion;
    QString createdAt;
    BackupAccountInfo account;
    std::vector<std::pair<QString, qint64>> counts;

    qint64 count(const QString &key) const;
};

inline constexpr qint64 kBackupFormatVersion = 1;

// The manifest of a decoded document; a schemaVersion, user id or count present but not a
// number throws BackupFormatException with the data message.
BackupManifest manifestOfDocument(const OrderedJson &document);
// The manifest of a backup.json text; throws BackupFormatException (unparsable message) when
// the text is not a JSON object or a member has the wrong type.
BackupManifest manifestFromBackupJson(const QString &json);

// The text after the last "/" or "\\" of a path.
QString lastPathComponent(const QString &path);

// "Ombrel备份-YYYYMMDD-HHmm.ombak" of the local time.
QString suggestedBackupFileName(const QDateTime &time);

// The records of the backup's own sections.
OrderedJson encodeTaskLog(const TaskLog &log);
OrderedJson encodeCabinetTag(const CabinetTag &tag);
OrderedJson encodeDeletedRecord(const DeletedRecord &record);
// The attachment's sync record followed by "localFile": the last component of its local path
// ("" for an empty path, a data: address, or a component that is empty, "." or "..").
OrderedJson encodeBackupAttachment(const Attachment &attachment);

// A cabinet folder: "id", "parentId" (text, or null for a top-level folder), "name",
// "sortOrder", "redFlag", "createdAt" and "updatedAt" (epoch milliseconds, as the rows keep them).
OrderedJson encodeBackupFolder(const Folder &folder);

// Nothing when the record is unusable; the row sets every column, its key included.
std::optional<TaskLogsCompanion> decodeTaskLogCompanion(const OrderedJson &record);
// Needs a non-empty text id, a text name and a parent that is a non-empty text, null or
// missing (none: a top-level folder); a missing sort order is 0, a missing flag false, a
// missing time nowMillis.
std::optional<FoldersCompanion> decodeBackupFolderCompanion(const OrderedJson &record, qint64 nowMillis);
std::optional<CabinetTagsCompanion> decodeCabinetTagCompanion(const OrderedJson &record, const QDateTime &now);
std::optional<DeletedRecordsCompanion> decodeDeletedRecordCompanion(const OrderedJson &record, const QDateTime &now);

// The backup.json text and the counts written into it, from the whole database (read in one
// job, so every section shows one moment) and the duty roster given (which lives outside the
// database; left out when it has no members). fileCount is the number of files the archive
// carries. Writes nothing.
struct BackupDocument
{
    // The compact JSON text in UTF-8, the exact bytes of the archive's entry.
    QByteArray json;
    std::vector<std::pair<QString, qint64>> counts;
};
QFuture<BackupDocument> buildBackup(const BackupAccountInfo &account, const QString &appVersion, qint64 fileCount,
                                    AppDatabase &database, const std::optional<DutyRosterData> &dutyRoster = {});
