#pragma once

#include "core/db/app_database.h"
#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/models/checklist_item.h"
#include "core/models/partner_unit.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <optional>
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
    // Sets the status. Done on a task with a repeat rule does not complete it: the deadline
    // moves to the next occurrence, the repeat count rises by one, the completion time is
    // cleared and the status follows the new deadline. Otherwise done stamps the completion
    // time and any other status clears it. An id without a row changes nothing.
    QFuture<void> updateStatus(qint64 id, TaskStatus status, std::optional<QDateTime> now = std::nullopt);
    // Moves the deadline; the status follows it (done stays done, completion time kept).
    // False when no row has the id.
    QFuture<bool> postponeTask(qint64 id, const QDateTime &deadline, std::optional<QDateTime> at = std::nullopt);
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
    static QStringList removeTaskForGood(SqlConnection &connection, qint64 id);

    // ---- Attachments, module records, cabinet tags, tombstones and settings documents ----

private:
    AppDatabase &m_db;
};
