// One data folder, two accounts: what belongs to one account never goes up to the other, and
// signing out sends what is pending or says what stays unsent.
#include "sync_device.h"

#include "core/backup/backup_archive.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kAccountsPassword = QStringLiteral("secret1");
const QString kAccountsTasksKey = QStringLiteral("work_tasks_data");

class SyncAccountsTest : public ::testing::Test
{
protected:
    SyncAccountsTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        clerkId = service.seedAccount(QStringLiteral("clerk"), kAccountsPassword);
        service.seedAccount(QStringLiteral("other"), kAccountsPassword);
    }

    TasksCompanion task(const QString &name) const
    {
        const QDateTime deadline(QDate(2026, 12, 31), QTime(23, 59, 59));
        TasksCompanion row = TasksCompanion::insert(name, TaskSource::oral, deadline.addDays(-3), deadline,
                                                    TaskStatus::progress, TaskPriority::mid);
        row.createdAt = start;
        row.updatedAt = start;
        return row;
    }

    QStringList taskNames(const QString &account)
    {
        QStringList names;
        const auto document = JsonText::parse(service.documents(account).value(kAccountsTasksKey));
        if (document && document->is_array()) {
            for (const OrderedJson &record : *document)
                names << JsonText::textFormOf(record, "name");
        }
        names.sort();
        return names;
    }

    QStringList localTaskNames(SyncDevice &device)
    {
        QStringList names;
        for (const Task &t : device.tasks())
            names << t.name();
        names.sort();
        return names;
    }

    // The clerk signs in, makes a task that goes up, and signs out.
    void leaveClerksTask(SyncDevice &device)
    {
        device.signIn(QStringLiteral("clerk"), kAccountsPassword);
        waitFor(device.dao().insertTask(task(QStringLiteral("本账号的任务"))));
        ASSERT_TRUE(device.push(kAccountsTasksKey));
        waitFor(device.auth->logout());
    }

    // The path of the archive the set-aside notice names.
    static QString archiveOfNotice(const QString &notice)
    {
        static const QRegularExpression path(QStringLiteral("(/.*\\.ombak)"));
        return path.match(notice).captured(1);
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
    qint64 clerkId = 0;
};

TEST_F(SyncAccountsTest, anotherAccountsRecordsAndRemovalsStayOutOfTheAccountSigningInAndAreKeptInABackup)
{
    // The other account has two tasks of its own on the service.
    SyncDevice elsewhere(service, start);
    elsewhere.signIn(QStringLiteral("other"), kAccountsPassword);
    waitFor(elsewhere.dao().insertTask(task(QStringLiteral("另一账号的任务甲"))));
    waitFor(elsewhere.dao().insertTask(task(QStringLiteral("另一账号的任务乙"))));
    ASSERT_TRUE(elsewhere.push(kAccountsTasksKey));

    // The clerk makes two tasks here, removes one and signs out before any of it is pushed.
    SyncDevice device(service, start);
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    const qint64 kept = waitFor(device.dao().insertTask(task(QStringLiteral("本账号的任务"))));
    const qint64 removed = waitFor(device.dao().insertTask(task(QStringLiteral("删掉的任务"))));
    waitFor(device.dao().deleteTask(removed));
    QString notice;
    QObject::connect(&device.status, &SyncStatusNotifier::noticeRaised, [&](const QString &text) { notice = text; });
    waitFor(device.auth->logout());

    device.signIn(QStringLiteral("other"), kAccountsPassword);
    EXPECT_EQ(taskNames(QStringLiteral("other")),
              (QStringList{QStringLiteral("另一账号的任务乙"), QStringLiteral("另一账号的任务甲")}))
        << "nothing of the clerk's, removals included, reached the other account";
    EXPECT_TRUE(service.documents(QStringLiteral("other")).value(QStringLiteral("deleted_log_v1")).isEmpty());
    QStringList here;
    for (const Task &t : device.tasks())
        here << t.name();
    here.sort();
    EXPECT_EQ(here, (QStringList{QStringLiteral("另一账号的任务乙"), QStringLiteral("另一账号的任务甲")}));
    EXPECT_TRUE(waitFor(device.dao().pendingDeletes()).empty());

    // The clerk's data is in a backup archive the notice names, with the task that was kept.
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_EQ(device.status.setAsideNotice(), notice);
    QDir setAside(QDir(device.home.path()).filePath(QStringLiteral("set-aside")));
    const QStringList archives = setAside.entryList({QStringLiteral("*.ombak")}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_TRUE(notice.contains(setAside.filePath(archives.first()))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("clerk")));
    const BackupBundle bundle = parseBackup(setAside.filePath(archives.first()), BackupLimits());
    QStringList archived;
    forEachBackupRecord(bundle, [&](BackupSection section, const OrderedJson &record) {
        if (section == BackupSection::tasks)
            archived << JsonText::textFormOf(record, "id");
    });
    EXPECT_TRUE(archived.contains(QString::number(kept)));

    // Signing in as the clerk again brings nothing of the other account's to the clerk.
    waitFor(device.auth->logout());
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    EXPECT_TRUE(taskNames(QStringLiteral("clerk")).isEmpty());
    EXPECT_TRUE(device.tasks().empty());
}

