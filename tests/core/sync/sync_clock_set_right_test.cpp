// A change made while the device's clock ran ahead (a dual-boot machine hours off) and sent
// after the clock was set right is sent once: it is not pending afterwards, so it neither puts
// its copy back over what other devices saved since nor goes up again at every pass.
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

}  // namespace
