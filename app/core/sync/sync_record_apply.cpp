#include "core/sync/sync_record_apply.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/future_loop.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_record_codec.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One record ready for its upsert.
template<class Companion>
struct PulledRecord
{
    Companion row;
    qint64 id = 0;
    QDateTime remoteUpdatedAt;
};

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
template<class Companion>
using Writer = std::function<QFuture<bool>(const Companion &, qint64, const QDateTime &)>;

template<class Companion>
QFuture<AppliedRecords> applyRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones, Decoder<Companion> decode, Writer<Companion> write)
{
    const std::optional<OrderedJson> parsed = JsonText::parse(text);
    if (!parsed || !parsed->is_array())
        return readyFuture(AppliedRecords());
    struct Walk
    {
        OrderedJson elements;
        size_t index = 0;
        AppliedRecords count;
    };
    auto walk = std::make_shared<Walk>(Walk{std::move(*parsed), 0, {}});
    auto step = [walk, now, tombstones, decode, write]() -> QFuture<bool> {
        while (walk->index < walk->elements.size()) {
            const OrderedJson &record = walk->elements[walk->index++];
            if (!record.is_object())
                continue;
            std::optional<qint64> id;
            std::optional<Companion> row;
            try {
                id = recordId(record);
                if (!id)
                    continue;
                row = decode(record, now);
            } catch (const std::exception &) {
                // A value this version cannot read: this record is passed by, not the rest.
                ++walk->count.skipped;
                continue;
            }
            const std::optional<QDateTime> remote = remoteTime(record);
            if (!row || killedByTombstone(tombstones, *id, remote))
                continue;
            return write(*row, *id, remote.value_or(unknownRemoteUpdatedAt())).then([walk](bool stored) {
                walk->count.written += stored ? 1 : 0;
                return true;
            });
        }
        return readyFuture(false);
    };
    return FutureLoop::run(&db, step)
        .onFailed([] {})  // what was written stays; the count so far is the result
        .then([walk] { return walk->count; });
}

}  // namespace

QString tombstoneGroupOfKind(const QString &kind)
{
    if (kind == QLatin1String("task") || kind == QLatin1String("attachment"))
        return kind;
    return QStringLiteral("module");
}

QFuture<AppliedRecords> applyArrayDocument(AppDatabase &db, const QString &key, const QString &text,
                                           const QDateTime &now, const TombstoneGroups &tombstones)
{
    if (key == kTasksDocumentKey)
        return applyTaskRecords(db, text, now, tombstones.value(QStringLiteral("task")));
    if (key == kAttachmentsDocumentKey)
        return applyAttachmentRecords(db, text, now, tombstones.value(QStringLiteral("attachment")));
    return applyModuleRecords(db, text, now, tombstones.value(QStringLiteral("module")));
}

QDateTime unknownRemoteUpdatedAt()
{
    return QDateTime::fromMSecsSinceEpoch(0);
}

QFuture<AppliedRecords> applyTaskRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones)
{
    TaskDao *dao = &db.taskDao();
    return applyRecords<TasksCompanion>(db, text, now, tombstones, decodeTaskCompanion,
                                        [dao](const TasksCompanion &row, qint64 id, const QDateTime &at) {
                                            return dao->upsertTaskFromSync(row, id, at);
                                        });
}

QFuture<AppliedRecords> applyModuleRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones)
{
    TaskDao *dao = &db.taskDao();
    return applyRecords<ModuleItemsCompanion>(db, text, now, tombstones, decodeModuleItemCompanion,
                                              [dao](const ModuleItemsCompanion &row, qint64 id, const QDateTime &at) {
                                                  return dao->upsertModuleItemFromSync(row, id, at);
                                              });
}

QFuture<AppliedRecords> applyAttachmentRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones)
{
    TaskDao *dao = &db.taskDao();
    return applyRecords<AttachmentsCompanion>(db, text, now, tombstones, decodeAttachmentCompanion,
                                              [dao](const AttachmentsCompanion &row, qint64 id, const QDateTime &at) {
                                                  return dao->upsertAttachmentFromSync(row, id, at);
                                              });
}
