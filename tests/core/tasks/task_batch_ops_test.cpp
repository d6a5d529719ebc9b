/*
 * Checks the operations that complete, resume, delete or restore a set of tasks in one call,
 * mostly by reading the tasks back from the database afterwards. Each call is waited for before
 * its effect is read. completeAll hands back a Completion, and undoCompletion needs exactly that
 * value to put the tasks back.
 */
#include "core/tasks/task_batch_ops.h"

#include "support/document_database_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

class TaskBatchOpsTest : public DocumentDatabaseTest
{
protected:
    TaskDao &dao() { return db->taskDao(); }
    // Read once when the fixture is built, so all steps of a test share one instant.
    const QDateTime now = clock.now();
};

TEST_F(TaskBatchOpsTest, completingThreeTasksGivesThemOneCompletionTime)
{
    const QList<qint64> ids{insertTask(), insertTask(), insertTask()};
    // Differs from now, so the check on completedAt proves that the time passed in is the one
    // stored.
    const QDateTime at = now.addSecs(5);
    const TaskBatchOps::Completion done = waitFor(TaskBatchOps::completeAll(dao(), ids, at));
    EXPECT_EQ(done.count, 3);
    EXPECT_TRUE(done.rolledOn.isEmpty());
    for (qint64 id : ids) {
        EXPECT_EQ(readTask(id).status(), TaskStatus::done);
        EXPECT_EQ(readTask(id).completedAt(), at);
    }
}

TEST_F(TaskBatchOpsTest, undoingTheCompletionOfAWeeklyTaskPutsItsDeadlineAndCountBack)
{
    const qint64 weekly = insertTask({.repeatRule = QStringLiteral("weekly"), .repeatCount = qint64(2)});
    const qint64 plain = insertTask();
    const QDateTime deadline = readTask(weekly).deadline();

    // Completing the weekly task does not close it: its deadline moves on by seven days and its
    // count goes from 2 to 3. The plain task has no next date.
    const TaskBatchOps::Completion done = waitFor(TaskBatchOps::completeAll(dao(), {weekly, plain}, now));
    EXPECT_EQ(done.count, 2);
    EXPECT_EQ(readTask(weekly).deadline(), deadline.addDays(7));
    EXPECT_EQ(readTask(weekly).repeatCount(), 3);

    EXPECT_EQ(waitFor(TaskBatchOps::undoCompletion(dao(), done)), 2);
    const Task back = readTask(weekly);
    EXPECT_EQ(back.deadline(), deadline);
    EXPECT_EQ(back.repeatCount(), 2);
    EXPECT_EQ(back.status(), TaskStatus::progress);
    EXPECT_EQ(readTask(plain).status(), TaskStatus::progress);
    EXPECT_FALSE(readTask(plain).completedAt());
}

TEST_F(TaskBatchOpsTest, undoLeavesARepeatingTaskThatMovedOnSinceAlone)
{
    const qint64 weekly = insertTask({.repeatRule = QStringLiteral("weekly")});
    const QDateTime deadline = readTask(weekly).deadline();
    // first describes the state after one completion. The second completion moves the deadline to
    // 14 days on, so undoing first must not pull it back.
    const TaskBatchOps::Completion first = waitFor(TaskBatchOps::completeAll(dao(), {weekly}, now));
    waitFor(TaskBatchOps::completeAll(dao(), {weekly}, now));

    waitFor(TaskBatchOps::undoCompletion(dao(), first));
    EXPECT_EQ(readTask(weekly).deadline(), deadline.addDays(14));
    EXPECT_EQ(readTask(weekly).repeatCount(), 2);
}

TEST_F(TaskBatchOpsTest, deleteCountsMissingIdsButRestoreDoesNot)
{
    const qint64 id = insertTask();
    // Id 999 does not exist. Deleting counts it all the same, so this number is the size of the
    // request and not of the rows changed; restoring counts just the task it brought back.
    EXPECT_EQ(waitFor(TaskBatchOps::deleteAll(dao(), {id, 999})), 2);
    EXPECT_TRUE(readTask(id).deletedAt());
    EXPECT_EQ(waitFor(TaskBatchOps::restoreAll(dao(), {id, 999})), 1);
    EXPECT_FALSE(readTask(id).deletedAt());
}

TEST_F(TaskBatchOpsTest, anEmptySetWritesNothingAndCountsZero)
{
    // An empty set still gives a result to wait for, so callers need no special case.
    EXPECT_EQ(waitFor(TaskBatchOps::completeAll(dao(), {}, now)).count, 0);
    EXPECT_EQ(waitFor(TaskBatchOps::resumeAll(dao(), {})), 0);
    EXPECT_EQ(waitFor(TaskBatchOps::deleteAll(dao(), {})), 0);
    EXPECT_EQ(waitFor(TaskBatchOps::restoreAll(dao(), {})), 0);
}

}  // namespace
