/*
 * Reads, watches, edits and deletes attachments, module records, cabinet tags and tombstones, and
 * applies records and removals that come from the service. Methods that return a future or a
 * stream hand their work to m_db as a job on a SqlConnection; the overloads that take a connection
 * work directly on it, so a caller can batch them. Incoming records go through writeWhenNewer and
 * incoming removals through applyDeletedTombstone, both weighing update times at whole seconds.
 * The removal cores at the end run inside a transaction, and file paths gathered there are deleted
 * from disk only after it is over.
 */
#include "core/db/attachment_file.h"
#include "core/db/attachment_sync_merge.h"
#include "core/db/task_dao.h"
#include "core/models/sync_keys.h"
#include "core/platform/json_text.h"
#include "core/platform/shown_error.h"

namespace {

// These are the tombstone kinds of attachments and tasks. Another known kind is the name of a work
// module, as deleteModuleItemInTransaction writes it and applyDeletedTombstone matches it against
// the module column.
const QString kAttachmentKind = QStringLiteral("attachment");
const QString kTaskKind = QStringLiteral("task");

const QString &attachmentsTable()
{
    return AttachmentsTable::schema().name;
}
const QString &moduleItemsTable()
{
    return ModuleItemsTable::schema().name;
}

// A module record that the user writes: a value past the record's limits is refused with a
// ready-to-show message rather than handed to SQLite.
void refuseOversizedModuleItem(const QString &title, const QString &detail)
{
    // QString::size counts UTF-16 units, so a character outside the Basic Multilingual Plane
    // counts as two. A text exactly at the limit passes.
    if (title.size() > kModuleItemTitleMaxLength)
        throw ShownError(QStringLiteral("标题过长（最多 %1 字），记录未保存").arg(kModuleItemTitleMaxLength));
    if (detail.size() > kModuleItemDetailMaxLength)
        throw ShownError(QStringLiteral("记录内容过长（最多 %1 字），未保存").arg(kModuleItemDetailMaxLength));
}

// Local rows hold whole seconds, so update times are compared at that precision: a record
// whose time differs only in its fraction of a second is the same version.
bool strictlyLater(const QDateTime &candidate, const QDateTime &than)
{
    return toUnixSeconds(candidate) > toUnixSeconds(than);
}

// What a local row that stays takes from the record: nothing, for most tables.
struct KeepsAll
{
    template<class Row>
    void operator()(const Row &) const
    {
    }
};

// A record from the service or a backup: written whole (INSERT OR REPLACE) with the row
// that build makes from the local row, when there is no local row or the record's update
// time is strictly later, or the same and the rule for equal times says so; a local row that
// stays is handed to kept. The read and the write share one transaction, so a local edit that
// lands in between is never overwritten. True when written.
template<class Table, class Build, class Kept = KeepsAll>
bool writeWhenNewer(SqlConnection &connection, qint64 id, const QDateTime &remoteUpdatedAt, Build build,
                    SharedRecords::OnEqualTime onEqual, Kept kept = {})
{
    // Set by the insert alone: it stays false when the local row wins, even if kept then changed
    // that row.
    bool written = false;
    connection.transaction([&] {
        const auto local = selectRow<Table>(connection, QStringLiteral("WHERE id = ?"), {id});
        std::optional<typename Table::Companion> incoming;
        if (local) {
            const qint64 remote = toUnixSeconds(remoteUpdatedAt);
            const qint64 held = toUnixSeconds(local->updatedAt());
            // With a local time of 100, a record at 99 stops here, and so does one at 100 under
            // keepLocal; a record at 101, or at 100 under another rule, goes on to build.
            if (remote < held || (remote == held && onEqual == SharedRecords::OnEqualTime::keepLocal)) {
                kept(*local);
                return;
            }
            // The comparison below needs the finished row, since build may mix in values of the
            // local one: what counts is whether the write would change anything, not whether the
            // record as sent differs.
            incoming = build(local);
            if (remote == held
                && SharedRecords::sameVersion(Table::schema(), writtenColumns(*incoming), local->toColumns()))
                return;
        } else {
            incoming = build(local);
        }
        // REPLACE in SQLite removes the old row and inserts a new one, so a column absent from
        // incoming takes its default, not the old local value. Whatever must survive from the
        // local row has to be put in by build.
        insertRow(connection, *incoming, SqlConnection::OnConflict::Replace);
        written = true;
        // The version replaced in its own second may be known elsewhere too.
        if (local && toUnixSeconds(remoteUpdatedAt) == toUnixSeconds(local->updatedAt()))
            SharedRecords::noteHeld(connection, Table::schema().name, id);
    });
    return written;
}

}  // namespace

