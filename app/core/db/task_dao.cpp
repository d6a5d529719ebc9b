#include "core/db/task_dao.h"

#include "core/db/attachment_file.h"
#include "core/rules/repeat_rules.h"

#include <algorithm>

namespace {

// 30 days of 24 hours: how long a task stays in the recycle bin.
constexpr qint64 kRecycleBinSeconds = 30LL * 24 * 60 * 60;

const QString kById = QStringLiteral("id = ?");

std::optional<Task> taskById(SqlConnection &c, qint64 id)
{
    return selectRow<TasksTable>(c, QStringLiteral("WHERE id = ?"), {id});
}

// One UPDATE of the present columns on the row with the id; gives the number changed.
int updateTaskColumns(SqlConnection &c, qint64 id, const TasksCompanion &changes)
{
    return updateRows(c, changes, kById, {id});
}

// Replaces every column of the row with the task's id.
bool replaceTask(SqlConnection &c, const Task &task)
{
    return updateRows(c, task, kById, {task.id()}) > 0;
}

// One UPDATE of the columns on the row with the id, with the update time stamped now; an id
// without a row changes nothing.
QFuture<void> stampColumns(AppDatabase &db, qint64 id, TasksCompanion changes)
{
    changes.updatedAt = db.clock().now();
    return db.run([id, changes](SqlConnection &c) { updateTaskColumns(c, id, changes); });
}

// The columns a status change writes. Done on a repeating task rolls it on to its next
// occurrence instead of being completed.
TasksCompanion statusChange(const std::optional<Task> &task, TaskStatus status, const QDateTime &now)
{
    if (status == TaskStatus::done && task) {
        if (const std::optional<RepeatRule> rule = repeatRuleFromName(task->repeatRule())) {
            const QDateTime next = nextOccurrence(task->deadline(), *rule);
            const bool overdue = next < now.date().startOfDay();
            return TasksCompanion{.deadline = next,
                                  .status = overdue ? TaskStatus::overdue : TaskStatus::progress,
                                  .updatedAt = now,
                                  .completedAt = ColumnValue<QDateTime>::null(),
                                  .repeatCount = task->repeatCount().value_or(0) + 1};
        }
    }
    return TasksCompanion{.status = status,
                          .updatedAt = now,
                          .completedAt = status == TaskStatus::done ? ColumnValue<QDateTime>(now)
                                                                    : ColumnValue<QDateTime>::null()};
}

// The rows of these ids, in table order.
std::vector<Task> tasksByIds(SqlConnection &c, const QSet<qint64> &ids)
{
    QStringList list;
    list.reserve(ids.size());
    for (qint64 id : ids)
        list << QString::number(id);
    const QString json = QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']');
    return selectRows<TasksTable>(c, QStringLiteral("WHERE id IN (SELECT value FROM json_each(?))"), {json});
}

// A watched list of tasks brought up to date after a write: the rows of the changed ids are
// read again, those the list shows (`shows`) take their place in its order (`before`, a strict
// order on every task, as the list's ORDER BY), the others leave it. `differing` gets the ids
// of the tasks that came, went or changed: of the ids named, those whose row is not the same
// as before in the list.
template<class Shows, class Before>
std::vector<Task> patchedTaskList(SqlConnection &c, const std::vector<Task> &previous, const QSet<qint64> &ids,
                                  Shows shows, Before before, std::optional<QSet<qint64>> &differing)
{
    std::vector<Task> fresh = tasksByIds(c, ids);
    std::erase_if(fresh, [&shows](const Task &task) { return !shows(task); });
    std::sort(fresh.begin(), fresh.end(), before);
    // The rows of the named ids that the list held, to tell which of them differ now.
    QHash<qint64, const Task *> held;
    held.reserve(qsizetype(std::min<size_t>(size_t(ids.size()), previous.size())));
    std::vector<Task> list;
    list.reserve(previous.size() + fresh.size());
    auto next = fresh.cbegin();
    for (const Task &task : previous) {
        if (ids.contains(task.id())) {
            held.insert(task.id(), &task);
            continue;
        }
        while (next != fresh.cend() && before(*next, task))
            list.push_back(*next++);
        list.push_back(task);
    }
    list.insert(list.end(), next, fresh.cend());

    QSet<qint64> changed;
    for (const Task &task : fresh) {
        const auto was = held.constFind(task.id());
        if (was == held.cend() || !(**was == task))
            changed.insert(task.id());
        if (was != held.cend())
            held.erase(was);
    }
    for (auto gone = held.cbegin(); gone != held.cend(); ++gone)
        changed.insert(gone.key());
    differing = std::move(changed);
    return list;
}

