#pragma once

#include "core/db/app_database.h"
#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/logic/doc_templates.h"
#include "core/logic/notify_templates.h"
#include "core/logic/user_profile.h"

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

    // ---- Attachments, module records, cabinet tags, tombstones and settings documents ----

    // A tombstone to clear: its kind and the id of the removed row.
    using DeletedRecordKey = std::pair<QString, qint64>;

    // Attachments. Lists without a stated order come in table order.
    QFuture<std::vector<Attachment>> getAllAttachments();
    QFuture<std::optional<Attachment>> getAttachment(qint64 id);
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
    QFuture<void> updateAttachmentRemoteUrl(qint64 id, const QString &remoteUrl);
    // Writes the "attachment" tombstone and removes the row in one transaction; the file on
    // disk stays. The tombstone is written even when no row has the id.
    QFuture<void> deleteAttachment(qint64 id);
    // Takes a record from the service or a backup when remoteUpdatedAt is strictly later
    // than the local row's update time (or there is no local row), merged with the local
    // row (mergeSyncedAttachment); true when written.
    QFuture<bool> upsertAttachmentFromSync(const AttachmentsCompanion &row, qint64 id,
                                           const QDateTime &remoteUpdatedAt);

    // Records of the work modules.
    QFuture<std::vector<ModuleItem>> getAllModuleItems();
    QFuture<std::optional<ModuleItem>> getModuleItem(qint64 id);
    Stream<std::vector<ModuleItem>> watchAllModuleItems();
    // The records of one module, latest date first, then highest id first.
    Stream<std::vector<ModuleItem>> watchModuleDesc(WorkModule module);
    Stream<std::optional<ModuleItem>> watchModuleItemById(qint64 id);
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
    // Kinds without a synchronised document are ignored. True when a row was removed.
    QFuture<bool> applyDeletedTombstone(const QString &kind, qint64 id, const QDateTime &deletedAt);

    // Settings documents (app_settings rows). Each watch emits again after every change of
    // app_settings; saves only write the row (asking for a push is the caller's part).
    // The category list: the built-ins while the row is absent.
    Stream<QStringList> watchAllCategories();
    // At start-up: writes the current-format categories row when it is absent or older.
    QFuture<void> ensureCategoriesBootstrap();
    QFuture<void> saveCustomCategories(const QStringList &names);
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
    // The task, its logs and attachments, with an "attachment" tombstone per attachment and
    // a "task" tombstone (written even when no row has the id).
    static void deleteTaskInTransaction(SqlConnection &connection, qint64 id, QStringList *filesToDelete);
    // The attachments whose ownerColumn holds ownerId, each with its tombstone.
    static void removeOwnedAttachments(SqlConnection &connection, const QString &ownerColumn, qint64 ownerId,
                                       QStringList *filesToDelete);
    static void deleteAttachmentInTransaction(SqlConnection &connection, qint64 id);
    static void deleteModuleItemInTransaction(SqlConnection &connection, const ModuleItem &item,
                                              QStringList *filesToDelete);
    static void addTombstone(SqlConnection &connection, const QString &kind, qint64 remoteId);

    // The settings row of a key, watched and mapped on the worker.
    template<class T>
    Stream<T> watchSetting(const QString &key, std::function<T(const std::optional<QString> &)> map);
    QFuture<void> writeSetting(const QString &key, const QString &value);

    AppDatabase &m_db;
};
