#include "core/backup/backup_records.h"

#include "core/backup/backup_format.h"
#include "core/db/sql_value.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_record_codec.h"

namespace {

// The row when the record reads and its key was not met before in the section.
template<class Row, class Key, class KeyOf>
std::optional<Row> firstOfKey(std::optional<Row> row, QSet<Key> &seen, KeyOf keyOf)
{
    if (!row)
        return std::nullopt;
    const Key key = keyOf(*row);
    if (seen.contains(key))
        return std::nullopt;
    seen.insert(key);
    return row;
}

// A record whose id (or a task's progress) is not a number is one that does not read.
template<class Decode>
auto readLeniently(Decode decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (const SyncRecordTypeError &) {
        return std::nullopt;
    }
}

qint64 idOf(const auto &row)
{
    return row.id.value();
}

}  // namespace

std::optional<TasksCompanion> BackupRecordReader::task(const OrderedJson &record)
{
    return firstOfKey(readLeniently([&] { return decodeTaskCompanion(record, m_now); }), m_tasks,
                      idOf<TasksCompanion>);
}

std::optional<ModuleItemsCompanion> BackupRecordReader::moduleItem(const OrderedJson &record)
{
    return firstOfKey(readLeniently([&] { return decodeModuleItemCompanion(record, m_now); }), m_modules,
                      idOf<ModuleItemsCompanion>);
}

std::optional<AttachmentsCompanion> BackupRecordReader::attachment(const OrderedJson &record)
{
    return firstOfKey(readLeniently([&] { return decodeAttachmentCompanion(record, m_now); }), m_attachments,
                      idOf<AttachmentsCompanion>);
}

std::optional<TaskLogsCompanion> BackupRecordReader::taskLog(const OrderedJson &record)
{
    return firstOfKey(decodeTaskLogCompanion(record), m_logs, idOf<TaskLogsCompanion>);
}

std::optional<CabinetTagsCompanion> BackupRecordReader::cabinetTag(const OrderedJson &record)
{
    return firstOfKey(decodeCabinetTagCompanion(record, m_now), m_tags,
                      [](const CabinetTagsCompanion &row) { return row.name.value(); });
}

std::optional<DeletedRecordsCompanion> BackupRecordReader::deletedRecord(const OrderedJson &record)
{
    return firstOfKey(decodeDeletedRecordCompanion(record, m_now), m_tombstones, idOf<DeletedRecordsCompanion>);
}

QDateTime backupComparedTime(const OrderedJson &record)
{
    return parseSyncDate(JsonText::member(record, "updatedAt")).value_or(QDateTime::fromSecsSinceEpoch(0));
}

bool backupIsNewer(const QDateTime &archive, const QDateTime &local)
{
    return toUnixSeconds(archive) > toUnixSeconds(local);
}