bool deadlineFirst(const Task &a, const Task &b)
{
    if (a.deadline() != b.deadline())
        return a.deadline() < b.deadline();
    return a.id() < b.id();
}

bool latestDeletionFirst(const Task &a, const Task &b)
{
    if (a.deletedAt() != b.deletedAt())
        return a.deletedAt() > b.deletedAt();
    return a.id() > b.id();
}

bool isLive(const Task &task)
{
    return !task.deletedAt().has_value();
}
bool isInRecycleBin(const Task &task)
{
    return task.deletedAt().has_value();
}

// A watch of tasks listed by `clauses`, patched from the changed rows with the same filter and
// order.
template<class Shows, class Before>
Stream<std::vector<Task>> watchTaskList(AppDatabase &db, const QString &clauses, Shows shows, Before before)
{
    return db.watch<std::vector<Task>>(
        {TasksTable::schema().name}, [clauses](SqlConnection &c) { return selectRows<TasksTable>(c, clauses); },
        WatchPatch<std::vector<Task>>{TasksTable::schema().name,
                                      [shows, before](SqlConnection &c, const std::vector<Task> &previous,
                                                      const QSet<qint64> &ids, std::optional<QSet<qint64>> &differing) {
                                          return patchedTaskList(c, previous, ids, shows, before, differing);
                                      }});
}

}  // namespace

TaskDao::TaskDao(AppDatabase &db) : m_db(db) {}

// ---- Reads and watches --------------------------------------------------------------------

QFuture<std::vector<Task>> TaskDao::getAllTasks()
{
    return m_db.run([](SqlConnection &c) { return selectRows<TasksTable>(c); });
}

QFuture<std::vector<Task>> TaskDao::getActiveTasks()
{
    return m_db.run(
        [](SqlConnection &c) { return selectRows<TasksTable>(c, QStringLiteral("WHERE deleted_at IS NULL")); });
}

QFuture<std::optional<Task>> TaskDao::getById(qint64 id)
{
    return m_db.run([id](SqlConnection &c) { return taskById(c, id); });
}

QFuture<qint64> TaskDao::countByDepartment(const QString &department)
{
    return m_db.run([department](SqlConnection &c) {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) AS n FROM tasks WHERE department = ? AND deleted_at IS NULL");
        return c.selectOne(sql, {department})->integer(QStringLiteral("n"));
    });
}

Stream<std::vector<Task>> TaskDao::watchAll()
{
    return watchTaskList(m_db, QStringLiteral("WHERE deleted_at IS NULL ORDER BY deadline ASC, id ASC"), isLive,
                         deadlineFirst);
}

Stream<std::vector<Task>> TaskDao::watchAllIncludingDeleted()
{
    return watchTaskList(
        m_db, QStringLiteral("ORDER BY deadline ASC, id ASC"), [](const Task &) { return true; }, deadlineFirst);
}

Stream<std::vector<Task>> TaskDao::watchDeleted()
{
    return watchTaskList(m_db, QStringLiteral("WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC"),
                         isInRecycleBin, latestDeletionFirst);
}

Stream<std::optional<Task>> TaskDao::watchById(qint64 id)
{
    // A write to other tasks leaves this one as it was: nothing is read then.
    return m_db.watch<std::optional<Task>>(
        {TasksTable::schema().name}, [id](SqlConnection &c) { return taskById(c, id); },
        WatchPatch<std::optional<Task>>{
            TasksTable::schema().name,
            [id](SqlConnection &c, const std::optional<Task> &previous, const QSet<qint64> &ids,
                 std::optional<QSet<qint64>> &) { return ids.contains(id) ? taskById(c, id) : previous; }});
}

