#include "core/sync/sync_record_apply.h"

#include "core/db/app_database.h"
#include "core/db/deleted_records_table.h"
#include "core/db/shared_records.h"
#include "core/db/task_dao.h"
#include "core/models/sync_keys.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_record_codec.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

// The record's id: nothing when absent or null; a type error for a value that is not a number.
std::optional<qint64> recordId(const OrderedJson &record)
{
    const OrderedJson *id = JsonText::member(record, "id");
    if (!id || id->is_null())
        return std::nullopt;
    if (!id->is_number())
        throw std::invalid_argument("record id is not a number");
    return id->is_number_float() ? qint64(id->get<double>()) : id->get<qint64>();
}

// The text of "updatedAt" read as a date; nothing when absent, null or not a date.
std::optional<QDateTime> remoteTime(const OrderedJson &record)
{
    const OrderedJson *value = JsonText::member(record, "updatedAt");
    if (value && value->is_string())
        return parseSyncDate(value);
    const QString text = JsonText::textFormOf(record, "updatedAt");
    if (text.isEmpty())
        return std::nullopt;
    const OrderedJson asString = JsonText::string(text);
    return parseSyncDate(&asString);
}

bool killedByTombstone(const TombstoneTimes &tombstones, qint64 id, const std::optional<QDateTime> &remote)
{
    const auto tombstone = tombstones.constFind(id);
    if (tombstone == tombstones.cend())
        return false;
    return remote.value_or(unknownRemoteUpdatedAt()).toMSecsSinceEpoch() <= *tombstone;
}

template<class Companion>
using Decoder = std::function<std::optional<Companion>(const OrderedJson &, const QDateTime &)>;
// A table's guarded upsert, inside the caller's job.
template<class Companion>
using Writer = bool (*)(SqlConnection &, const Companion &, qint64, const QDateTime &, SharedRecords::OnEqualTime);

// The ids this device removed for good and has not pushed yet (their tombstones wait in
// deleted_records), of the tombstone group.
QSet<qint64> removedHere(SqlConnection &c, const QString &group, const QString &module)
{
    const QString kind = group == QLatin1String("module") ? module : group;
    const QString where = QStringLiteral("WHERE kind = ?");
    const SqlParams params{kind};
    QSet<qint64> ids;
    for (const DeletedRecord &record : selectRows<DeletedRecordsTable>(c, where, params))
        ids.insert(record.remoteId());
    return ids;
}

// Whether a tombstone of this device waits for the document: one of the group, and for a
// module document one of its module.
bool removalsWaitFor(SqlConnection &c, const QString &group, const QString &module)
{
    const QString kind = group == QLatin1String("module") ? module : group;
    return c.selectOne(QStringLiteral("SELECT 1 AS found FROM deleted_records WHERE kind = ? LIMIT 1"), {kind})
        .has_value();
}

// What a document's attachment record holds of the fields no edit stamps: its upload address
// (whether it has one), open count and last open time in whole seconds.
struct CarriedFields
{
    bool hasAddress = false;
    qint64 opens = 0;
    std::optional<qint64> lastOpen;
};
using CarriedById = QHash<qint64, CarriedFields>;

CarriedFields carriedFieldsOf(const AttachmentsCompanion &record)
{
    const std::optional<QString> address = record.remoteUrl.optional();
    const std::optional<QDateTime> lastOpen = record.lastOpenAt.optional();
    return {address && !address->isEmpty(), record.opens.optional().value_or(0),
            lastOpen ? std::optional<qint64>(toUnixSeconds(*lastOpen)) : std::nullopt};
}

// Whether an attachment row holds an address, open count or last open that its document's
// record lacks (one carried onto the record from this device's own copy).
bool carriesNewsFor(const SqlResultRow &row, const CarriedFields &record)
{
    const bool hasAddress = !row.isNull(2) && !row.text(2).isEmpty();
    const bool laterOpen = !row.isNull(4) && (!record.lastOpen || row.integer(4) > *record.lastOpen);
    return (hasAddress && !record.hasAddress) || row.integer(3) > record.opens || laterOpen;
}

// The rows of the table (of the module, when one is named) that the document's records (id to
// update time in whole seconds, or nothing when the record has none) lack or hold older; with
// the attachments' carried fields, also the rows that hold an address, open count or last open
// their record lacks.
int rowsAheadOf(SqlConnection &c, const QString &table, const QString &module,
                const QHash<qint64, std::optional<qint64>> &documentTimes, const CarriedById *carried = nullptr)
{
    QString sql =
        QStringLiteral("SELECT id, updated_at%1 FROM %2")
            .arg(carried ? QStringLiteral(", remote_url, opens, last_open_at") : QString(), quoteIdentifier(table));
    SqlParams params;
    if (!module.isEmpty()) {
        sql += QStringLiteral(" WHERE module = ?");
        params.emplace_back(module);
    }
    int ahead = 0;
    c.forEachRow(sql, params, [&](const SqlResultRow &row) {
        const auto found = documentTimes.constFind(row.integer(0));
        if (found == documentTimes.cend() || found->value_or(std::numeric_limits<qint64>::min()) < row.integer(1)) {
            ++ahead;
            return;
        }
        if (!carried)
            return;
        const auto record = carried->constFind(row.integer(0));
        if (record != carried->cend() && carriesNewsFor(row, *record))
            ++ahead;
    });
    return ahead;
}

