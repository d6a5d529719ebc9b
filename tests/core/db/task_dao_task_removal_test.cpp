/*
 * Checks what is left in the database and on disk after tasks are removed for good, one by one or
 * by the recycle bin purge, and how pulled tasks are merged into local rows. The removal tests set
 * up tasks, attachments, logs and files, call the DAO, then compare the remaining rows, the
 * tombstones and the files. The purge tests also move the fixture's clock, since a task's age
 * depends on which times the device believes. The merge tests hand over a row with its remote time
 * and look at the returned flag as well as the stored task.
 */
#include "task_dao_tasks_fixture.h"

#include "core/db/sql_error.h"
#include "core/platform/app_paths.h"
#include "support/stream_recorder.h"
#include "support/test_file.h"

#include <QFile>

#include <utility>

namespace {

using Tombstone = std::pair<QString, qint64>;

// Removal for good and the merge of pulled tasks, with attachments, logs and tombstones.
class TaskRemovalTest : public TaskDaoTasksTest
{
protected:
    // Stores the path as given and creates no file, so a row can point at a file that does not
    // exist. The returned row id is what the tests expect in the attachment's tombstone.
    qint64 addAttachment(qint64 taskId, const QString &path)
    {
        AttachmentsCompanion attachment = AttachmentsCompanion::insert(QStringLiteral("附件.pdf"), path);
        attachment.taskId = taskId;
        return waitFor(db.run([attachment](SqlConnection &c) { return insertRow(c, attachment); }));
    }

    void addLog(qint64 taskId)
    {
        waitFor(db.run([taskId](SqlConnection &c) {
            insertRow(c, TaskLogsCompanion::insert(taskId, LogType::did, QStringLiteral("已办")));
        }));
    }

    // Reads the whole table, so comparing the full list catches a surplus tombstone as well as a
    // missing one.
    std::vector<Tombstone> tombstones()
    {
        std::vector<Tombstone> found;
        for (const DeletedRecord &record : rows<DeletedRecordsTable>())
            found.emplace_back(record.kind(), record.remoteId());
        return found;
    }

    std::vector<qint64> attachmentIds()
    {
        std::vector<qint64> ids;
        for (const Attachment &attachment : rows<AttachmentsTable>())
            ids.push_back(attachment.id());
        return ids;
    }

    // Gives one entry per log row, so a task with two logs appears twice.
    std::vector<qint64> logTaskIds()
    {
        std::vector<qint64> ids;
        for (const TaskLog &log : rows<TaskLogsTable>())
            ids.push_back(log.taskId());
        return ids;
    }

    // Builds the path only; writeTestFile has to be called for a file to exist there.
    static QString attachmentPath(const QString &name)
    {
        return AppPaths::documentsDir() + QStringLiteral("/attachments/") + name;
    }
};

}  // namespace

// ---- Removal for good ---------------------------------------------------------------------

TEST_F(TaskRemovalTest, DeletingForGoodLeavesTombstonesAndRemovesTheFilesAfterwards)
{
    const qint64 id = add(sample());
    const qint64 other = add(sample(QStringLiteral("other")));
    const QString removed = writeTestFile(attachmentPath(QStringLiteral("a.pdf")));
    // Never written to disk: a missing file must not stop the removal, and its row still gets a
    // tombstone.
    const QString alreadyMissing = attachmentPath(QStringLiteral("gone.jpg"));
    const QString othersFile = writeTestFile(attachmentPath(QStringLiteral("b.pdf")));
    const qint64 first = addAttachment(id, removed);
    const qint64 second = addAttachment(id, alreadyMissing);
    const qint64 othersAttachment = addAttachment(other, othersFile);
    addLog(id);
    addLog(other);
    // The task's two logs lie on either side of the other task's log, which alone must remain.
    addLog(id);

    waitFor(dao.deleteTask(id));

    // Both attachments come before their task, and the removed logs leave no tombstones.
    EXPECT_EQ(tombstones(), (std::vector<Tombstone>{{"attachment", first}, {"attachment", second}, {"task", id}}));
    EXPECT_FALSE(exists(id));
    EXPECT_TRUE(exists(other));
    EXPECT_EQ(attachmentIds(), std::vector<qint64>{othersAttachment});
    EXPECT_EQ(logTaskIds(), std::vector<qint64>{other});
    EXPECT_FALSE(QFile::exists(removed));
    EXPECT_TRUE(QFile::exists(othersFile));
}