// ---- Writes -------------------------------------------------------------------------------

QFuture<qint64> TaskDao::insertTask(const TasksCompanion &task)
{
    return m_db.run([task](SqlConnection &c) { return insertRow(c, task); });
}

QFuture<bool> TaskDao::updateTask(const Task &task)
{
    const QDateTime now = m_db.clock().now();
    const TaskStatus status = resolveStatusForDeadline(task.status(), task.deadline(), now);
    const Task stored = status == task.status() ? task : task.copyWith(TasksCompanion{.status = status});
    // One UPDATE of every column: nothing is read first.
    return m_db.run([stored](SqlConnection &c) { return replaceTask(c, stored); });
}

QFuture<bool> TaskDao::updateTaskFields(qint64 id, const TasksCompanion &changes)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([id, changes, now](SqlConnection &c) {
        return inTransaction(c, [&] {
            const std::optional<Task> task = taskById(c, id);
            if (!task)
                return false;
            TasksCompanion written = changes;
            if (changes.deadline.present() && !changes.deadline.isNull())
                written.status = resolveStatusForDeadline(task->status(), changes.deadline.value(), now);
            return updateTaskColumns(c, id, written) > 0;
        });
    });
}

QFuture<void> TaskDao::updateStatus(qint64 id, TaskStatus status, std::optional<QDateTime> now)
{
    const QDateTime at = now.value_or(m_db.clock().now());
    return m_db.run([id, status, at](SqlConnection &c) {
        c.transaction([&] {
            const std::optional<Task> task = status == TaskStatus::done ? taskById(c, id) : std::nullopt;
            updateTaskColumns(c, id, statusChange(task, status, at));
        });
    });
}

QFuture<bool> TaskDao::undoRepeatRollOn(qint64 id, const QDateTime &deadlineBefore, std::optional<qint64> countBefore,
                                        std::optional<QDateTime> at)
{
    const QDateTime changedAt = at.value_or(m_db.clock().now());
    return m_db.run([id, deadlineBefore, countBefore, changedAt](SqlConnection &c) {
        return inTransaction(c, [&] {
            const std::optional<Task> task = taskById(c, id);
            if (!task || task->repeatCount().value_or(0) != countBefore.value_or(0) + 1)
                return false;
            return replaceTask(
                c, task->copyWith(TasksCompanion{
                       .deadline = deadlineBefore,
                       .status = resolveStatusForDeadline(TaskStatus::progress, deadlineBefore, changedAt),
                       .updatedAt = changedAt,
                       .completedAt = ColumnValue<QDateTime>::null(),
                       .repeatCount = countBefore ? ColumnValue<qint64>(*countBefore) : ColumnValue<qint64>::null()}));
        });
    });
}

QFuture<bool> TaskDao::postponeTask(qint64 id, const QDateTime &deadline)
{
    const QDateTime changedAt = m_db.clock().now();
    return m_db.run([id, deadline, changedAt](SqlConnection &c) {
        return inTransaction(c, [&] {
            const std::optional<Task> task = taskById(c, id);
            if (!task)
                return false;
            return replaceTask(c, task->copyWith(TasksCompanion{
                                      .deadline = deadline,
                                      .status = resolveStatusForDeadline(task->status(), deadline, changedAt),
                                      .updatedAt = changedAt}));
        });
    });
}

QFuture<void> TaskDao::saveName(qint64 id, const QString &name)
{
    return stampColumns(m_db, id, TasksCompanion{.name = name});
}

QFuture<void> TaskDao::saveChecklist(qint64 id, const QList<ChecklistItem> &items)
{
    return stampColumns(m_db, id, TasksCompanion{.checklist = ChecklistItem::listToJson(items)});
}

