#include "core/sync/keep_apart.h"

#include "core/db/attachments_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/db/sql_connection.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/models/sync_keys.h"
#include "core/platform/json_text.h"
#include "core/stages/task_stages.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_record_codec.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

// A document's state for the account: the device met it ("begun"), and its records have been
// in step with the account once ("checked").
const QString kBegun = QStringLiteral("begun");
const QString kChecked = QStringLiteral("checked");

OrderedJson readStates(SqlConnection &c, const QString &syncNamespace)
{
    const std::optional<QString> text = readSettingValue(c, KeepApart::rowKeyOf(syncNamespace));
    std::optional<OrderedJson> states = text ? JsonText::parse(*text) : std::nullopt;
    return states && states->is_object() ? *states : OrderedJson::object();
}

QString stateOf(const OrderedJson &states, const QString &key)
{
    return JsonText::textFormOf(states, key.toUtf8().constData());
}

// The document's module; empty for the tasks and the attachments.
QString moduleOfKey(const QString &key)
{
    for (const WorkModule module : EnumValues<WorkModule>::all) {
        if (moduleDocumentKey(module) == key)
            return nameOf(module);
    }
    return {};
}

// Gives the row of the table another id: the same row under the new id, written through the
// table's description (the watches of the table see both ids).
void moveRow(SqlConnection &c, const TableSchema &table, qint64 from, qint64 to)
{
    std::optional<SqlRow> row =
        c.selectOne(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(quoteIdentifier(table.name)), {from});
    if (!row)
        return;
    row->set(QStringLiteral("id"), SqlValue(to));
    c.remove(table, QStringLiteral("id = ?"), {from});
    c.insert(table, *row);
}

void moveLinks(SqlConnection &c, const TableSchema &table, const QString &column, qint64 from, qint64 to)
{
    SqlRow link;
    link.append(column, SqlValue(to));
    c.update(table, link, column + QStringLiteral(" = ?"), {from});
}

// The stage records follow their tasks, and the attachments' places in them their attachments.
void moveInStages(SqlConnection &c, const QHash<QString, QString> &tasks, const QHash<QString, QString> &attachments)
{
    if (tasks.isEmpty() && attachments.isEmpty())
        return;
    const QString rowKey = QString::fromLatin1(kTaskStagesSettingKey);
    const std::optional<QString> text = readSettingValue(c, rowKey);
    const std::optional<TaskStagesMap> stages = text ? tryDecodeTaskStagesKv(*text) : std::nullopt;
    if (!stages)
        return;
    TaskStagesMap moved;
    bool changed = false;
    for (const auto &[taskId, record] : *stages) {
        StageTextMap places;
        for (const auto &[attachmentId, stageId] : record.att()) {
            const QString id = attachments.value(attachmentId, attachmentId);
            changed = changed || id != attachmentId;
            places.set(id, stageId);
        }
        const QString id = tasks.value(taskId, taskId);
        changed = changed || id != taskId;
        moved.set(id, record.copyWith({.att = places}));
    }
    if (!changed)
        return;
    // Not a change of the stages of this device's own: the document stays pending or not as it
    // was (a settings document goes up whole, over the account's).
    const SqlConnection::RemoteWriteScope remote(c);
    writeSettingValue(c, rowKey, encodeTaskStagesKv(moved));
}

const TableSchema &tableOfKey(const QString &key)
{
    return key == kTasksDocumentKey         ? TasksTable::schema()
           : key == kAttachmentsDocumentKey ? AttachmentsTable::schema()
                                            : ModuleItemsTable::schema();
}

bool pushedBefore(SqlConnection &c, const QString &syncNamespace, const QString &key)
{
    const SyncMetaMap meta = SyncMetaStore::decodeMeta(readSettingValue(c, SyncMetaStore::metaRowKeyOf(syncNamespace)));
    const SyncMetaEntry *entry = meta.find(key);
    return entry && entry->contains(QStringLiteral("p"));
}

}  // namespace

