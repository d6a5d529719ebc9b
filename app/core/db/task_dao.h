#pragma once

#include "core/db/app_database.h"
#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/shared_records.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/models/checklist_item.h"
#include "core/models/partner_unit.h"
#include "core/rules/doc_templates.h"
#include "core/rules/notify_templates.h"
#include "core/rules/user_profile.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The one way screens, services and sync read and change tasks and their satellites
// (attachments, module records, cabinet tags, tombstones and the settings documents).
// Every operation is one job on the database worker; an operation that reads and then
// writes does both inside one transaction, so overlapping calls never lose an update.
// Watches emit when listened to and again after each committed write to a table they read.
class TaskDao
{
public:
    explicit TaskDao(AppDatabase &db);

    // ---- Tasks --------------------------------------------------------------------------
    // A task is live while deletedAt is null, else in the recycle bin. Operations that do
    // not filter on deletedAt see recycle-bin tasks too. "Now" is read once per call, when
    // the call is made; date columns keep whole seconds.

    // Every task, recycle bin included, in table order.
    QFuture<std::vector<Task>> getAllTasks();
    // The live tasks, in table order.
    QFuture<std::vector<Task>> getActiveTasks();
    QFuture<std::optional<Task>> getById(qint64 id);
    // Live tasks of exactly that department.
    QFuture<qint64> countByDepartment(const QString &department);

    // Live tasks, deadline ascending.
    Stream<std::vector<Task>> watchAll();
    // Every task, recycle bin included, deadline ascending.
    Stream<std::vector<Task>> watchAllIncludingDeleted();
    // Recycle-bin tasks, latest deletion first (then larger id first).
    Stream<std::vector<Task>> watchDeleted();
    Stream<std::optional<Task>> watchById(qint64 id);

    // Inserts the present columns; the others take their defaults. Gives the new id.
    QFuture<qint64> insertTask(const TasksCompanion &task);
    // Writes every column of the task over the row with its id, with the status derived
    // again from the deadline and now. The update time is written as given. True when a
    // row was replaced.
    QFuture<bool> updateTask(const Task &task);
    // Writes only the present columns over the row as it is now, in one transaction, so a
    // change that another writer made meanwhile to the other columns survives. With a
    // deadline among them, the status is derived again from the row's status, the new
    // deadline and now. False when no row has the id.
    QFuture<bool> updateTaskFields(qint64 id, const TasksCompanion &changes);
    // Sets the status. Done on a task with a repeat rule does not complete it: the deadline
    // moves to the next occurrence, the repeat count rises by one, the completion time is
    // cleared and the status follows the new deadline. Otherwise done stamps the completion
    // time and any other status clears it. An id without a row changes nothing.
    QFuture<void> updateStatus(qint64 id, TaskStatus status, std::optional<QDateTime> now = std::nullopt);
    // Takes back the roll-on that completing a repeating task made: while the task's repeat
    // count still stands one above `countBefore`, the deadline returns to `deadlineBefore`,
    // the count to `countBefore` (NULL when it was 0 and unset before), the completion time
    // is cleared and the status follows the deadline. False when the task has gone or has
    // moved on since (nothing is written then).
    QFuture<bool> undoRepeatRollOn(qint64 id, const QDateTime &deadlineBefore, std::optional<qint64> countBefore,
                                   std::optional<QDateTime> at = std::nullopt);
    // Moves the deadline; the status follows it (done stays done, completion time kept). The
    // update time is the clock's at the call, never a screen's "now" of the day. False when no
    // row has the id.
    QFuture<bool> postponeTask(qint64 id, const QDateTime &deadline);
    // The setters write the value as passed and stamp the update time.
    QFuture<void> saveName(qint64 id, const QString &name);
    // Entries with a blank text are left out.
    QFuture<void> saveChecklist(qint64 id, const QList<ChecklistItem> &items);
    QFuture<void> saveRemark(qint64 id, const QString &remark);
    QFuture<void> saveWorkSummary(qint64 id, const QString &summary);
    QFuture<void> savePartners(qint64 id, const QList<PartnerUnit> &partners);
    // Moves the task to the recycle bin.
    QFuture<void> softDeleteTask(qint64 id);
    // Moves the live tasks of the categories (and, with a cutoff, due at or before it) to the
    // recycle bin; gives their number. An empty list changes nothing.
    QFuture<int> softDeleteRange(const QStringList &categories, std::optional<QDateTime> cutoff = std::nullopt);
    // Takes the task out of the recycle bin; its status follows its deadline (done stays
    // done). False when no row has the id.
    QFuture<bool> restoreTask(qint64 id);
    // Renames the category on every task, recycle bin included; gives the number changed.
    QFuture<int> reassignCategory(const QString &from, const QString &to);
    // Moves every task of the department, recycle bin included, to the trimmed new name, or
    // to none when it is missing or blank; gives the number changed.
    QFuture<int> reassignDepartment(const QString &from, const std::optional<QString> &to);
    // Removes the task for good (see removeTaskForGood), then deletes its attachments'
    // files. The tombstones are written even when no task has the id.
    QFuture<void> deleteTask(qint64 id);
    // Removes for good, one by one, the recycle-bin tasks deleted more than 30 days (of 24
    // hours) ago; gives how many were found. A failure stops it; those removed stay removed.
    // The clock counts only as far as the latest update time of a record this device holds or
    // held: a clock that runs ahead empties no bin early, on this device or through it on others.
    QFuture<int> purgeExpiredRecycleBin();
    // Stores a task pulled from the service or a backup, replacing the local row, unless a
    // local row exists whose update time is not strictly earlier (compared in whole
    // seconds, as stored). The local repeat rule and count are kept (the records carry
    // neither); a new row gets none. True when written.
    QFuture<bool> upsertTaskFromSync(const TasksCompanion &task, qint64 id, const QDateTime &remoteUpdatedAt);