// ---- Attachments ----------------------------------------------------------------------

QFuture<std::vector<Attachment>> TaskDao::getAllAttachments()
{
    return m_db.run([](SqlConnection &c) { return selectRows<AttachmentsTable>(c); });
}

// The rows come back in id order, not in the order of ids. An id without a row is left out, and a
// repeated id gives one row.
QFuture<std::vector<Attachment>> TaskDao::getAttachments(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return QtFuture::makeReadyFuture(std::vector<Attachment>());
    QStringList marks;
    SqlParams params;
    // Marks and bound values grow together, one of each per id: ids 7 and 3 give "WHERE id IN (?,
    // ?) ORDER BY id" with 7 and 3 bound.
    for (const qint64 id : ids) {
        marks << QStringLiteral("?");
        params.emplace_back(id);
    }
    const QString clauses = QStringLiteral("WHERE id IN (%1) ORDER BY id").arg(marks.join(QStringLiteral(", ")));
    return m_db.run([clauses, params](SqlConnection &c) { return selectRows<AttachmentsTable>(c, clauses, params); });
}

QFuture<std::optional<Attachment>> TaskDao::getAttachment(qint64 id)
{
    return m_db.run(
        [id](SqlConnection &c) { return selectRow<AttachmentsTable>(c, QStringLiteral("WHERE id = ?"), {id}); });
}

QFuture<std::vector<Attachment>> TaskDao::getTaskAttachments(qint64 taskId)
{
    return m_db.run([taskId](SqlConnection &c) {
        // Without an ORDER BY the row order is up to SQLite, unlike in watchModuleAttachments,
        // which puts the newest first.
        return selectRows<AttachmentsTable>(c, QStringLiteral("WHERE task_id = ?"), {taskId});
    });
}

Stream<std::vector<Attachment>> TaskDao::watchAllAttachments()
{
    return m_db.watch({attachmentsTable()}, [](SqlConnection &c) {
        return selectRows<AttachmentsTable>(c, QStringLiteral("ORDER BY created_at DESC"));
    });
}

Stream<std::vector<Attachment>> TaskDao::watchTaskAttachments(qint64 taskId)
{
    return m_db.watch({attachmentsTable()}, [taskId](SqlConnection &c) {
        return selectRows<AttachmentsTable>(c, QStringLiteral("WHERE task_id = ?"), {taskId});
    });
}

Stream<std::vector<Attachment>> TaskDao::watchModuleAttachments(qint64 moduleItemId)
{
    return m_db.watch({attachmentsTable()}, [moduleItemId](SqlConnection &c) {
        return selectRows<AttachmentsTable>(c, QStringLiteral("WHERE module_item_id = ? ORDER BY created_at DESC"),
                                            {moduleItemId});
    });
}

QFuture<qint64> TaskDao::insertAttachment(const AttachmentsCompanion &row)
{
    return m_db.run([row](SqlConnection &c) { return insertRow(c, row); });
}

QFuture<void> TaskDao::renameAttachment(qint64 id, const QString &name)
{
    // Taken when the method is called, not when the job runs. The new time is what lets the rename
    // win over an older record in writeWhenNewer.
    const QDateTime now = m_db.clock().now();
    return m_db.run([id, name, now](SqlConnection &c) {
        updateRows(c, AttachmentsCompanion{.name = name, .updatedAt = now}, QStringLiteral("id = ?"), {id});
    });
}

QFuture<void> TaskDao::updateAttachmentTags(qint64 id, const QStringList &tags)
{
    // The list replaces the stored tags whole, as one JSON array of strings; an empty list is
    // stored as an empty array, not as null.
    OrderedJson array = OrderedJson::array();
    for (const QString &tag : tags)
        array.push_back(JsonText::string(tag));
    const QString text = JsonText::dump(array);
    const QDateTime now = m_db.clock().now();
    return m_db.run([id, text, now](SqlConnection &c) {
        updateRows(c, AttachmentsCompanion{.tags = text, .updatedAt = now}, QStringLiteral("id = ?"), {id});
    });
}

