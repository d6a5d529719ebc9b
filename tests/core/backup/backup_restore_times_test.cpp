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
    // The device held the first restore, written after the removal: the second archive's
    // version is a copy of an older one and keeps its time, so the restore, the later write,
    // wins at the next pull.
    EXPECT_EQ(timeOf(id), at(2)) << "the second import copies an older version";
}

// The device deleted a task, took it back edited from another device (an edit made after the
// removal) and then imports an archive holding the task as it was before: the archive's older
// copy keeps its time, so the edit, the later write, wins at the next pull. A removal the
// device had not seen, made after the version it held and before the import, is outlived.
TEST_F(BackupRestoreTimesTest, anOlderCopyOverAVersionWrittenAfterItsRemovalKeepsItsTimeAndOutlivesOnlyLaterRemovals)
{
    const qint64 id = addTask();
    const QString archive = exportNow();
    const auto removal = [id](QDateTime at) {
        return DeletedLogEntry{QStringLiteral("task"), id, at.toMSecsSinceEpoch()};
    };
    waitFor(device.db.run([&](SqlConnection &c) { KnownRemovals::noteIn(c, {removal(at(10))}); }));
    clock.setNow(at(20));
    waitFor(dao().saveName(id, QStringLiteral("删除后别处改")));
    clock.setNow(at(30));
    waitFor(device.service.apply(archive, ImportStrategy::overwrite));
    EXPECT_EQ(timeOf(id), start) << "the archive's copy keeps its time";

    struct Case
    {
        const char *what;
        QDateTime removedAt;
        bool outlived;
    };
    const Case cases[] = {
        {"the removal the version held outlived", at(10), false},
        {"a removal after the version held, before the import", at(25), true},
        {"a removal after the import", at(35), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RestoredRecords::Outlived outlived = waitFor(
            device.db.run([&](SqlConnection &sql) { return RestoredRecords::outliveIn(sql, {removal(c.removedAt)}); }));
        EXPECT_EQ(outlived.applied.isEmpty(), c.outlived);
        EXPECT_EQ(outlived.moved, c.outlived ? 1 : 0);
    }
    EXPECT_EQ(timeOf(id), at(26)) << "the second after the removal it outlived";
}

// As above, and a second import of the archive then finds the copy it brings already there:
// the restore it notes still knows the version the device held before the first import, so
// the removal that version outlived stays no ground for the copy to rise (past it, and through
// the next edit's time past the version held): the edit made after the removal still wins.
TEST_F(BackupRestoreTimesTest, aSecondImportOfAnOlderCopyOutlivesNoRemovalTheVersionHeldBeforeHadOutlived)
{
    const qint64 id = addTask();
    const QString archive = exportNow();
    const DeletedLogEntry removal{QStringLiteral("task"), id, at(10).toMSecsSinceEpoch()};
    waitFor(device.db.run([&](SqlConnection &c) { KnownRemovals::noteIn(c, {removal}); }));
    clock.setNow(at(20));
    waitFor(dao().saveName(id, QStringLiteral("删除后别处改")));
    clock.setNow(at(30));
    waitFor(device.service.apply(archive, ImportStrategy::overwrite));
    clock.setNow(at(40));
    waitFor(device.service.apply(archive, ImportStrategy::merge));
    EXPECT_EQ(timeOf(id), start) << "the archive's copy keeps its time";

    const RestoredRecords::Outlived outlived =
        waitFor(device.db.run([&](SqlConnection &c) { return RestoredRecords::outliveIn(c, {removal}); }));
    EXPECT_EQ(outlived.applied.size(), 1) << "the removal goes on to be applied";
    EXPECT_EQ(outlived.moved, 0);
    EXPECT_EQ(timeOf(id), start);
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
