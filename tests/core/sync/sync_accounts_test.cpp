// One data folder, two accounts: what belongs to one account never goes up to the other, and
// signing out sends what is pending or says what stays unsent.
#include "sync_device.h"

#include "core/backup/backup_archive.h"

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
        service.seedAccount(QStringLiteral("clerk"), kAccountsPassword);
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

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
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

}  // namespace