QFuture<void> TaskDao::updateAttachmentRemoteUrl(qint64 id, const QString &remoteUrl)
{
    // The update time stays: an upload is no edit, so it never outranks an edit or a removal
    // made elsewhere. The write is still this device's own (stamped), so the address goes up.
    return m_db.run([id, remoteUrl](SqlConnection &c) {
        updateRows(c, AttachmentsCompanion{.remoteUrl = remoteUrl}, QStringLiteral("id = ?"), {id});
    });
}

QFuture<void> TaskDao::deleteAttachment(qint64 id)
{
    return m_db.run([id](SqlConnection &c) { c.transaction([&] { deleteAttachmentInTransaction(c, id); }); });
}

QFuture<bool> TaskDao::upsertAttachmentFromSync(const AttachmentsCompanion &row, qint64 id,
                                                const QDateTime &remoteUpdatedAt)
{
    return m_db.run(
        [row, id, remoteUpdatedAt](SqlConnection &c) { return upsertAttachmentFromSync(c, row, id, remoteUpdatedAt); });
}

// The merge sees the local row if there is one, and a local row that wins may still take values
// from the record. That change is not reported: the result is true only when the record itself was
// written.
bool TaskDao::upsertAttachmentFromSync(SqlConnection &c, const AttachmentsCompanion &row, qint64 id,
                                       const QDateTime &remoteUpdatedAt, SharedRecords::OnEqualTime onEqual)
{
    return writeWhenNewer<AttachmentsTable>(
        c, id, remoteUpdatedAt, [&](const auto &local) { return mergeSyncedAttachment(row, id, local); }, onEqual,
        [&](const Attachment &local) {
            // The update time stays: what is carried is no edit.
            if (const std::optional<AttachmentsCompanion> carried = carriedIntoLocal(row, local))
                updateRows(c, *carried, QStringLiteral("id = ?"), {id});
        });
}

// ---- Module records -------------------------------------------------------------------

QFuture<std::vector<ModuleItem>> TaskDao::getAllModuleItems()
{
    return m_db.run([](SqlConnection &c) { return selectRows<ModuleItemsTable>(c); });
}

QFuture<std::optional<ModuleItem>> TaskDao::getModuleItem(qint64 id)
{
    return m_db.run(
        [id](SqlConnection &c) { return selectRow<ModuleItemsTable>(c, QStringLiteral("WHERE id = ?"), {id}); });
}

Stream<std::vector<ModuleItem>> TaskDao::watchAllModuleItems()
{
    return m_db.watch({moduleItemsTable()}, [](SqlConnection &c) { return selectRows<ModuleItemsTable>(c); });
}

Stream<std::vector<ModuleItem>> TaskDao::watchModuleDesc(WorkModule module)
{
    const QString name = nameOf(module);
    return m_db.watch({moduleItemsTable()}, [name](SqlConnection &c) {
        // The id breaks ties between records of equal date: ids 5 and 9 come out as 9, then 5.
        return selectRows<ModuleItemsTable>(c, QStringLiteral("WHERE module = ? ORDER BY date DESC, id DESC"), {name});
    });
}

Stream<std::optional<ModuleItem>> TaskDao::watchModuleItemById(qint64 id)
{
    return m_db.watch({moduleItemsTable()}, [id](SqlConnection &c) {
        return selectRow<ModuleItemsTable>(c, QStringLiteral("WHERE id = ?"), {id});
    });
}

QFuture<qint64> TaskDao::insertModuleItem(const ModuleItemsCompanion &row)
{
    return m_db.run([row](SqlConnection &c) {
        // A title or detail that is absent or null is measured as empty text and passes; whether
        // it may be missing is left to the insert.
        refuseOversizedModuleItem(row.title.valueOr(QString()).value_or(QString()),
                                  row.detail.valueOr(QString()).value_or(QString()));
        return insertRow(c, row);
    });
}

// False means that no row has the item's id, for example because it was deleted meanwhile. No
// clock is read here, unlike in renameAttachment: the update time is the one the item carries.
QFuture<bool> TaskDao::updateModuleItem(const ModuleItem &item)
{
    return m_db.run([item](SqlConnection &c) {
        refuseOversizedModuleItem(item.title(), item.detail());
        return updateRows(c, item, QStringLiteral("id = ?"), {item.id()}) > 0;
    });
}

QFuture<void> TaskDao::deleteModuleItem(const ModuleItem &item)
{
    return m_db.run([item](SqlConnection &c) {
        QStringList files;
        c.transaction([&] { deleteModuleItemInTransaction(c, item, &files); });
        // The files go only after the transaction has returned. If it throws, this line is not
        // reached, so a row that stays does not lose its file.
        deleteAttachmentFiles(files);
    });
}