    // The core of removing a task for good, for a job on the worker: in one transaction
    // (a savepoint inside the caller's), a tombstone per attachment of the task, its logs
    // and attachments removed, a "task" tombstone, the task row removed. Gives the
    // attachments' file paths, which the caller deletes (deleteAttachmentFile) only after
    // the outermost transaction has committed.
    static QStringList removeTaskForGood(SqlConnection &connection, qint64 id,
                                         const SharedRecords::Removal &removal = SharedRecords::Removal::own());

    // The cores of the three guarded upserts below, for a job on the worker that writes more
    // than one record in its own transaction (a backup import). Same rules and results.
    // A pull passes OnEqualTime::takeDiffering (shared_records.h).
    static bool upsertTaskFromSync(SqlConnection &connection, const TasksCompanion &task, qint64 id,
                                   const QDateTime &remoteUpdatedAt,
                                   SharedRecords::OnEqualTime onEqual = SharedRecords::OnEqualTime::keepLocal);
    // The guarded upsert's write of a record the table does not hold, in one statement; false
    // (and nothing written) when a row of that id is there, which the guarded upsert then
    // weighs. For a caller that expects most records to be new (a first pull).
    static bool insertTaskFromSyncIfAbsent(SqlConnection &connection, const TasksCompanion &task, qint64 id);
    static bool upsertAttachmentFromSync(SqlConnection &connection, const AttachmentsCompanion &row, qint64 id,
                                         const QDateTime &remoteUpdatedAt,
                                         SharedRecords::OnEqualTime onEqual = SharedRecords::OnEqualTime::keepLocal);
    static bool upsertModuleItemFromSync(SqlConnection &connection, const ModuleItemsCompanion &row, qint64 id,
                                         const QDateTime &remoteUpdatedAt,
                                         SharedRecords::OnEqualTime onEqual = SharedRecords::OnEqualTime::keepLocal);

    // ---- Attachments, module records, cabinet tags, tombstones and settings documents ----

    // A tombstone to clear: its kind and the id of the removed row.
    using DeletedRecordKey = std::pair<QString, qint64>;