namespace KeepApart {

QString rowKeyOf(const QString &syncNamespace)
{
    return QStringLiteral("sync_ids_apart_") + syncNamespace;
}

bool holdsOldIdsIn(SqlConnection &connection, const QString &key)
{
    const TableSchema &table = tableOfKey(key);
    const QString module = moduleOfKey(key);
    // The ids below the floor are a range of the primary key: no scan of the table.
    return connection
        .selectOne(
            QStringLiteral("SELECT 1 AS found FROM %1 WHERE id < ?%2 LIMIT 1")
                .arg(quoteIdentifier(table.name), module.isEmpty() ? QString() : QStringLiteral(" AND module = ?")),
            module.isEmpty() ? SqlParams{SharedRecords::kTaggedIdFloor}
                             : SqlParams{SharedRecords::kTaggedIdFloor, module})
        .has_value();
}

bool uncheckedIn(SqlConnection &connection, const QString &syncNamespace, const QString &key)
{
    return stateOf(readStates(connection, syncNamespace), key) != kChecked;
}

void noteCheckedIn(SqlConnection &connection, const QString &syncNamespace, const QStringList &keys)
{
    OrderedJson states = readStates(connection, syncNamespace);
    bool changed = false;
    for (const QString &key : keys) {
        if (stateOf(states, key) == kChecked)
            continue;
        states[key.toStdString()] = kChecked.toStdString();
        changed = true;
    }
    if (changed)
        writeSettingValue(connection, rowKeyOf(syncNamespace), QString::fromStdString(states.dump()));
}

int moveApartIn(SqlConnection &c, const QString &syncNamespace, const QString &key, const OrderedJson &records)
{
    if (!records.is_array())
        return 0;
    OrderedJson states = readStates(c, syncNamespace);
    const QString state = stateOf(states, key);
    const bool checked = state == kChecked;
    if (checked && !holdsOldIdsIn(c, key))
        return 0;
    const bool firstMet = state.isEmpty();
    // A device that pushed the document to the account before these states were kept (its
    // bookkeeping notes the push) holds the account's records and its own already merged.
    if (firstMet && pushedBefore(c, syncNamespace, key)) {
        noteCheckedIn(c, syncNamespace, {key});
        return 0;
    }
    const QString module = moduleOfKey(key);
    const TableSchema &table = tableOfKey(key);
    const QString kind = key == kTasksDocumentKey         ? QStringLiteral("task")
                         : key == kAttachmentsDocumentKey ? QStringLiteral("attachment")
                                                          : module;

    // This device's records that have not been in step with the account: id to creation time
    // and update time. Module records share one table: a record of a module whose document has
    // been in step stays; one of a module without a document (duty) never was. Of a document
    // that has been in step, only the records with ids from before the id scheme: one of them
    // can come later (an archive from before the scheme imported, a guest's data), and its id
    // may be another record's on the account.
    QHash<qint64, std::pair<qint64, qint64>> local;
    const bool modules = !module.isEmpty();
    c.forEachRow(QStringLiteral("SELECT id, created_at, updated_at%1 FROM %2%3")
                     .arg(modules ? QStringLiteral(", module") : QString(), quoteIdentifier(table.name),
                          checked ? QStringLiteral(" WHERE id < ?") : QString()),
                 checked ? SqlParams{SharedRecords::kTaggedIdFloor} : SqlParams{}, [&](const SqlResultRow &row) {
                     if (modules) {
                         const auto rowModule = enumFromName<WorkModule>(row.text(3));
                         const std::optional<QString> own = rowModule ? moduleDocumentKey(*rowModule) : std::nullopt;
                         if (checked ? own != key : own && stateOf(states, *own) == kChecked)
                             return;
                     }
                     local.insert(row.integer(0), {row.integer(1), row.integer(2)});
                 });
    QSet<qint64> removals;
    if (firstMet) {
        for (const SqlRow &row :
             c.select(QStringLiteral("SELECT remote_id FROM deleted_records WHERE kind = ?"), {kind}))
            removals.insert(row.integer(QStringLiteral("remote_id")));
    }

    // The account's records of those ids that are other records: created at another second.
    QList<qint64> others;
    QList<qint64> removalsOfOthers;
    for (const OrderedJson &record : records) {
        const OrderedJson *idValue = record.is_object() ? JsonText::member(record, "id") : nullptr;
        if (!idValue || !idValue->is_number_integer())
            continue;
        const qint64 id = idValue->get<qint64>();
        if (removals.contains(id))
            removalsOfOthers << id;
        const auto held = local.constFind(id);
        if (held == local.cend())
            continue;
        // A record without a creation time cannot be told apart: it is taken for the same one
        // (a copy of it pulled here got the time of that pull).
        const std::optional<QDateTime> created = parseSyncDate(JsonText::member(record, "createdAt"));
        if (!created || toUnixSeconds(*created) == held->first)
            continue;
        // Of a document in step: a copy of this very version is the account's, in step.
        const std::optional<QDateTime> updated = parseSyncDate(JsonText::member(record, "updatedAt"));
        if (!checked || !updated || toUnixSeconds(*updated) != held->second)
            others << id;
    }
    if (others.isEmpty() && removalsOfOthers.isEmpty() && !firstMet)
        return 0;

    c.transaction([&] {
        QHash<QString, QString> movedTasks;
        QHash<QString, QString> movedAttachments;
        for (const qint64 from : std::as_const(others)) {
            const qint64 to = SharedRecords::newIdIn(c, table);
            moveRow(c, table, from, to);
            if (table.name == TasksTable::schema().name) {
                moveLinks(c, AttachmentsTable::schema(), QStringLiteral("task_id"), from, to);
                moveLinks(c, TaskLogsTable::schema(), QStringLiteral("task_id"), from, to);
                movedTasks.insert(QString::number(from), QString::number(to));
            } else if (table.name == AttachmentsTable::schema().name) {
                movedAttachments.insert(QString::number(from), QString::number(to));
            } else {
                moveLinks(c, AttachmentsTable::schema(), QStringLiteral("module_item_id"), from, to);
            }
        }
        moveInStages(c, movedTasks, movedAttachments);
        // What this device removed before it met the account was never the account's.
        for (const qint64 id : std::as_const(removalsOfOthers))
            c.remove(DeletedRecordsTable::schema(), QStringLiteral("kind = ? AND remote_id = ?"), {kind, id});
        if (firstMet) {
            states[key.toStdString()] = kBegun.toStdString();
            writeSettingValue(c, rowKeyOf(syncNamespace), QString::fromStdString(states.dump()));
        }
    });
    return int(others.size());
}

}  // namespace KeepApart
