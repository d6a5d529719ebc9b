// Provider groups built on their own over fakes, without a container: the account group
// against the stand-in service, the sync group with a stand-in engine, and the task list over
// the task and account groups.
#include "container_fixture.h"
#include "support/utf8_text.h"

#include "core/db/task_dao.h"
#include "providers/account_providers.h"
#include "providers/provider_foundation.h"
#include "providers/sync_providers.h"
#include "providers/task_list_providers.h"
#include "providers/task_providers.h"
#include "support/stand_in_service.h"

#include <memory>

namespace {

const QString kGroupUser = QStringLiteral("clerk");
const QString kGroupPassword = QStringLiteral("secret-pass-1");

// A picture kept only on the service, with its attachment row.
Attachment storedRemotePicture(AppDatabase &db, const QString &remoteUrl, const QString &missingPath)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("现场.jpg"), missingPath);
    row.isImage = true;
    row.remoteUrl = remoteUrl;
    const qint64 id = waitFor(db.taskDao().insertAttachment(row));
    return *waitFor(db.taskDao().getAttachment(id));
}

// Stands in for the sync engine: records each document it is asked to push.
class RecordingEngine final : public SyncEngineLink
{
public:
    explicit RecordingEngine(QStringList *pushed) : m_pushed(pushed) {}
    void requestKvPush(const QString &key) override { m_pushed->append(key); }

private:
    QStringList *m_pushed;
};

}  // namespace

// The account group over a foundation of fakes, talking to the stand-in service.
class AccountGroupTest : public ProviderFakesTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        service.seedAccount(kGroupUser, kGroupPassword);
        config.apiOrigin = service.origin();
    }

    StandInService service;
    ServiceConfig config;
    ProviderFoundation foundation{&db, &prefs, services(clock, timers, credentials)};
};

TEST_F(AccountGroupTest, SigningInThroughTheGroupShowsAPictureOnlyOnTheServiceAndIsKeptForTheNextRun)
{
    AccountProviders account(foundation, config);
    waitFor(account.loadCredentials());
    const Attachment picture = storedRemotePicture(db, service.putFile(kGroupUser, QStringLiteral("jpg"), "jpeg bytes"),
                                                   home.filePath(QStringLiteral("gone.jpg")));
    EXPECT_FALSE(account.authStateProvider()->loggedIn());
    EXPECT_EQ(account.attachmentPictureUrl(picture), QString());

    ASSERT_EQ(waitFor(account.authStateProvider()->login(kGroupUser, kGroupPassword)), std::nullopt);
    EXPECT_TRUE(account.authStateProvider()->loggedIn());
    EXPECT_FALSE(account.authStateProvider()->guest());
    EXPECT_EQ(account.attachmentPictureUrl(picture), QStringLiteral("image://remote/%1").arg(picture.id()));

    // A later run's group reads the sign-in back from the foundation's credential store.
    AccountProviders nextRun(foundation, config);
    waitFor(nextRun.loadCredentials());
    EXPECT_TRUE(nextRun.authStateProvider()->loggedIn());
    EXPECT_EQ(nextRun.attachmentPictureUrl(picture), QStringLiteral("image://remote/%1").arg(picture.id()));
}

TEST_F(AccountGroupTest, AGuestSeesNoPictureFromTheServiceAndHasNoDemoRowsWithoutAMarker)
{
    AccountProviders account(foundation, config);
    waitFor(account.loadCredentials());
    waitFor(account.authStateProvider()->enterAsGuest());
    const Attachment picture = storedRemotePicture(db, service.putFile(kGroupUser, QStringLiteral("jpg"), "jpeg bytes"),
                                                   home.filePath(QStringLiteral("gone.jpg")));
    EXPECT_TRUE(account.authStateProvider()->guest());
    EXPECT_EQ(account.attachmentPictureUrl(picture), QString());
    StreamProvider<std::optional<SeedRowIds>> &marker = account.demoSeedIdsProvider();
    ASSERT_TRUE(spinUntil([&marker] { return marker.hasValue(); }));
    EXPECT_EQ(*marker.latest(), std::nullopt);
    EXPECT_TRUE(account.guestDemoTaskIdsProvider().value().isEmpty());
}

// The sync group on its own: the engine it is given is made on first use, once, and takes the
// pushes; without one the pushes go nowhere.
TEST_F(ProviderFakesTest, TheSyncGroupMakesItsEngineOnceOnFirstUseAndPassesThePushesOn)
{
    ProviderFoundation foundation(&db, &prefs, services(clock, timers, credentials));
    AccountProviders account(foundation, ServiceConfig{});
    QStringList pushed;
    int made = 0;
    SyncProviders sync(
        foundation, account,
        [&pushed, &made]() -> std::unique_ptr<SyncEngineLink> {
            ++made;
            return std::make_unique<RecordingEngine>(&pushed);
        },
        false);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(sync.syncWsEnabledProvider());
    sync.requestKvPush(QStringLiteral("departments"));
    sync.requestKvPush(QStringLiteral("user_profile"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pushed, (QStringList{QStringLiteral("departments"), QStringLiteral("user_profile")}));
    EXPECT_EQ(sync.syncEngineProvider(), sync.syncEngineProvider());

    SyncProviders without(foundation, account, {}, true);
    without.requestKvPush(QStringLiteral("departments"));
    EXPECT_EQ(without.syncEngineProvider(), nullptr);
    EXPECT_EQ(pushed.size(), 2);
}

// The task list built over its own task and account groups follows the clerk's filter.
TEST_F(ProviderFakesTest, TheTaskListGroupOverItsOwnTaskGroupShowsTheFilteredTasks)
{
    ProviderFoundation foundation(&db, &prefs, services(clock, timers, credentials));
    AccountProviders account(foundation, ServiceConfig{});
    TaskProviders tasks(foundation);
    TaskListProviders list(foundation, tasks, account);
    addTask(u8("报送材料"), kNow.addDays(1), u8("会议"));
    addTask(u8("整理档案"), kNow.addDays(2), u8("公文"));

    StreamProvider<std::vector<Task>> &all = tasks.tasksProvider();
    ASSERT_TRUE(spinUntil([&all] { return all.hasValue() && all.latest()->size() == 2; }));
    ComputedProvider<QList<TaskLineItem>> &todo = list.todoItemsProvider();
    EXPECT_EQ(todo.value().size(), 2);
    list.categoryFilterProvider()->set(u8("公文"));
    ASSERT_EQ(todo.value().size(), 1);
    EXPECT_EQ(todo.value().front().title(), u8("整理档案"));
    // The category counts leave their own filter out.
    EXPECT_EQ(list.categoryFilterCountsProvider().value().all, 2);
}