QFuture<void> TaskDao::saveRemark(qint64 id, const QString &remark)
{
    return stampColumns(m_db, id, TasksCompanion{.remark = remark});
}

QFuture<void> TaskDao::saveWorkSummary(qint64 id, const QString &summary)
{
    return stampColumns(m_db, id, TasksCompanion{.workSummary = summary});
}

QFuture<void> TaskDao::savePartners(qint64 id, const QList<PartnerUnit> &partners)
{
    // An UPDATE filtered on the id writes only when the row exists: one atomic statement.
    return stampColumns(m_db, id, TasksCompanion{.partners = PartnerUnit::listToJson(partners)});
}

QFuture<void> TaskDao::softDeleteTask(qint64 id)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([id, changes = TasksCompanion{.deletedAt = now, .updatedAt = now}](SqlConnection &c) {
        updateTaskColumns(c, id, changes);
    });
}

QFuture<int> TaskDao::softDeleteRange(const QStringList &categories, std::optional<QDateTime> cutoff)
{
    if (categories.isEmpty())
        return QtFuture::makeReadyFuture(0);
    const QDateTime now = m_db.clock().now();
    QStringList marks;
    SqlParams params;
    for (const QString &category : categories) {
        marks << QStringLiteral("?");
        params.emplace_back(category);
    }
    QString where = QStringLiteral("deleted_at IS NULL AND category IN (%1)").arg(marks.join(QStringLiteral(", ")));
    if (cutoff) {
        where += QStringLiteral(" AND deadline <= ?");
        params.emplace_back(toUnixSeconds(*cutoff));
    }
    return m_db.run([where, params, changes = TasksCompanion{.deletedAt = now, .updatedAt = now}](SqlConnection &c) {
        return updateRows(c, changes, where, params);
    });
}

QFuture<bool> TaskDao::restoreTask(qint64 id)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([id, now](SqlConnection &c) {
        return inTransaction(c, [&] {
            const std::optional<Task> task = taskById(c, id);
            if (!task)
                return false;
            return replaceTask(c, task->copyWith(TasksCompanion{
                                      .status = resolveStatusForDeadline(task->status(), task->deadline(), now),
                                      .deletedAt = ColumnValue<QDateTime>::null(),
                                      .updatedAt = now}));
        });
    });
}

QFuture<int> TaskDao::reassignCategory(const QString &from, const QString &to)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([from, changes = TasksCompanion{.category = to, .updatedAt = now}](SqlConnection &c) {
        return updateRows(c, changes, QStringLiteral("category = ?"), {from});
    });
}

QFuture<int> TaskDao::reassignDepartment(const QString &from, const std::optional<QString> &to)
{
    const QDateTime now = m_db.clock().now();
    const QString trimmed = to.value_or(QString()).trimmed();
    const ColumnValue<QString> department =
        trimmed.isEmpty() ? ColumnValue<QString>::null() : ColumnValue<QString>(trimmed);
    return m_db.run([from, changes = TasksCompanion{.department = department, .updatedAt = now}](SqlConnection &c) {
        return updateRows(c, changes, QStringLiteral("department = ?"), {from});
    });
}

// ---- Removal for good and sync ------------------------------------------------------------

QStringList TaskDao::removeTaskForGood(SqlConnection &connection, qint64 id, const SharedRecords::Removal &removal)
{
    QStringList paths;
    connection.transaction([&] {
        const std::vector<Attachment> attachments =
            selectRows<AttachmentsTable>(connection, QStringLiteral("WHERE task_id = ? ORDER BY id"), {id});
        for (const Attachment &attachment : attachments) {
            if (!removal.takes(attachment.id(), attachment.updatedAt()))
                continue;
            paths << attachment.path();
            SharedRecords::noteRemoval(connection, QStringLiteral("attachment"), attachment.id(),
                                       attachment.updatedAt(), removal, false);
            connection.remove(AttachmentsTable::schema(), QStringLiteral("id = ?"), {attachment.id()});
        }
        connection.remove(TaskLogsTable::schema(), QStringLiteral("task_id = ?"), {id});
        // The tombstone is written even when no task has the id.
        const std::optional<Task> task = taskById(connection, id);
        SharedRecords::noteRemoval(connection, QStringLiteral("task"), id,
                                   task ? task->updatedAt() : QDateTime::fromSecsSinceEpoch(0), removal, true);
        connection.remove(TasksTable::schema(), kById, {id});
    });
    return paths;
}