QFuture<bool> TaskDao::upsertModuleItemFromSync(const ModuleItemsCompanion &row, qint64 id,
                                                const QDateTime &remoteUpdatedAt)
{
    return m_db.run(
        [row, id, remoteUpdatedAt](SqlConnection &c) { return upsertModuleItemFromSync(c, row, id, remoteUpdatedAt); });
}

bool TaskDao::upsertModuleItemFromSync(SqlConnection &c, const ModuleItemsCompanion &row, qint64 id,
                                       const QDateTime &remoteUpdatedAt, SharedRecords::OnEqualTime onEqual)
{
    return writeWhenNewer<ModuleItemsTable>(
        c, id, remoteUpdatedAt,
        [&](const auto &) {
            ModuleItemsCompanion incoming = row;
            // The id passed in overrides the one in row, so that the replace hits the same row
            // whose update time was compared.
            incoming.id = id;
            return incoming;
        },
        onEqual);
}

// ---- Cabinet tags ---------------------------------------------------------------------

Stream<std::vector<CabinetTag>> TaskDao::watchCabinetTags()
{
    return m_db.watch({CabinetTagsTable::schema().name}, [](SqlConnection &c) {
        return selectRows<CabinetTagsTable>(c, QStringLiteral("ORDER BY created_at ASC"));
    });
}

QFuture<void> TaskDao::addCabinetTag(const QString &name)
{
    return m_db.run([name](SqlConnection &c) { upsertRow(c, CabinetTagsCompanion::insert(name)); });
}

QFuture<int> TaskDao::removeCabinetTag(const QString &name)
{
    return m_db.run(
        [name](SqlConnection &c) { return c.remove(CabinetTagsTable::schema(), QStringLiteral("name = ?"), {name}); });
}

// ---- Tombstones -----------------------------------------------------------------------

QFuture<std::vector<DeletedRecord>> TaskDao::pendingDeletes()
{
    return m_db.run([](SqlConnection &c) { return selectRows<DeletedRecordsTable>(c); });
}

// Removes just the tombstones named by keys, so one noted under another key since the caller's
// read stays pending. One transaction covers them all: a failure midway clears none.
QFuture<void> TaskDao::clearDeletes(const std::vector<DeletedRecordKey> &keys)
{
    return m_db.run([keys](SqlConnection &c) {
        c.transaction([&] {
            for (const auto &[kind, remoteId] : keys)
                c.remove(DeletedRecordsTable::schema(), QStringLiteral("kind = ? AND remote_id = ?"), {kind, remoteId});
        });
    });
}

QFuture<bool> TaskDao::applyDeletedTombstone(const QString &kind, qint64 id, const QDateTime &deletedAt)
{
    return m_db.run([kind, id, deletedAt](SqlConnection &c) {
        QStringList files;
        const bool removed = inTransaction(c, [&] { return applyDeletedTombstone(c, kind, id, deletedAt, &files); });
        deleteAttachmentFiles(files);
        return removed;
    });
}

// Applies one removal and tells whether a row was removed. An unknown kind, a missing row and a
// row changed later all give false and remove nothing. filesToDelete must not be null: removing a
// task or module record adds paths to it, and the caller deletes those files once its own
// transaction is over.
bool TaskDao::applyDeletedTombstone(SqlConnection &c, const QString &kind, qint64 id, const QDateTime &deletedAt,
                                    QStringList *filesToDelete, bool ownWrite, const QSet<qint64> &loggedAttachments)
{
    // The last branch below takes a kind that is neither task nor attachment for a module, so
    // unknown kinds are turned away first.
    if (!syncKeyOfKind(kind))
        return false;
    // A row changed after the removal on the service stays; an equal time removes it.
    const auto removable = [&](const auto &row) { return row && !strictlyLater(row->updatedAt(), deletedAt); };
    const SharedRecords::Removal removal = SharedRecords::Removal::pulled(deletedAt, loggedAttachments);
    // Declared outside the transaction so that the scope lasts until it has finished. With
    // ownWrite it stays empty, and the writes count as this device's own.
    std::optional<SqlConnection::RemoteWriteScope> remote;
    if (!ownWrite)
        remote.emplace(c);
    return inTransaction(c, [&] {
        if (kind == kTaskKind) {
            // With deletedAt at 100, a task updated at 100 goes and one updated at 101 stays.
            if (!removable(selectRow<TasksTable>(c, QStringLiteral("WHERE id = ?"), {id})))
                return false;
            *filesToDelete += removeTaskForGood(c, id, removal);
        } else if (kind == kAttachmentKind) {
            // deleteAttachmentInTransaction does not ask whether the row exists or is newer, so
            // the check comes first, in the same transaction.
            if (!removable(selectRow<AttachmentsTable>(c, QStringLiteral("WHERE id = ?"), {id})))
                return false;
            deleteAttachmentInTransaction(c, id, removal);
        } else {
            // Of the module the removal names only: ids stored before ids were made unique
            // across devices can repeat between modules.
            const auto item = selectRow<ModuleItemsTable>(c, QStringLiteral("WHERE id = ? AND module = ?"), {id, kind});
            if (!removable(item))
                return false;
            deleteModuleItemInTransaction(c, *item, filesToDelete, removal);
        }
        return true;
    });
}