TEST_F(SyncAccountsTest, signingOutSendsWhatIsPendingAndSaysWhatStaysUnsentWhenTheServiceCannotBeReached)
{
    SyncDevice device(service, start);
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    QStringList notices;
    QObject::connect(&device.status, &SyncStatusNotifier::noticeRaised, [&](const QString &text) { notices << text; });

    // Reachable: the change made just before signing out goes up first.
    waitFor(device.dao().insertTask(task(QStringLiteral("退出前记下的"))));
    ASSERT_TRUE(spinUntil([&] { return device.engine->dirtyKeys().contains(kAccountsTasksKey); }));
    QFuture<int> sent = device.engine->sendBeforeSignOut(60'000);
    ASSERT_TRUE(spinUntil([&] { return sent.isFinished(); }));
    EXPECT_EQ(sent.result(), 0);
    EXPECT_EQ(taskNames(QStringLiteral("clerk")), QStringList{QStringLiteral("退出前记下的")});
    EXPECT_TRUE(notices.isEmpty());

    // Unreachable: what stays unsent is said, and kept here.
    waitFor(device.dao().insertTask(task(QStringLiteral("没能送出的"))));
    ASSERT_TRUE(spinUntil([&] { return device.engine->dirtyKeys().contains(kAccountsTasksKey); }));
    service.answerOnce(QStringLiteral("/api/data"), 503, OrderedJson{{"ok", false}}, "GET");
    sent = device.engine->sendBeforeSignOut(60'000);
    ASSERT_TRUE(spinUntil([&] { return sent.isFinished(); }));
    EXPECT_EQ(sent.result(), 1);
    EXPECT_EQ(SyncEngine::unsentNotice(1),
              QStringLiteral("网络不可用，还有 1 项改动未同步到账号，已保留在本机；再次登录这个账号后会继续同步"));
    EXPECT_EQ(taskNames(QStringLiteral("clerk")), QStringList{QStringLiteral("退出前记下的")});

    // The clerk signs in again: what stayed goes up.
    waitFor(device.auth->logout());
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    EXPECT_EQ(taskNames(QStringLiteral("clerk")),
              (QStringList{QStringLiteral("没能送出的"), QStringLiteral("退出前记下的")}));
}

TEST_F(SyncAccountsTest, theSetAsideArchiveNamesTheAccountWhoseDataItHoldsAndOnlyThatAccountsPreviewTakesItAsItsOwn)
{
    SyncDevice device(service, start);
    leaveClerksTask(device);

    device.signIn(QStringLiteral("other"), kAccountsPassword);
    const QString notice = device.status.setAsideNotice();
    const QString archive = archiveOfNotice(notice);
    ASSERT_TRUE(QFileInfo::exists(archive)) << notice.toStdString();
    EXPECT_EQ(parseBackup(archive, BackupLimits()).manifest.account,
              (BackupAccountInfo{QStringLiteral("clerk"), clerkId, false}));
    EXPECT_TRUE(notice.contains(QStringLiteral("登录账号「clerk」后"))) << notice.toStdString();
    const QFileDevice::Permissions othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::WriteOther
                                               | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(archive) & othersMay, QFileDevice::Permissions()) << "only its owner reads it";

    // Under the other account the preview warns; under the clerk's it does not.
    EXPECT_TRUE(waitFor(device.backup.analyze(archive)).accountMismatch);
    waitFor(device.auth->logout());
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    EXPECT_FALSE(waitFor(device.backup.analyze(archive)).accountMismatch);
}

TEST_F(SyncAccountsTest, changesLeftUnsentAtASignOutReachTheirAccountWhenItsSetAsideArchiveIsImportedUnderIt)
{
    SyncDevice device(service, start);
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    const qint64 renamed = waitFor(device.dao().insertTask(task(QStringLiteral("改名前"))));
    const qint64 removed = waitFor(device.dao().insertTask(task(QStringLiteral("删掉的任务"))));
    ASSERT_TRUE(device.push(kAccountsTasksKey));

    // A minute later the clerk renames one, removes the other, adds a third, and signs out
    // before any of it goes up (the push waits for its debounce, which never runs out).
    device.clock.advanceMillis(60'000);
    ASSERT_TRUE(waitFor(device.dao().updateTaskFields(
        renamed, TasksCompanion{.name = QStringLiteral("改名后"), .updatedAt = device.clock.now()})));
    waitFor(device.dao().deleteTask(removed));
    waitFor(device.dao().insertTask(task(QStringLiteral("新任务"))));
    waitFor(device.auth->logout());

    device.signIn(QStringLiteral("other"), kAccountsPassword);
    const QString archive = archiveOfNotice(device.status.setAsideNotice());
    ASSERT_FALSE(archive.isEmpty());
    waitFor(device.auth->logout());

    // Back under the clerk's account, the archive brings every unsent change back, and up.
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    ASSERT_EQ(localTaskNames(device), (QStringList{QStringLiteral("删掉的任务"), QStringLiteral("改名前")}));
    waitFor(device.backup.apply(archive, ImportStrategy::merge));
    ASSERT_TRUE(device.push(kAccountsTasksKey));
    const QStringList expected{QStringLiteral("改名后"), QStringLiteral("新任务")};
    EXPECT_EQ(localTaskNames(device), expected);
    EXPECT_EQ(taskNames(QStringLiteral("clerk")), expected);
}

TEST_F(SyncAccountsTest, anotherAccountCannotSignInWhileThePreviousAccountsDataCannotBeSetAside)
{
    SyncDevice device(service, start);
    leaveClerksTask(device);

    // A file stands where the set-aside folder would be made.
    QFile blocker(QDir(device.home.path()).filePath(QStringLiteral("set-aside")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::optional<QString> refused = waitFor(device.auth->login(QStringLiteral("other"), kAccountsPassword));
    ASSERT_TRUE(refused.has_value()) << "nothing the other account makes may land among the clerk's data";
    EXPECT_TRUE(refused->contains(QStringLiteral("clerk"))) << refused->toStdString();
    EXPECT_FALSE(device.auth->state().loggedIn);
    EXPECT_EQ(localTaskNames(device), QStringList{QStringLiteral("本账号的任务")});

    // Once it can be written, the other account signs in and the archive holds the clerk's
    // data alone.
    ASSERT_TRUE(blocker.remove());
    device.signIn(QStringLiteral("other"), kAccountsPassword);
    waitFor(device.dao().insertTask(task(QStringLiteral("另一账号的任务"))));
    ASSERT_TRUE(device.push(kAccountsTasksKey));
    const BackupBundle bundle = parseBackup(archiveOfNotice(device.status.setAsideNotice()), BackupLimits());
    EXPECT_EQ(bundle.manifest.account.name, QStringLiteral("clerk"));
    QStringList archived;
    forEachBackupRecord(bundle, [&](BackupSection section, const OrderedJson &record) {
        if (section == BackupSection::tasks)
            archived << JsonText::textFormOf(record, "name");
    });
    EXPECT_EQ(archived, QStringList{QStringLiteral("本账号的任务")});
    EXPECT_EQ(taskNames(QStringLiteral("other")), QStringList{QStringLiteral("另一账号的任务")});
}

TEST_F(SyncAccountsTest, signingInToAnotherAccountWithoutSigningOutSetsTheDataAsideAndStartsOverForThatAccount)
{
    SyncDevice device(service, start);
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    waitFor(device.dao().insertTask(task(QStringLiteral("本账号的任务"))));
    ASSERT_TRUE(spinUntil([&] { return device.engine->dirtyKeys().contains(kAccountsTasksKey); }));

    device.signIn(QStringLiteral("other"), kAccountsPassword);
    EXPECT_TRUE(taskNames(QStringLiteral("other")).isEmpty()) << "nothing of the clerk's reached the other account";
    EXPECT_TRUE(localTaskNames(device).isEmpty());
    const QString archive = archiveOfNotice(device.status.setAsideNotice());
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_EQ(parseBackup(archive, BackupLimits()).manifest.account.name, QStringLiteral("clerk"));
}

}  // namespace

// The versions of the clerk's records the device held and the records its imports brought back
// are bookkeeping of the clerk's data: they go with it when another account signs in, so that
// none of them moves a time of that account's records or keeps one from a removal.
TEST_F(SyncAccountsTest, theVersionsHeldAndTheRestoresNotedGoWithThePreviousAccountsData)
{
    SyncDevice device(service, start);
    device.signIn(QStringLiteral("clerk"), kAccountsPassword);
    const qint64 id = waitFor(device.dao().insertTask(task(QStringLiteral("本账号的任务"))));
    ASSERT_TRUE(device.push(kAccountsTasksKey));
    const QString archive = waitFor(device.backup.exportAll()).archivePath;
    device.clock.setNow(start.addSecs(60));
    waitFor(device.dao().saveName(id, QStringLiteral("改过的")));
    waitFor(device.backup.apply(archive, ImportStrategy::overwrite));
    const auto rowsOf = [&device](const char *table) {
        return waitFor(device.db.run([table](SqlConnection &c) {
            return c.selectOne(QStringLiteral("SELECT count(*) AS n FROM %1").arg(QString::fromLatin1(table)))
                ->integer(QStringLiteral("n"));
        }));
    };
    ASSERT_GT(rowsOf(SharedRecords::kSeenTable), 0);
    ASSERT_GT(rowsOf(SharedRecords::kRestoredTable), 0);
    waitFor(device.auth->logout());

    device.signIn(QStringLiteral("other"), kAccountsPassword);
    EXPECT_EQ(rowsOf(SharedRecords::kSeenTable), 0);
    EXPECT_EQ(rowsOf(SharedRecords::kRestoredTable), 0);
}