QFuture<void> TaskDao::deleteTask(qint64 id)
{
    return m_db.run([id](SqlConnection &c) {
        // The files go only once the rows are gone for good: after the commit.
        deleteAttachmentFiles(removeTaskForGood(c, id));
    });
}

QFuture<int> TaskDao::purgeExpiredRecycleBin()
{
    const qint64 now = toUnixSeconds(m_db.clock().now());
    return m_db.run([now](SqlConnection &c) {
        // A removal for good reaches every device: a clock that runs ahead of the times that
        // vouch for it is not trusted past the latest of them.
        const qint64 cutoff = std::min(now, SharedRecords::latestVouchedTime(c).value_or(0)) - kRecycleBinSeconds;
        const std::vector<SqlRow> expired =
            c.select(QStringLiteral("SELECT id FROM tasks WHERE deleted_at IS NOT NULL AND deleted_at < ?"), {cutoff});
        // Each task in a transaction of its own, its files deleted after that commit. No other
        // job runs in between: the worker runs one job at a time.
        for (const SqlRow &row : expired)
            deleteAttachmentFiles(removeTaskForGood(c, row.integer(QStringLiteral("id"))));
        return int(expired.size());
    });
}

QFuture<bool> TaskDao::upsertTaskFromSync(const TasksCompanion &task, qint64 id, const QDateTime &remoteUpdatedAt)
{
    return m_db.run(
        [task, id, remoteUpdatedAt](SqlConnection &c) { return upsertTaskFromSync(c, task, id, remoteUpdatedAt); });
}

bool TaskDao::insertTaskFromSyncIfAbsent(SqlConnection &c, const TasksCompanion &task, qint64 id)
{
    TasksCompanion incoming = task;
    incoming.id = id;
    // As the guarded upsert writes a new row: the records carry no repeat fields.
    incoming.repeatRule = ColumnValue<QString>::null();
    incoming.repeatCount = ColumnValue<qint64>::null();
    insertRow(c, incoming, SqlConnection::OnConflict::KeepExisting);
    return c.changes() > 0;
}

bool TaskDao::upsertTaskFromSync(SqlConnection &c, const TasksCompanion &task, qint64 id,
                                 const QDateTime &remoteUpdatedAt, SharedRecords::OnEqualTime onEqual)
{
    const qint64 remoteSeconds = toUnixSeconds(remoteUpdatedAt);
    return inTransaction(c, [&] {
        const std::optional<Task> local = taskById(c, id);
        const qint64 heldSeconds = local ? toUnixSeconds(local->updatedAt()) : 0;
        if (local
            && (remoteSeconds < heldSeconds
                || (remoteSeconds == heldSeconds && onEqual == SharedRecords::OnEqualTime::keepLocal)))
            return false;
        TasksCompanion incoming = task;
        incoming.id = id;
        // The service's and the backup's records carry no repeat fields: the local ones stay.
        incoming.repeatRule = local ? ColumnValue<QString>(local->repeatRule()) : ColumnValue<QString>::null();
        incoming.repeatCount = local ? ColumnValue<qint64>(local->repeatCount()) : ColumnValue<qint64>::null();
        if (local && remoteSeconds == heldSeconds
            && SharedRecords::sameVersion(TasksTable::schema(), writtenColumns(incoming), local->toColumns()))
            return false;
        insertRow(c, incoming, SqlConnection::OnConflict::Replace);
        // The version replaced in its own second may be known elsewhere too.
        if (local && remoteSeconds == heldSeconds)
            SharedRecords::noteHeld(c, TasksTable::schema().name, id);
        return true;
    });
}