bool TaskDao::holdsRecordOfKind(SqlConnection &c, const QString &kind, qint64 id)
{
    if (!syncKeyOfKind(kind))
        return false;
    const TableSchema &table = kind == kTaskKind         ? TasksTable::schema()
                               : kind == kAttachmentKind ? AttachmentsTable::schema()
                                                         : ModuleItemsTable::schema();
    // A table name cannot be bound as a parameter, so it is quoted and put into the text, while
    // the id is bound.
    return c.selectOne(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(quoteIdentifier(table.name)), {id})
        .has_value();
}

void TaskDao::notePendingRemoval(SqlConnection &c, const QString &kind, qint64 id, const QDateTime &removedAt)
{
    // A tombstone already noted for the record keeps its first time; a second call changes
    // nothing.
    if (!c.selectOne(QStringLiteral("SELECT 1 FROM deleted_records WHERE kind = ? AND remote_id = ?"), {kind, id}))
        insertRow(c, DeletedRecordsCompanion::insert(kind, id, removedAt));
}

// ---- Removal cores --------------------------------------------------------------------

void TaskDao::removeOwnedAttachments(SqlConnection &connection, const QString &ownerColumn, qint64 ownerId,
                                     QStringList *filesToDelete, const SharedRecords::Removal &removal)
{
    // One routine serves both kinds of owner: the column is task_id for a task and module_item_id
    // for a module record.
    const QString where = quoteIdentifier(ownerColumn) + QStringLiteral(" = ?");
    for (const Attachment &attachment :
         selectRows<AttachmentsTable>(connection, QStringLiteral("WHERE ") + where, {ownerId})) {
        // An attachment that the removal does not take keeps its row and its file, even though the
        // owner goes.
        if (!removal.takes(attachment.id(), attachment.updatedAt()))
            continue;
        filesToDelete->append(attachment.path());
        SharedRecords::noteRemoval(connection, kAttachmentKind, attachment.id(), attachment.updatedAt(), removal,
                                   false);
        connection.remove(AttachmentsTable::schema(), QStringLiteral("id = ?"), {attachment.id()});
    }
}

void TaskDao::deleteAttachmentInTransaction(SqlConnection &connection, qint64 id, const SharedRecords::Removal &removal)
{
    // The tombstone is written even when no row has the id.
    const auto row = selectRow<AttachmentsTable>(connection, QStringLiteral("WHERE id = ?"), {id});
    // The row is read before it is removed because its update time goes into the note. With no
    // row, time 0 stands in, earlier than any real edit.
    SharedRecords::noteRemoval(connection, kAttachmentKind, id,
                               row ? row->updatedAt() : QDateTime::fromSecsSinceEpoch(0), removal, true);
    connection.remove(AttachmentsTable::schema(), QStringLiteral("id = ?"), {id});
}

void TaskDao::deleteModuleItemInTransaction(SqlConnection &connection, const ModuleItem &item,
                                            QStringList *filesToDelete, const SharedRecords::Removal &removal)
{
    // This runs for every module, so the attachments are noted as removed even where the record
    // itself gets no tombstone below.
    removeOwnedAttachments(connection, QStringLiteral("module_item_id"), item.id(), filesToDelete, removal);
    // Records of a module that is not synchronised (duty) stay on the device: no tombstone.
    if (moduleDocumentKey(item.module()))
        SharedRecords::noteRemoval(connection, nameOf(item.module()), item.id(), item.updatedAt(), removal, true);
    connection.remove(ModuleItemsTable::schema(), QStringLiteral("id = ?"), {item.id()});
}