    // Attachments. Lists without a stated order come in table order.
    QFuture<std::vector<Attachment>> getAllAttachments();
    QFuture<std::optional<Attachment>> getAttachment(qint64 id);
    // The rows of these ids that exist, by id ascending.
    QFuture<std::vector<Attachment>> getAttachments(const QList<qint64> &ids);
    QFuture<std::vector<Attachment>> getTaskAttachments(qint64 taskId);
    // Newest creation time first.
    Stream<std::vector<Attachment>> watchAllAttachments();
    Stream<std::vector<Attachment>> watchTaskAttachments(qint64 taskId);
    // Newest creation time first.
    Stream<std::vector<Attachment>> watchModuleAttachments(qint64 moduleItemId);
    // A plain insert; the new row's id.
    QFuture<qint64> insertAttachment(const AttachmentsCompanion &row);
    // The setters write their column as passed and stamp updated_at with now; an id
    // without a row changes nothing.
    QFuture<void> renameAttachment(qint64 id, const QString &name);
    // tags = the JSON array of the texts, in the given order.
    QFuture<void> updateAttachmentTags(qint64 id, const QStringList &tags);
    // The address of the uploaded copy; the update time stays (an upload is no edit).
    QFuture<void> updateAttachmentRemoteUrl(qint64 id, const QString &remoteUrl);
    // Writes the "attachment" tombstone and removes the row in one transaction; the file on
    // disk stays. The tombstone is written even when no row has the id.
    QFuture<void> deleteAttachment(qint64 id);
    // Takes a record from the service or a backup when remoteUpdatedAt is strictly later
    // than the local row's update time (or there is no local row), merged with the local
    // row (mergeSyncedAttachment); true when written. A local row that stays takes the
    // record's upload address, open count and last open time where they are news to it
    // (carriedIntoLocal), its update time unchanged.
    QFuture<bool> upsertAttachmentFromSync(const AttachmentsCompanion &row, qint64 id,
                                           const QDateTime &remoteUpdatedAt);

    // Records of the work modules.
    QFuture<std::vector<ModuleItem>> getAllModuleItems();
    QFuture<std::optional<ModuleItem>> getModuleItem(qint64 id);
    Stream<std::vector<ModuleItem>> watchAllModuleItems();
    // The records of one module, latest date first, then highest id first.
    Stream<std::vector<ModuleItem>> watchModuleDesc(WorkModule module);
    Stream<std::optional<ModuleItem>> watchModuleItemById(qint64 id);
    // A title or detail longer than kModuleItemTitleMaxLength or kModuleItemDetailMaxLength
    // fails the write with a ShownError before any SQL runs (here and in updateModuleItem).
    QFuture<qint64> insertModuleItem(const ModuleItemsCompanion &row);
    // Replaces every column of the row with the record's id (the caller stamps updated_at);
    // true when a row was replaced.
    QFuture<bool> updateModuleItem(const ModuleItem &item);
    // Removes the record and its attachments with their tombstones in one transaction (the
    // record's own tombstone only when its module is synchronised), then their files.
    QFuture<void> deleteModuleItem(const ModuleItem &item);
    // Takes a record from the service or a backup when remoteUpdatedAt is strictly later
    // than the local row's update time (or there is no local row); true when written.
    QFuture<bool> upsertModuleItemFromSync(const ModuleItemsCompanion &row, qint64 id,
                                           const QDateTime &remoteUpdatedAt);

    // Cabinet tags.
    // Oldest first.
    Stream<std::vector<CabinetTag>> watchCabinetTags();
    // Adds the name as passed; an existing tag of that name stays as it is.
    QFuture<void> addCabinetTag(const QString &name);
    // The number of tags removed. Attachments keep the tag in their own tag lists.
    QFuture<int> removeCabinetTag(const QString &name);

