#pragma once

#include "core/db/task_dao.h"

#include <QDateTime>
#include <QFuture>
#include <QList>

#include <optional>

// The batch writes that both task lists share: one task write per id, in the order of the
// ids, each a job of its own (not one transaction), so that every write reaches the lists
// and the sync engine by itself. A write that fails is skipped and left out of the count;
// nothing else is reported. The database worker runs the jobs in the order they are posted,
// so every write of a batch is posted at once and each still runs after the one before.
class TaskBatchOps
{
public:
    // Where a repeating task stood before a completion rolled it on to its next occurrence.
    struct RepeatPlace
    {
        qint64 id = 0;
        QDateTime deadline;
        std::optional<qint64> repeatCount;

        bool operator==(const RepeatPlace &) const = default;
    };

    // What a completion did: the number of writes that succeeded, and the repeating tasks
    // that it rolled on instead of completing, which its undo puts back.
    struct Completion
    {
        QList<qint64> ids;
        int count = 0;
        QList<RepeatPlace> rolledOn;
    };

    // Marks every task done with the one completion time `at`. A repeating task moves to
    // its next occurrence instead and is counted all the same.
    static QFuture<Completion> completeAll(TaskDao &dao, const QList<qint64> &ids, const QDateTime &at);
    // Sets every task in progress (each write takes its own time).
    static QFuture<int> resumeAll(TaskDao &dao, const QList<qint64> &ids);
    // Takes a completion back: every task in progress again and, for the repeating tasks
    // that it rolled on and that have not moved on since, the deadline and repeat count
    // they had before. Gives the number reopened.
    static QFuture<int> undoCompletion(TaskDao &dao, const Completion &completion);
    // Moves every task to the recycle bin.
    static QFuture<int> deleteAll(TaskDao &dao, const QList<qint64> &ids);
    // Takes every task out of the recycle bin; counts only the tasks it found.
    static QFuture<int> restoreAll(TaskDao &dao, const QList<qint64> &ids);
};
