/*
 * Turns the JSON records of a backup archive into rows, a roster or a rule list, and turns down
 * what does not read without stopping the import. The reader's methods decode a record first and
 * then pass it through a set of keys already met, one set per section. Those sets live as long as
 * the reader, so one reader serves one pass over an archive: a second pass through it would skip
 * every record taken in the first. The folder, roster and rule functions keep no state between
 * calls.
 */
#include "core/backup/backup_records.h"

#include "core/backup/backup_format.h"
#include "core/calendar/duty_roster_rules.h"
#include "core/platform/clock.h"
#include "core/db/sql_value.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_record_codec.h"

#include <algorithm>

namespace {

// The row when the record reads and its key was not met before in the section.
template<class Row, class Key, class KeyOf>
std::optional<Row> firstOfKey(std::optional<Row> row, QSet<Key> &seen, KeyOf keyOf)
{
    if (!row)
        return std::nullopt;
    // The key is noted only for a record that reads, so an unreadable one does not use up its id:
    // a later readable record with the same id is still taken.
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
        // Only this error type becomes a skipped record; any other exception goes on to the
        // caller.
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
    return firstOfKey(readLeniently([&] { return decodeTaskCompanion(record, m_now); }), m_tasks, idOf<TasksCompanion>);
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
    // An equal second is not newer, so the local row stays: 10:00:05.900 against 10:00:05.100
    // gives false.
    return toUnixSeconds(archive) > toUnixSeconds(local);
}

namespace {

// Ids are short generated texts.
constexpr qsizetype kLongestFolderId = 128;
// Years of daily check-ins of a large office take a few hundred kilobytes.
constexpr std::size_t kLongestRoster = 4 * 1024 * 1024;

// The number of elements of the array under the key (0 when it is not an array).
std::size_t elementsOf(const OrderedJson *object, const char *key)
{
    // A null object or a missing key counts as 0, so a list the record leaves out matches an empty
    // one in the roster read from it.
    const OrderedJson *array = object ? JsonText::member(*object, key) : nullptr;
    return array && array->is_array() ? array->size() : 0;
}

}  // namespace

std::optional<FoldersCompanion> backupFolderRow(const OrderedJson &record, qint64 nowMillis)
{
    std::optional<FoldersCompanion> row = decodeBackupFolderCompanion(record, nowMillis);
    // The length is in UTF-16 units: 128 is still taken, 129 is not.
    if (row && row->id.value().size() > kLongestFolderId)
        return std::nullopt;
    return row;
}

BackupRoster readBackupRoster(const OrderedJson &record)
{
    const auto refused = [](const QString &problem) { return BackupRoster{std::nullopt, problem}; };
    if (!record.is_object() || record.dump().size() > kLongestRoster)
        return refused(QStringLiteral("排班数据无法读取"));
    const OrderedJson *version = JsonText::member(record, "v");
    // The type is tested before the value is read, so a text or a fraction such as 1.0 is refused
    // here and never reaches the conversion.
    if (!version || !(version->is_number_integer() || version->is_number_unsigned()) || version->get<qint64>() != 1)
        return refused(QStringLiteral("排班数据版本不受支持"));
    const OrderedJson *config = JsonText::member(record, "config");
    if (!config || !DutyRosterConfig::fromMap(*config))
        return refused(QStringLiteral("排班数据无法读取"));
    // The counts below compare this result with the raw record: 5 members in the JSON and 4 in the
    // roster mean one was dropped, and the whole roster is refused instead of being restored with
    // a gap.
    DutyRosterData roster = DutyRosterData::fromDocument(record);
    // The roster reader drops what it cannot use; what the store writes always reads whole.
    if (std::size_t(roster.config.members.size()) != elementsOf(config, "members")
        || std::size_t(roster.absences.size()) != elementsOf(&record, "absences")
        || std::size_t(roster.swaps.size()) != elementsOf(&record, "swaps")
        || std::size_t(roster.checkins.size()) != elementsOf(&record, "checkins"))
        return refused(QStringLiteral("排班中有无法读取的条目"));
    if (const std::optional<QString> problem = dutyRosterProblem(roster))
        return refused(*problem);
    return {std::move(roster), QString()};
}

BackupRulesMerge mergeBackupRules(std::vector<OrderedJson> records, QList<CategoryRule> local,
                                  const QStringList &categories, const QDateTime &now)
{
    BackupRulesMerge merge;
    merge.rules = std::move(local);
    if (records.empty())
        return merge;
    // Counted before the records are moved into the list, as the number of unreadable ones is
    // worked out from it.
    const int offered = int(records.size());
    OrderedJson list = OrderedJson::array();
    for (OrderedJson &record : records)
        list.push_back(std::move(record));
    const FixedClock clock(now.toMSecsSinceEpoch() * 1000);
    // The rules are wrapped as a version 1 document because the decoder takes the text of a whole
    // list, not single records.
    const QList<CategoryRule> incoming =
        decodeCategoryRules(JsonText::dump(OrderedJson{{"v", 1}, {"rules", std::move(list)}}), clock);
    // Added, known and invalid together make up the records offered. With 5 offered, 4 decoded, 1
    // of these refused and 1 already listed, the result is added 2, known 1, invalid 2.
    merge.invalid = offered - int(incoming.size());
    for (const CategoryRule &rule : incoming) {
        if (validateRule(rule.keyword, rule.category, categories)) {
            ++merge.invalid;
            continue;
        }
        // Searches the growing list, so a rule repeated within the archive counts as known the
        // second time. Local rules keep their place and new ones follow in archive order.
        const bool known = std::any_of(merge.rules.cbegin(), merge.rules.cend(), [&rule](const CategoryRule &mine) {
            return mine.id == rule.id || (mine.keyword == rule.keyword && mine.category == rule.category);
        });
        if (known) {
            ++merge.known;
            continue;
        }
        merge.rules.append(rule);
        ++merge.added;
    }
    return merge;
}