    // Tombstones.
    QFuture<std::vector<DeletedRecord>> pendingDeletes();
    // Removes every tombstone that matches a pair (kind and id), pair by pair.
    QFuture<void> clearDeletes(const std::vector<DeletedRecordKey> &keys);
    // Applies a removal that happened on the service at `deletedAt`: removes the local task
    // (as deleteTask), attachment (as deleteAttachment, file kept) or synchronised module
    // record (as deleteModuleItem) unless it is missing or was changed after deletedAt.
    // Kinds without a synchronised document are ignored. True when a row was removed. The
    // removal is no change of this device's own: the local change stamps stay.
    QFuture<bool> applyDeletedTombstone(const QString &kind, qint64 id, const QDateTime &deletedAt);
    // The same inside the caller's job; the removed attachments' files are added to
    // `filesToDelete`, for the caller to delete after the outermost transaction has committed.
    // ownWrite: a removal of this device's own that waits to be sent (its tombstone is there
    // already), which stamps the local changes. loggedAttachments: the attachments the same log
    // removes by entries of their own, which the removal of their owner leaves to them.
    static bool applyDeletedTombstone(SqlConnection &connection, const QString &kind, qint64 id,
                                      const QDateTime &deletedAt, QStringList *filesToDelete, bool ownWrite = false,
                                      const QSet<qint64> &loggedAttachments = {});
    // Whether the row a tombstone of that kind names is in the database, inside the caller's
    // job: a task (the recycle bin's too), an attachment, or for a synchronised module's kind a
    // module record of that id. False for kinds without a synchronised document.
    static bool holdsRecordOfKind(SqlConnection &connection, const QString &kind, qint64 id);
    // Notes a removal for the next push at its own time, inside the caller's job, unless one
    // of that record is noted already.
    static void notePendingRemoval(SqlConnection &connection, const QString &kind, qint64 id,
                                   const QDateTime &removedAt);

    // Settings documents (app_settings rows). Each watch emits again after every change of
    // app_settings; saves only write the row (asking for a push is the caller's part).
    // The category list: the built-ins while the row is absent.
    Stream<QStringList> watchAllCategories();
    // At start-up: writes the current-format categories row when it is absent or older.
    QFuture<void> ensureCategoriesBootstrap();
    QFuture<void> saveCustomCategories(const QStringList &names);
    // Writes the category list and moves every task filed under exactly `from` (recycle bin
    // included) to `to`, in one transaction: both change or neither does. Gives the number of
    // tasks moved.
    QFuture<int> saveCategoriesMovingTasks(const QStringList &names, const QString &from, const QString &to);
    // Empty while the row is absent.
    Stream<QStringList> watchDepartments();
    QFuture<void> saveDepartments(const QStringList &names);
    // Nothing while the row is absent or unreadable.
    QFuture<std::optional<UserProfileKv>> getUserProfileKv();
    Stream<std::optional<UserProfileKv>> watchUserProfileKv();
    QFuture<void> saveUserProfileKv(const UserProfileKv &profile);
    // At start-up: writes the built-in templates when the row is absent; a present row,
    // whatever it holds, stays.
    QFuture<void> ensureDocTemplatesBootstrap();
    // The built-in templates while the row is absent.
    Stream<QList<DocTemplate>> watchDocTemplates();
    QFuture<void> saveDocTemplates(const QList<DocTemplate> &templates);
    // Empty while the row is absent.
    Stream<QList<NotifyTemplate>> watchNotifyTemplates();
    QFuture<void> saveNotifyTemplates(const QList<NotifyTemplate> &templates);

private:
    // Removal cores; each runs inside the caller's transaction and appends the paths of
    // the removed attachment files to `filesToDelete`, for the caller to delete after the
    // commit.
    // The attachments whose ownerColumn holds ownerId, each with its tombstone.
    static void removeOwnedAttachments(SqlConnection &connection, const QString &ownerColumn, qint64 ownerId,
                                       QStringList *filesToDelete, const SharedRecords::Removal &removal);
    static void deleteAttachmentInTransaction(SqlConnection &connection, qint64 id,
                                              const SharedRecords::Removal &removal = SharedRecords::Removal::own());
    static void deleteModuleItemInTransaction(SqlConnection &connection, const ModuleItem &item,
                                              QStringList *filesToDelete,
                                              const SharedRecords::Removal &removal = SharedRecords::Removal::own());

    // The settings row of a key, watched and mapped on the worker.
    template<class T>
    Stream<T> watchSetting(const QString &key, std::function<T(const std::optional<QString> &)> map);
    QFuture<void> writeSetting(const QString &key, const QString &value);

    AppDatabase &m_db;
};
