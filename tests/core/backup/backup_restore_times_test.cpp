// The times an import gives the records it writes: past every version of the record the device
// holds or held and past every removal of it the device knows, so that what the import brought
// back outlives them on every device and no two versions of a record share a time.
#include "backup_fixture.h"

#include "core/db/shared_records.h"
#include "core/db/tasks_table.h"
#include "core/sync/known_removals.h"

namespace {

class BackupRestoreTimesTest : public ::testing::Test
{
protected:
    // Whole seconds, as rows keep them.
    const QDateTime start =
        QDateTime::fromSecsSinceEpoch(QDateTime(QDate(2024, 5, 15), QTime(10, 0)).toSecsSinceEpoch());
    TempHome home;
    FixedClock clock{start};
    BackupDevice device{home, QStringLiteral("device"), clock};

    TaskDao &dao() { return device.db.taskDao(); }
    QDateTime at(int seconds) const { return start.addSecs(seconds); }

    qint64 addTask()
    {
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("原稿"), TaskSource::oral, start, start.addDays(3),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.createdAt = start;
        task.updatedAt = start;
        return waitFor(dao().insertTask(task));
    }

    QString exportNow() { return waitFor(device.service.exportAll()).archivePath; }
    QDateTime timeOf(qint64 id) { return waitFor(dao().getById(id))->updatedAt(); }
};

TEST_F(BackupRestoreTimesTest, aTaskBroughtBackAfterItsOwnDeletionNotYetSentTakesATimeAfterIt)
{
    const qint64 id = addTask();
    const QString archive = exportNow();
    clock.setNow(at(10));
    waitFor(dao().deleteTask(id));
    clock.setNow(at(20));
    waitFor(device.service.apply(archive, ImportStrategy::merge));

    EXPECT_EQ(timeOf(id), at(11)) << "the second after the deletion, not the archive's time";
    EXPECT_TRUE(waitFor(dao().pendingDeletes()).empty());
}

TEST_F(BackupRestoreTimesTest, twoRestoresOfATaskAfterItsRemovalReachedTheServiceNeverShareATime)
{
    const qint64 id = addTask();
    const QString first = exportNow();
    clock.setNow(at(2));
    waitFor(dao().saveName(id, QStringLiteral("第二稿")));
    const QString second = exportNow();
    clock.setNow(at(10));
    waitFor(dao().deleteTask(id));
    // As a push does: the removal went up and is known to have reached the service.
    waitFor(device.db.run([id, removed = at(10).toMSecsSinceEpoch()](SqlConnection &c) {
        KnownRemovals::noteIn(c, {DeletedLogEntry{QStringLiteral("task"), id, removed}});
    }));
    waitFor(dao().clearDeletes({{QStringLiteral("task"), id}}));

    clock.setNow(at(20));
    waitFor(device.service.apply(first, ImportStrategy::merge));
    EXPECT_EQ(timeOf(id), at(11));
    waitFor(device.service.apply(second, ImportStrategy::overwrite));
    EXPECT_EQ(waitFor(dao().getById(id))->name(), QStringLiteral("第二稿"));
    EXPECT_EQ(timeOf(id), at(12)) << "the second restore is another version";
}

// The device pulled a version five seconds ahead of its clock (another device's clock runs
// fast); an overwrite puts back the archive's older copy; the clock still stands behind.
TEST_F(BackupRestoreTimesTest, anEditAfterAnImportedCopyRisesPastTheVersionTheCopyReplaced)
{
    const qint64 id = addTask();
    const QString archive = exportNow();
    waitFor(device.db.run([id, later = at(5)](SqlConnection &c) {
        const SqlConnection::RemoteWriteScope remote(c);
        updateRows(c, TasksCompanion{.name = QStringLiteral("别处改的"), .updatedAt = later}, QStringLiteral("id = ?"),
                   {id});
    }));
    waitFor(device.service.apply(archive, ImportStrategy::overwrite));
    EXPECT_EQ(waitFor(dao().getById(id))->name(), QStringLiteral("原稿"));
    // A copy of the archive's older version, not a restore after a removal: it keeps its time,
    // so the newer version the service holds still wins at the next pull.
    EXPECT_LT(timeOf(id), at(5)) << "the import's copy";

    clock.setNow(at(-30));
    waitFor(dao().saveName(id, QStringLiteral("导入后改")));
    EXPECT_GT(timeOf(id), at(5)) << "the edit after it";

    // Once both have gone to the service, the next edit rises past them.
    const QDateTime sent = timeOf(id);
    waitFor(device.db.run([](SqlConnection &c) { SharedRecords::noteSent(c, QStringLiteral("tasks")); }));
    waitFor(dao().saveName(id, QStringLiteral("发出后再改")));
    EXPECT_EQ(timeOf(id), sent.addSecs(1));
}

}  // namespace