TEST_F(TaskRemovalTest, AFailedRemovalKeepsEveryRowAndEveryFile)
{
    const qint64 id = add(sample());
    const QString file = writeTestFile(attachmentPath(QStringLiteral("a.pdf")));
    const qint64 attachment = addAttachment(id, file);
    addLog(id);
    // Makes SQLite refuse to delete the task row. RAISE(ABORT) undoes just the failing statement,
    // so tombstones, attachments or logs already handled are restored only if the whole removal is
    // one transaction.
    waitFor(db.run([](SqlConnection &c) {
        c.execute(
            QStringLiteral("CREATE TRIGGER keep_tasks BEFORE DELETE ON tasks BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    }));

    EXPECT_THROW(waitFor(dao.deleteTask(id)), SqlError);

    EXPECT_TRUE(exists(id));
    EXPECT_EQ(attachmentIds(), std::vector<qint64>{attachment});
    EXPECT_EQ(logTaskIds(), std::vector<qint64>{id});
    EXPECT_TRUE(tombstones().empty());
    // A rollback cannot bring a file back, so files may be deleted only once the database work has
    // succeeded.
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(TaskRemovalTest, DeletingAnIdWithoutATaskStillLeavesItsTombstone)
{
    // No task has this id, yet the tombstone must carry it.
    waitFor(dao.deleteTask(77));
    EXPECT_EQ(tombstones(), (std::vector<Tombstone>{{"task", 77}}));
}

TEST_F(TaskRemovalTest, PurgeRemovesOnlyTasksDeletedMoreThanThirtyDaysAgo)
{
    // The limit is exact to the second: a task deleted 2,592,000 seconds ago stays, and one second
    // more makes it expire.
    const QDateTime thirtyDaysAgo = kNow.addSecs(-30 * 24 * 3600);
    const qint64 onTheBoundary = add([&](TasksCompanion &t) { t.deletedAt = thirtyDaysAgo; });
    const qint64 older = add([&](TasksCompanion &t) { t.deletedAt = thirtyDaysAgo.addSecs(-1); });
    const qint64 recent = add([&](TasksCompanion &t) { t.deletedAt = kNow; });
    // Its deadline is a year old but it was never deleted; only deletedAt may count towards the
    // age.
    const qint64 liveButOld = add([&](TasksCompanion &t) { t.deadline = kNow.addYears(-1); });
    const QString file = writeTestFile(attachmentPath(QStringLiteral("old.pdf")));
    const qint64 attachment = addAttachment(older, file);

    // The result counts tasks: the attachment removed along with the older one does not raise it
    // to 2.
    EXPECT_EQ(waitFor(dao.purgeExpiredRecycleBin()), 1);

    for (qint64 kept : {onTheBoundary, recent, liveButOld})
        EXPECT_TRUE(exists(kept)) << kept;
    EXPECT_FALSE(exists(older));
    EXPECT_EQ(tombstones(), (std::vector<Tombstone>{{"attachment", attachment}, {"task", older}}));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(waitFor(dao.purgeExpiredRecycleBin()), 0);
}

// A clock that runs a month ahead of every time the device holds (a wrong date at start) is
// not trusted: only what the times the device has seen put past thirty days goes.
TEST_F(TaskRemovalTest, PurgeTrustsTheClockOnlyAsFarAsTheTimesTheDeviceHolds)
{
    const qint64 yesterday = add([&](TasksCompanion &t) {
        t.deletedAt = kNow.addDays(-1);
        t.updatedAt = kNow.addDays(-1);
    });
    const qint64 longAgo = add([&](TasksCompanion &t) {
        t.deletedAt = kNow.addDays(-40);
        t.updatedAt = kNow.addDays(-40);
    });
    // This live task supplies kNow as the newest time the device holds.
    add([&](TasksCompanion &t) { t.updatedAt = kNow; });
    // By this clock yesterday's deletion looks 32 days old and would be purged. Measured from kNow
    // it is 1 day old and stays, while the other is 40 days old and goes.
    clock.setNow(kNow.addDays(31));

    EXPECT_EQ(waitFor(dao.purgeExpiredRecycleBin()), 1);
    EXPECT_TRUE(exists(yesterday));
    EXPECT_FALSE(exists(longAgo));
    EXPECT_EQ(tombstones(), (std::vector<Tombstone>{{"task", longAgo}}));
}

// The clock still runs a month ahead and the clerk has written with it (a rename, a task sent
// to the bin): those times are the wrong clock's own, not times seen elsewhere, and must not
// let it empty the bin of what was deleted yesterday at the next start.
TEST_F(TaskRemovalTest, PurgeDoesNotTrustTimesTheWrongClockWroteItself)
{
    const qint64 yesterday = add([&](TasksCompanion &t) {
        t.deletedAt = kNow.addDays(-1);
        t.updatedAt = kNow.addDays(-1);
    });
    const qint64 live = add([&](TasksCompanion &t) { t.updatedAt = kNow; });
    const qint64 binned = add([&](TasksCompanion &t) { t.updatedAt = kNow; });
    // The clock must jump before the next two calls, so that they run under the wrong date.
    clock.setNow(kNow.addDays(31));
    waitFor(dao.saveName(live, QStringLiteral("时钟超前时改名")));
    waitFor(dao.softDeleteTask(binned));

    // If the rename or the binning at kNow plus 31 days counted as a time seen, yesterday's
    // deletion would be 32 days old and the result would be 1.
    EXPECT_EQ(waitFor(dao.purgeExpiredRecycleBin()), 0);
    EXPECT_TRUE(exists(yesterday));
    EXPECT_TRUE(tombstones().empty());
}

// ---- Merging pulled tasks -----------------------------------------------------------------

TEST_F(TaskRemovalTest, APulledTaskReplacesTheLocalOneOnlyWhenStrictlyNewer)
{
    // A tie goes to the local row. The 900 ms case would be written if the time were rounded up
    // instead of cut to whole seconds.
    const struct
    {
        QDateTime remoteTime;
        bool written;
    } cases[] = {
        {kEarlier, false},
        {kEarlier.addSecs(-1), false},
        // Stored times have whole seconds: a fraction later is the same time.
        {kEarlier.addMSecs(900), false},
        {kEarlier.addSecs(1), true},
    };
    for (const auto &c : cases) {
        // Fills columns that the pulled row leaves out, so the checks below can tell a reset value
        // from a kept one. Each case adds its own task and so does not depend on the case before.
        const qint64 id = add([](TasksCompanion &t) {
            t.repeatRule = QStringLiteral("weekly");
            t.repeatCount = 3;
            t.department = QStringLiteral("办公室");
            t.remark = QStringLiteral("本地");
        });
        const Task before = task(id);
        TasksCompanion pulled = sample(QStringLiteral("远端"));
        pulled.id = id;
        pulled.updatedAt = c.remoteTime;
        // Differs from the local row, so a refused merge that still let the deletion through would
        // show up in the comparison.
        pulled.deletedAt = kEarlier;

        EXPECT_EQ(waitFor(dao.upsertTaskFromSync(pulled, id, c.remoteTime)), c.written);

        const Task after = task(id);
        if (!c.written) {
            // Compares the whole task: a refused merge may not change a single column.
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after.name(), QStringLiteral("远端"));
        EXPECT_EQ(after.deletedAt(), kEarlier);
        EXPECT_EQ(after.updatedAt(), c.remoteTime);
        // Columns the pulled row leaves out take their defaults, except the repeat fields,
        // which the pulled records never carry.
        EXPECT_FALSE(after.department());
        // The remark falls back to empty text, while the department above falls back to no value.
        EXPECT_EQ(after.remark(), QString());
        EXPECT_EQ(after.repeatRule(), QStringLiteral("weekly"));
        EXPECT_EQ(after.repeatCount(), 3);
    }
}

TEST_F(TaskRemovalTest, APulledTaskWithoutALocalRowIsWrittenWithoutRepeatFields)
{
    TasksCompanion pulled = sample(QStringLiteral("新任务"));
    pulled.id = 500;
    // Five years old on purpose: with no local row there is no time to lose against, so age must
    // not prevent the write.
    pulled.updatedAt = kEarlier.addYears(-5);
    // Set although it must not be stored; the merge has to drop it, not rely on its being absent.
    pulled.repeatRule = QStringLiteral("daily");

    StreamRecorder<std::vector<Task>> all(dao.watchAllIncludingDeleted());
    // Gives the watch time to report the empty table first, so the later value comes from the
    // merge.
    settle(db);
    EXPECT_TRUE(waitFor(dao.upsertTaskFromSync(pulled, 500, kEarlier.addYears(-5))));
    settle(db);

    const Task stored = task(500);
    EXPECT_EQ(stored.name(), QStringLiteral("新任务"));
    EXPECT_FALSE(stored.repeatRule());
    EXPECT_FALSE(stored.repeatCount());
    ASSERT_FALSE(all.values().empty());
    // The watch must show the merged task once, with no second row beside it.
    EXPECT_EQ(all.last().size(), 1u);
}
