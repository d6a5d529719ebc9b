// One device and more than one account, or no account yet: what is pending goes up at sign-out,
// one account's rows and deletions never reach another account, and what a guest set up
// reaches the account at the first sign-in.
#include "sync_rule_devices.h"

#include "core/rules/work_categories.h"
#include "core/sync/deleted_log.h"

#include <gtest/gtest.h>

namespace {

const QString kAccountsPassword = QStringLiteral("secret1");
const QString kAccountsTasks = QStringLiteral("work_tasks_data");

class SyncSignInTest : public ::testing::Test
{
protected:
    SyncSignInTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
    }

    QString account(const QString &name)
    {
        const QString user = name + QString::number(++accounts);
        service.seedAccount(user, kAccountsPassword);
        return user;
    }

    QStringList serviceTaskNames(const QString &user) const
    {
        return fieldOfRecords(service.documents(user).value(kAccountsTasks), "name");
    }

    // The ids of the service's log entries of the account.
    QList<qint64> loggedIds(const QString &user) const
    {
        QList<qint64> ids;
        for (const DeletedLogEntry &entry :
             decodeDeletedLog(service.documents(user).value(QStringLiteral("deleted_log_v1"))))
            ids << entry.id;
        return ids;
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
    int accounts = 0;
};

TEST_F(SyncSignInTest, signingOutSendsWhatIsPendingFirst)
{
    const QString user = account(QStringLiteral("clerk"));
    RestartableSyncDevice device(service, start);
    device.signIn(user, kAccountsPassword);
    const qint64 renamed = addTaskOn(device, QStringLiteral("原名"));
    const qint64 deleted = addTaskOn(device, QStringLiteral("要删的"));
    ASSERT_TRUE(device.settle());

    device.clock.advanceMillis(10'000);
    waitFor(device.dao().saveName(renamed, QStringLiteral("退出前改的名")));
    waitFor(device.dao().deleteTask(deleted));
    addTaskOn(device, QStringLiteral("退出前新增的"));
    EXPECT_EQ(device.signOut(), 0);

    // The order of the records in the document is no part of it.
    QStringList sent{QStringLiteral("退出前新增的"), QStringLiteral("退出前改的名")};
    sent.sort();
    QStringList held = serviceTaskNames(user);
    held.sort();
    EXPECT_EQ(held, sent) << "the service holds them once the sign-out has finished";
    EXPECT_TRUE(loggedIds(user).contains(deleted));
}

// Ids 1 and 2 on both accounts, one deletion of the first account not yet
// pushed when it signed out (or everything pushed: a clean sign-out).
TEST_F(SyncSignInTest, anotherAccountSigningInGetsNoneOfTheFirstAccountsRowsOrDeletionsAndKeepsItsOwn)
{
    for (const bool cleanSignOut : {true, false}) {
        SCOPED_TRACE(cleanSignOut ? "signed out with everything pushed" : "signed out before the push");
        const QString x = account(QStringLiteral("x"));
        const QString y = account(QStringLiteral("y"));
        RestartableSyncDevice yDevice(service, start);
        yDevice.signIn(y, kAccountsPassword);
        addTaskOn(yDevice, QStringLiteral("Y 的任务一"));
        addTaskOn(yDevice, QStringLiteral("Y 的任务二"));
        ASSERT_TRUE(yDevice.settle());
        const QMap<QString, QString> yDocuments = service.documents(y);

        RestartableSyncDevice device(service, start);
        device.signIn(x, kAccountsPassword);
        const qint64 first = addTaskOn(device, QStringLiteral("X 的任务一"));
        addTaskOn(device, QStringLiteral("X 的任务二"));
        ASSERT_TRUE(device.settle());
        device.clock.advanceMillis(10'000);
        waitFor(device.dao().deleteTask(first));
        if (cleanSignOut) {
            ASSERT_TRUE(spinUntil([&] { return !device.engine().dirtyKeys().isEmpty(); }) && device.settle());
        }
        EXPECT_EQ(device.signOut(), 0);

        device.signIn(y, kAccountsPassword);
        ASSERT_TRUE(bringToRest(service, y, {&device, &yDevice}));
        EXPECT_EQ(serviceTaskNames(y), (QStringList{QStringLiteral("Y 的任务一"), QStringLiteral("Y 的任务二")}));
        EXPECT_EQ(service.documents(y).value(QStringLiteral("deleted_log_v1")),
                  yDocuments.value(QStringLiteral("deleted_log_v1")))
            << "no deletion of X's reached Y";
        EXPECT_EQ(taskNamesOn(device), serviceTaskNames(y)) << "the device starts from Y's documents";
        EXPECT_EQ(serviceTaskNames(x), QStringList{QStringLiteral("X 的任务二")}) << "X's records stay X's";

        device.signOut();
        device.signIn(x, kAccountsPassword);
        ASSERT_TRUE(device.settle());
        EXPECT_EQ(serviceTaskNames(x), QStringList{QStringLiteral("X 的任务二")});
        EXPECT_EQ(taskNamesOn(device), QStringList{QStringLiteral("X 的任务二")}) << "back with X's documents";
        EXPECT_EQ(serviceTaskNames(y), (QStringList{QStringLiteral("Y 的任务一"), QStringLiteral("Y 的任务二")}));
    }
}

TEST_F(SyncSignInTest, theSettingsDocumentsAGuestSavedReachTheAccountAtTheFirstSignIn)
{
    const QString user = account(QStringLiteral("clerk"));
    RestartableSyncDevice device(service, start);
    waitFor(device.auth().enterAsGuest());
    waitFor(device.dao().saveDepartments({QStringLiteral("办公室"), QStringLiteral("财务科")}));
    waitFor(device.dao().saveCustomCategories({QStringLiteral("督办事项"), QStringLiteral("会务")}));
    addTaskOn(device, QStringLiteral("游客的任务"));

    device.signIn(user, kAccountsPassword);
    ASSERT_TRUE(device.settle());
    const QMap<QString, QString> documents = service.documents(user);
    EXPECT_EQ(fieldOfRecords(documents.value(kAccountsTasks), "name"), QStringList{QStringLiteral("游客的任务")});
    for (const char *row : {kDepartmentsSettingKey, kWorkCategoriesSettingKey}) {
        const QString key = QString::fromUtf8(row);
        const std::optional<QString> local = waitFor(readSettingRow(device.db(), key));
        ASSERT_TRUE(local.has_value()) << row;
        EXPECT_EQ(documents.value(key.mid(QStringLiteral("sync_kv_").size())), *local) << row;
    }
}

}  // namespace