// How a refused record is named to the clerk: its name or title, and its id.
QString refusedRecordName(const OrderedJson &record, qint64 id)
{
    QString name = JsonText::textFormOf(record, "name");
    if (name.isEmpty())
        name = JsonText::textFormOf(record, "title");
    return QStringLiteral("「%1」（编号 %2）").arg(name).arg(id);
}

// Whether the table holds a row of that id.
bool holdsRow(SqlConnection &c, const QString &table, qint64 id)
{
    return c.selectOne(QStringLiteral("SELECT 1 AS found FROM %1 WHERE id = ?").arg(quoteIdentifier(table)), {id})
        .has_value();
}

// A kind of record: its table, its tombstone group, its decoder and its guarded upsert.
template<class Table, class Companion>
struct RecordKind
{
    const char *group;
    Decoder<Companion> decode;
    Writer<Companion> write;
    // The guarded upsert's write of a record the table lacks, in one statement (false when the
    // table holds the id); taken first while the table started empty. Null: always `write`.
    bool (*insertIfAbsent)(SqlConnection &, const Companion &, qint64) = nullptr;
};

const RecordKind<TasksTable, TasksCompanion> kTaskRecords{"task", decodeTaskCompanion, &TaskDao::upsertTaskFromSync,
                                                          &TaskDao::insertTaskFromSyncIfAbsent};
const RecordKind<ModuleItemsTable, ModuleItemsCompanion> kModuleRecords{"module", decodeModuleItemCompanion,
                                                                        &TaskDao::upsertModuleItemFromSync};
const RecordKind<AttachmentsTable, AttachmentsCompanion> kAttachmentRecords{"attachment", decodeAttachmentCompanion,
                                                                            &TaskDao::upsertAttachmentFromSync};

// The module whose records a module document holds ("meeting"); empty for other keys.
QString moduleOfDocument(const QString &key)
{
    for (const WorkModule module : EnumValues<WorkModule>::all) {
        if (moduleDocumentKey(module) == key)
            return nameOf(module);
    }
    return {};
}

