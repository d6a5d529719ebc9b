// A change made while the device's clock ran ahead (a dual-boot machine hours off) and sent
// after the clock was set right is sent once: it is not pending afterwards, so it neither puts
// its copy back over what other devices saved since nor goes up again at every pass. A boot's
// purge of the recycle bin does not trust what such a clock wrote.
#include "sync_rule_devices.h"

#include "core/rules/work_categories.h"
#include "core/sync/sync_meta_store.h"

#include <gtest/gtest.h>

namespace {

const QString kClockUser = QStringLiteral("clerk");
const QString kClockPassword = QStringLiteral("secret1");
const QString kClockDepartments = QStringLiteral("departments");
const QString kClockTasks = QStringLiteral("work_tasks_data");

class SyncClockSetRightTest : public ::testing::Test
{
protected:
    SyncClockSetRightTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        service.seedAccount(kClockUser, kClockPassword);
    }

    static void saveDepartments(RestartableSyncDevice &device, const QStringList &names)
    {
        waitFor(device.dao().saveDepartments(names));
        device.engine().requestKvPush(kClockDepartments);
    }

    static std::optional<QString> departmentsOn(RestartableSyncDevice &device)
    {
        return waitFor(readSettingRow(device.db(), QString::fromUtf8(kDepartmentsSettingKey)));
    }

    const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3'600);
    StandInService service;
};

TEST_F(SyncClockSetRightTest, aChangeMadeWhileTheClockRanAheadIsSentOnceAfterTheClockIsSetRight)
{
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    a.signIn(kClockUser, kClockPassword);
    b.signIn(kClockUser, kClockPassword);

    // A's clock runs eight hours ahead while the clerk saves; it is set right before the push.
    a.clock.setNow(start.addSecs(8 * 3'600));
    saveDepartments(a, {QStringLiteral("办公室")});
    addTaskOn(a, QStringLiteral("钟快时登记的任务"));
    ASSERT_TRUE(spinUntil([&] { return a.engine().dirtyKeys().contains(kClockTasks); }));
    a.clock.setNow(start.addSecs(60));
    ASSERT_TRUE(a.settle());
    ASSERT_TRUE(bringToRest(service, kClockUser, {&a, &b}));
    EXPECT_TRUE(waitFor(SyncMetaStore(a.db(), kClockUser).pendingKeys()).isEmpty());

    // B adds a department afterwards: the last save is B's, on every device.
    b.clock.setNow(start.addSecs(120));
    saveDepartments(b, {QStringLiteral("办公室"), QStringLiteral("财务科")});
    ASSERT_TRUE(b.settle());
    a.parts().posts->countPostsOf(kClockDepartments);
    a.parts().posts->countPostsOf(kClockTasks);
    ASSERT_TRUE(bringToRest(service, kClockUser, {&a, &b}));
    const std::optional<QString> saved = departmentsOn(b);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->contains(QStringLiteral("财务科")));
    EXPECT_EQ(service.documents(kClockUser).value(kClockDepartments), *saved);
    EXPECT_EQ(departmentsOn(a), saved);

    // Nothing of A's is left to send: its passes post nothing.
    for (int pass = 0; pass < 3; ++pass) {
        waitFor(a.engine().pullThenPush());
        ASSERT_TRUE(a.settle());
    }
    EXPECT_EQ(a.parts().posts->postsOf(kClockDepartments), 0);
    EXPECT_EQ(a.parts().posts->postsOf(kClockTasks), 0);
    EXPECT_EQ(a.phase(), SyncPhase::synced);
}

// A device whose clock leapt a month ahead writes with it and sends that (a task added, one
// renamed), then starts again: its boot's purge trusts the clock only as far as the times it
// took from elsewhere, so a task another device moved to the bin just before stays, in every
// bin and on the service.
TEST_F(SyncClockSetRightTest, theBootsPurgeOfADeviceWhoseClockRanAheadKeepsWhatWasBinnedJustBefore)
{
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    a.signIn(kClockUser, kClockPassword);
    b.signIn(kClockUser, kClockPassword);
    const qint64 binned = addTaskOn(a, QStringLiteral("刚放进回收站的"));
    const qint64 renamed = addTaskOn(a, QStringLiteral("钟快前的任务"));
    waitFor(a.dao().softDeleteTask(binned));
    ASSERT_TRUE(bringToRest(service, kClockUser, {&a, &b}));

    b.clock.setNow(start.addDays(31));
    addTaskOn(b, QStringLiteral("钟快时登记的任务"));
    waitFor(b.dao().saveName(renamed, QStringLiteral("钟快时改名")));
    ASSERT_TRUE(spinUntil([&] { return b.engine().dirtyKeys().contains(kClockTasks); }));
    ASSERT_TRUE(b.settle());
    ASSERT_TRUE(b.restart());
    EXPECT_EQ(waitFor(b.dao().purgeExpiredRecycleBin()), 0);
    ASSERT_TRUE(bringToRest(service, kClockUser, {&a, &b}));

    EXPECT_TRUE(service.documents(kClockUser).value(kClockTasks).contains(QStringLiteral("刚放进回收站的")))
        << "the service";
    for (RestartableSyncDevice *device : {&a, &b}) {
        SCOPED_TRACE(device == &a ? "A" : "B");
        const std::optional<Task> task = waitFor(device->dao().getById(binned));
        ASSERT_TRUE(task.has_value());
        EXPECT_TRUE(task->deletedAt().has_value()) << "still in the bin";
    }
}

}  // namespace
