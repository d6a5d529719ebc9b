/*
 * Carries out a task change over many ids by posting one TaskDao job per id and, once the whole
 * batch has finished, folding the futures into a count. A failed write is caught when its future
 * is read, so it lowers the count and leaves its neighbours alone. completeAll also hands back a
 * Completion, which undoCompletion needs to reopen the tasks and to return repeating ones to their
 * earlier place. The order of posting matters throughout, as later jobs rely on earlier ones
 * having run.
 */
#include "core/tasks/task_batch_ops.h"

#include "core/platform/ready_future.h"

namespace {

// Whether the finished write succeeded: it carries no exception.
bool succeeded(QFuture<void> &write)
{
    // Waiting on a finished future does not block here; it rethrows the exception the write
    // stored, which is the only sign of failure a QFuture<void> gives.
    try {
        write.waitForFinished();
        return true;
    } catch (...) {
        return false;
    }
}

// An exception and a plain false count alike: neither is a success.
bool reportedTrue(QFuture<bool> &write)
{
    try {
        return write.result();
    } catch (...) {
        return false;
    }
}

// The number of writes that succeeded, once the last one has finished.
QFuture<int> countSucceeded(QList<QFuture<void>> writes)
{
    if (writes.isEmpty())
        return readyFuture(0);
    // whenAll waits for failed writes too, so with three writes of which the second throws, the
    // count is 2.
    return QtFuture::whenAll(writes.begin(), writes.end()).then([](QList<QFuture<void>> done) {
        int count = 0;
        for (QFuture<void> &write : done)
            count += succeeded(write) ? 1 : 0;
        return count;
    });
}

}  // namespace

QFuture<TaskBatchOps::Completion> TaskBatchOps::completeAll(TaskDao &dao, const QList<qint64> &ids, const QDateTime &at)
{
    if (ids.isEmpty())
        return readyFuture(Completion{.ids = ids, .count = 0, .rolledOn = {}});
    // Each task is read just before its write, so that a repeating one's place is known.
    QList<QFuture<std::optional<Task>>> reads;
    QList<QFuture<void>> writes;
    for (qint64 id : ids) {
        // Reads and writes alternate. Posting all reads first would give an id listed twice the
        // same earlier place both times.
        reads.append(dao.getById(id));
        writes.append(dao.updateStatus(id, TaskStatus::done, at));
    }
    // Only the writes are waited for: each read was posted ahead of its write, so it has finished
    // by then.
    return QtFuture::whenAll(writes.begin(), writes.end()).then([ids, reads](QList<QFuture<void>> done) mutable {
        Completion completion{.ids = ids, .count = 0, .rolledOn = {}};
        for (int i = 0; i < done.size(); ++i) {
            if (!succeeded(done[i]))
                continue;
            ++completion.count;
            std::optional<Task> before;
            // A failed read costs the task only its entry in rolledOn; its completion stays
            // counted.
            try {
                before = reads[i].result();
            } catch (...) {
            }
            // The write does not tell whether it rolled the task on, so a non-empty rule read
            // beforehand decides it.
            if (before && before->repeatRule() && !before->repeatRule()->isEmpty())
                completion.rolledOn.append({before->id(), before->deadline(), before->repeatCount()});
        }
        return completion;
    });
}

QFuture<int> TaskBatchOps::resumeAll(TaskDao &dao, const QList<qint64> &ids)
{
    QList<QFuture<void>> writes;
    for (qint64 id : ids)
        writes.append(dao.updateStatus(id, TaskStatus::progress));
    return countSucceeded(writes);
}

QFuture<int> TaskBatchOps::undoCompletion(TaskDao &dao, const Completion &completion)
{
    QFuture<int> reopened = resumeAll(dao, completion.ids);
    // Posted after the reopening writes, so they run after them.
    QList<QFuture<bool>> putBack;
    for (const RepeatPlace &place : completion.rolledOn)
        putBack.append(dao.undoRepeatRollOn(place.id, place.deadline, place.repeatCount));
    if (putBack.isEmpty())
        return reopened;
    // The put-back results are not looked at: the number given is that of the reopened tasks.
    return QtFuture::whenAll(putBack.begin(), putBack.end()).then([reopened](QList<QFuture<bool>>) mutable {
        return reopened.result();
    });
}

QFuture<int> TaskBatchOps::deleteAll(TaskDao &dao, const QList<qint64> &ids)
{
    QList<QFuture<void>> writes;
    for (qint64 id : ids)
        writes.append(dao.softDeleteTask(id));
    return countSucceeded(writes);
}

QFuture<int> TaskBatchOps::restoreAll(TaskDao &dao, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return readyFuture(0);
    QList<QFuture<bool>> writes;
    for (qint64 id : ids)
        writes.append(dao.restoreTask(id));
    return QtFuture::whenAll(writes.begin(), writes.end()).then([](QList<QFuture<bool>> done) {
        int count = 0;
        for (QFuture<bool> &write : done)
            count += reportedTrue(write) ? 1 : 0;
        return count;
    });
}