template<class Table, class Companion>
QFuture<AppliedRecords> applyRecords(AppDatabase &db, const RecordKind<Table, Companion> &kind, std::string text,
                                     const QDateTime &now, const TombstoneTimes &tombstones, ApplyOptions options,
                                     const QString &module = {})
{
    const QString group = QString::fromLatin1(kind.group);
    const Decoder<Companion> decode = kind.decode;
    const Writer<Companion> write = kind.write;
    const auto insertIfAbsent = kind.insertIfAbsent;
    // One job on the worker, so that the watches of the table wake once, after the whole
    // document, and a local write waits for it instead of slipping between its records. The
    // text is parsed there too: a first pull can be many megabytes.
    return db.run([text = std::make_shared<const std::string>(std::move(text)), now, tombstones, group, module, options,
                   decode, write, insertIfAbsent](SqlConnection &c) {
        AppliedRecords count;
        // Asked in this job, so that no local write can slip in between the answer and the
        // records.
        if (options.locallyPending && options.locallyPending(c))
            count.locallyPending = true;
        const std::optional<OrderedJson> parsed = JsonText::parseUtf8(*text, nullptr);
        if (!parsed || !parsed->is_array()) {
            if (options.readAfter)
                count.readAfter = options.readAfter(c);
            return count;
        }
        const OrderedJson &elements = *parsed;
        if (options.keepApart)
            count.movedApart = options.keepApart(c, elements);
        // Removals this device has not pushed yet keep their records away until they have.
        const QSet<qint64> removed = removedHere(c, group, module);
        // Into a table that held no row (a first pull), a record goes in with one statement;
        // only one whose id is taken after all (the document repeats it) is weighed.
        const bool startsEmpty =
            insertIfAbsent
            && !c.selectOne(
                     QStringLiteral("SELECT 1 AS found FROM %1 LIMIT 1").arg(quoteIdentifier(Table::schema().name)))
                    .has_value();
        // A record with this database's tag that it does not hold was made by another device
        // that drew the same tag (or was made here and removed; drawing again costs nothing).
        const qint64 tag = SharedRecords::tagIn(c);
        bool strangerWithTag = false;
        // The tags of the other devices whose records the document holds.
        QSet<qint64> otherTags;
        // Every record the document holds with its time, for holding the table against it.
        QHash<qint64, std::optional<qint64>> documentTimes;
        documentTimes.reserve(qsizetype(elements.size()));
        // Of attachments, the fields no edit stamps, which a merge carries onto the record.
        constexpr bool kCarries = std::is_same_v<Companion, AttachmentsCompanion>;
        CarriedById carried;
        size_t index = 0;
        {
            // What comes from the service is no change of this device's own.
            const SqlConnection::RemoteWriteScope remote(c);
            while (index < elements.size()) {
                // One batch: the next records, in one transaction.
                c.transaction([&] {
                    int taken = 0;
                    // The latest time of the batch's records written: times this device's clock
                    // did not make.
                    qint64 latestWritten = 0;
                    while (index < elements.size() && taken < kApplyBatchSize) {
                        const OrderedJson &record = elements[index++];
                        if (!record.is_object())
                            continue;
                        ++taken;
                        std::optional<qint64> id;
                        std::optional<Companion> row;
                        std::optional<QDateTime> remote;
                        try {
                            id = recordId(record);
                            if (!id)
                                continue;
                            remote = remoteTime(record);
                            documentTimes.insert(*id,
                                                 remote ? std::optional<qint64>(toUnixSeconds(*remote)) : std::nullopt);
                            row = decode(record, now);
                        } catch (const SyncRecordIdRangeError &error) {
                            // Refused: applied, it would make every device's next id leave its tag.
                            ++count.skipped;
                            count.refused << refusedRecordName(record, error.id());
                            continue;
                        } catch (const std::exception &) {
                            // A value this version cannot read: this record is passed by, not the rest.
                            ++count.skipped;
                            continue;
                        }
                        if (killedByTombstone(tombstones, *id, remote)) {
                            ++count.removedButHeld;
                            continue;
                        }
                        if (!row || removed.contains(*id))
                            continue;
                        if (*id >= SharedRecords::kTaggedIdFloor) {
                            if (!SharedRecords::carriesTag(*id, tag))
                                otherTags.insert(*id % SharedRecords::kTagSpace);
                            else if (!strangerWithTag && !holdsRow(c, Table::schema().name, *id))
                                strangerWithTag = true;
                        }
                        if constexpr (kCarries)
                            carried.insert(*id, carriedFieldsOf(*row));
                        if ((startsEmpty && insertIfAbsent(c, *row, *id))
                            || write(c, *row, *id, remote.value_or(unknownRemoteUpdatedAt()),
                                     SharedRecords::OnEqualTime::takeDiffering)) {
                            ++count.written;
                            if (remote)
                                latestWritten = std::max(latestWritten, toUnixSeconds(*remote));
                        }
                    }
                    if (latestWritten > 0)
                        SharedRecords::noteFromElsewhere(c, latestWritten);
                });
            }
        }
        if (strangerWithTag) {
            SharedRecords::redrawTagIn(c, otherTags);
            count.tagRedrawn = true;
        }
        count.aheadOfService =
            rowsAheadOf(c, Table::schema().name, module, documentTimes, kCarries ? &carried : nullptr);
        count.removalsWaiting = removalsWaitFor(c, group, module);
        if (options.readAfter)
            count.readAfter = options.readAfter(c);
        if (count.inStep() && options.noteInStep)
            options.noteInStep(c);
        return count;
    });
}

}  // namespace

QString tombstoneGroupOfKind(const QString &kind)
{
    // A module's records are grouped by their module's kind: ids stored before ids were made
    // unique across devices can repeat between modules.
    return kind;
}

QFuture<AppliedRecords> applyArrayDocument(AppDatabase &db, const QString &key, const QString &text,
                                           const QDateTime &now, const TombstoneGroups &tombstones,
                                           ApplyOptions options)
{
    return applyArrayDocumentUtf8(db, key, text.toStdString(), now, tombstones, std::move(options));
}

QFuture<AppliedRecords> applyArrayDocumentUtf8(AppDatabase &db, const QString &key, std::string utf8,
                                               const QDateTime &now, const TombstoneGroups &tombstones,
                                               ApplyOptions options)
{
    if (key == kTasksDocumentKey)
        return applyRecords(db, kTaskRecords, std::move(utf8), now, tombstones.value(QStringLiteral("task")),
                            std::move(options));
    if (key == kAttachmentsDocumentKey) {
        return applyRecords(db, kAttachmentRecords, std::move(utf8), now,
                            tombstones.value(QStringLiteral("attachment")), std::move(options));
    }
    return applyRecords(db, kModuleRecords, std::move(utf8), now, tombstones.value(moduleOfDocument(key)),
                        std::move(options), moduleOfDocument(key));
}

QDateTime unknownRemoteUpdatedAt()
{
    return QDateTime::fromMSecsSinceEpoch(0);
}

QFuture<AppliedRecords> applyTaskRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                                         const TombstoneTimes &tombstones, ApplyOptions options)
{
    return applyRecords(db, kTaskRecords, text.toStdString(), now, tombstones, std::move(options));
}

QFuture<AppliedRecords> applyModuleRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                                           const TombstoneTimes &tombstones, ApplyOptions options)
{
    return applyRecords(db, kModuleRecords, text.toStdString(), now, tombstones, std::move(options));
}

QFuture<AppliedRecords> applyAttachmentRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                                               const TombstoneTimes &tombstones, ApplyOptions options)
{
    return applyRecords(db, kAttachmentRecords, text.toStdString(), now, tombstones, std::move(options));
}
