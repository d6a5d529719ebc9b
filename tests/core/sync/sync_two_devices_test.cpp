// Two devices of one account against one stand-in service over loopback: what one device
// changes reaches the other through a push, the change signal and a pull.
#include "sync_device.h"

#include "core/rules/work_categories.h"

#include <gtest/gtest.h>

namespace {

const QString kTwoDeviceUser = QStringLiteral("clerk");
const QString kTwoDevicePassword = QStringLiteral("secret1");
const QString kTasksDocument = QStringLiteral("work_tasks_data");

class SyncTwoDevicesTest : public ::testing::Test
{
protected:
    SyncTwoDevicesTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        service.seedAccount(kTwoDeviceUser, kTwoDevicePassword);
        a = std::make_unique<SyncDevice>(service, start);
        b = std::make_unique<SyncDevice>(service, start);
        a->signIn(kTwoDeviceUser, kTwoDevicePassword);
        b->signIn(kTwoDeviceUser, kTwoDevicePassword);
    }

    ~SyncTwoDevicesTest() override
    {
        b.reset();
        a.reset();
    }

    // A new task stamped with the devices' starting time.
    TasksCompanion newTask(const QString &name) const
    {
        const QDateTime deadline(QDate(2026, 12, 31), QTime(23, 59, 59));
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::oral, deadline.addDays(-3), deadline,
                                                     TaskStatus::progress, TaskPriority::mid);
        task.createdAt = start;
        task.updatedAt = start;
        return task;
    }

    // A task created on A and carried to B.
    qint64 sharedTask(const QString &name)
    {
        const qint64 id = waitFor(a->dao().insertTask(newTask(name)));
        EXPECT_TRUE(a->push(kTasksDocument));
        EXPECT_TRUE(b->receiveSignal());
        EXPECT_TRUE(b->task(id).has_value());
        return id;
    }

    void rename(SyncDevice &device, qint64 id, const QString &name, int atSecond)
    {
        device.clock.setNow(start.addSecs(atSecond));
        waitFor(device.dao().saveName(id, name));
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
};

TEST_F(SyncTwoDevicesTest, aTaskCreatedOnOneDeviceArrivesOnTheOther)
{
    const qint64 id = waitFor(a->dao().insertTask(newTask(QStringLiteral("报送季度材料"))));
    ASSERT_TRUE(a->push(kTasksDocument));
    ASSERT_TRUE(b->receiveSignal());

    const std::optional<Task> arrived = b->task(id);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->name(), QStringLiteral("报送季度材料"));
    EXPECT_EQ(arrived->source(), TaskSource::oral);
    EXPECT_EQ(b->status.state().phase, SyncPhase::synced);
    EXPECT_TRUE(b->engine->dirtyKeys().isEmpty()) << "what was pulled is not pushed back as a change";
}

// Every device turns a task whose deadline has passed overdue by its own clock: that status,
// written after a pull, is no change of this device's and sends nothing; an edit still does.
TEST_F(SyncTwoDevicesTest, anOverdueStatusWrittenAfterAPullIsNotPushedButAnEditIs)
{
    TasksCompanion due = newTask(QStringLiteral("月底前报送统计表"));
    // Due tomorrow on A's clock; B's clock is three days on.
    due.deadline = QDateTime(start.date().addDays(1), QTime(18, 0));
    const qint64 id = waitFor(a->dao().insertTask(due));
    ASSERT_TRUE(a->push(kTasksDocument));
    const QString pushed = service.documents(kTwoDeviceUser).value(kTasksDocument);
    ASSERT_TRUE(pushed.contains(QStringLiteral("\"progress\"")));

    HoldableSyncApi &bPosts = *b->posts;
    bPosts.countPostsOf(kTasksDocument);
    b->clock.setNow(start.addDays(3));
    ASSERT_TRUE(b->receiveSignal());
    ASSERT_TRUE(spinUntil([&] { return b->task(id) && b->task(id)->status() == TaskStatus::overdue; }));
    ASSERT_TRUE(b->settle());
    EXPECT_TRUE(b->engine->dirtyKeys().isEmpty());
    EXPECT_EQ(bPosts.postsOf(kTasksDocument), 0) << "the status the clock gave is no change to send";
    EXPECT_EQ(service.documents(kTwoDeviceUser).value(kTasksDocument), pushed);

    waitFor(b->dao().saveName(id, QStringLiteral("月底前报送统计表（已催）")));
    ASSERT_TRUE(spinUntil([&] { return b->engine->dirtyKeys().contains(kTasksDocument); }));
    ASSERT_TRUE(b->settle());
    EXPECT_EQ(bPosts.postsOf(kTasksDocument), 1);
    EXPECT_TRUE(service.documents(kTwoDeviceUser).value(kTasksDocument).contains(QStringLiteral("（已催）")));
}

TEST_F(SyncTwoDevicesTest, aTaskDeletedForGoodOnOneDeviceIsRemovedOnTheOther)
{
    const qint64 id = sharedTask(QStringLiteral("整理档案"));
    waitFor(b->dao().deleteTask(id));
    ASSERT_EQ(waitFor(b->dao().pendingDeletes()).size(), 1u);
    ASSERT_TRUE(b->push(kTasksDocument));
    EXPECT_TRUE(waitFor(b->dao().pendingDeletes()).empty()) << "the tombstone went out with the push";

    ASSERT_TRUE(a->receiveSignal());
    EXPECT_FALSE(a->task(id).has_value());
    EXPECT_EQ(service.documents(kTwoDeviceUser).value(kTasksDocument), QStringLiteral("[]"));
    EXPECT_TRUE(service.documents(kTwoDeviceUser)
                    .value(QStringLiteral("deleted_log_v1"))
                    .contains(QStringLiteral(R"({"kind":"task","id":%1,"at":)").arg(id)));
}

TEST_F(SyncTwoDevicesTest, anEditedSettingsDocumentTravels)
{
    waitFor(a->dao().saveDepartments({QStringLiteral("办公室"), QStringLiteral("财务科")}));
    a->engine->requestKvPush(QStringLiteral("departments"));
    ASSERT_TRUE(a->settle());
    ASSERT_TRUE(b->receiveSignal());

    const QString row = QString::fromUtf8(kDepartmentsSettingKey);
    ASSERT_TRUE(b->setting(row).has_value());
    EXPECT_EQ(b->setting(row), a->setting(row));
    EXPECT_EQ(service.documents(kTwoDeviceUser).value(QStringLiteral("departments")), *a->setting(row));
}

TEST_F(SyncTwoDevicesTest, ofTwoConcurrentEditsTheNewerOneWinsOnBothDevices)
{
    struct Case
    {
        const char *what;
        bool olderPushesFirst;
    };
    for (const Case c : {Case{"older edit pushed first", true}, Case{"newer edit pushed first", false}}) {
        const qint64 id = sharedTask(QStringLiteral("原标题"));
        rename(*a, id, QStringLiteral("A 的标题"), 10);
        rename(*b, id, QStringLiteral("B 的标题"), 20);
        SyncDevice &first = c.olderPushesFirst ? *a : *b;
        SyncDevice &second = c.olderPushesFirst ? *b : *a;
        ASSERT_TRUE(spinUntil([&] { return first.engine->dirtyKeys().contains(kTasksDocument); })) << c.what;
        ASSERT_TRUE(spinUntil([&] { return second.engine->dirtyKeys().contains(kTasksDocument); })) << c.what;
        ASSERT_TRUE(first.settle()) << c.what;
        ASSERT_TRUE(second.receiveSignal()) << c.what;
        ASSERT_TRUE(first.receiveSignal()) << c.what;
        // The second device's own edit stayed in place until its push merged it; its next
        // pass brings whatever won.
        waitFor(second.engine->pullThenPush());
        ASSERT_TRUE(second.settle()) << c.what;

        EXPECT_EQ(a->task(id)->name(), QStringLiteral("B 的标题")) << c.what;
        EXPECT_EQ(b->task(id)->name(), QStringLiteral("B 的标题")) << c.what;
    }
}

TEST_F(SyncTwoDevicesTest, aPullLeavesWhatIsWaitingToBePushedAloneUnlessTheServiceHoldsANewerRecord)
{
    const qint64 id = sharedTask(QStringLiteral("原标题"));
    // B changes a task and a settings document; neither has been pushed yet.
    rename(*b, id, QStringLiteral("B 未推送的标题"), 10);
    waitFor(b->dao().saveDepartments({QStringLiteral("B 的科室")}));
    b->engine->requestKvPush(QStringLiteral("departments"));
    ASSERT_TRUE(spinUntil([&] { return b->engine->dirtyKeys().contains(kTasksDocument); }));

    // A pushes newer versions of both.
    rename(*a, id, QStringLiteral("A 更新的标题"), 20);
    waitFor(a->dao().saveDepartments({QStringLiteral("A 的科室")}));
    a->engine->requestKvPush(QStringLiteral("departments"));
    ASSERT_TRUE(a->push(kTasksDocument));

    // B's pass after the signal keeps B's own pending settings document; of the task, whose
    // records carry their times, the newer record of the service comes in at once (the push's
    // merge would keep it too), so that nothing B edits next starts from the older one.
    ASSERT_TRUE(spinUntil([&] { return b->engine->signalPending(); }));
    b->timers.advance(SyncEngine::kSignalDebounceMs);
    ASSERT_TRUE(b->engine->isBusy()) << "the pass has started";
    ASSERT_TRUE(spinUntil([&] { return b->status.state().phase != SyncPhase::pulling; }));
    const QString row = QString::fromUtf8(kDepartmentsSettingKey);
    EXPECT_EQ(b->task(id)->name(), QStringLiteral("A 更新的标题"));
    EXPECT_TRUE(b->setting(row)->contains(QStringLiteral("B 的科室")));

    // Once B has pushed, the newer record of the task wins on both devices; the settings
    // document is sent as B holds it.
    ASSERT_TRUE(b->settle());
    ASSERT_TRUE(a->receiveSignal());
    waitFor(b->engine->pullThenPush());
    ASSERT_TRUE(b->settle());
    EXPECT_EQ(a->task(id)->name(), QStringLiteral("A 更新的标题"));
    EXPECT_EQ(b->task(id)->name(), QStringLiteral("A 更新的标题"));
    EXPECT_EQ(service.documents(kTwoDeviceUser).value(QStringLiteral("departments")), *b->setting(row));
    EXPECT_EQ(a->setting(row), b->setting(row));
}

// One device, one data folder, two accounts in turn: what one account's data became on the
// device is sent to that account only.
TEST(SyncAccountsOnOneDeviceTest, whatAnotherAccountChangedHereIsNotSentToTheFirstWhenItSignsInAgain)
{
    StandInService service;
    ASSERT_TRUE(service.start());
    const QString other = QStringLiteral("other");
    service.seedAccount(kTwoDeviceUser, kTwoDevicePassword);
    service.seedAccount(other, kTwoDevicePassword);
    const QString departments = QStringLiteral("departments");
    const QString clerkDepartments = QStringLiteral(R"({"items":["办公室"]})");
    service.putDocument(kTwoDeviceUser, departments, clerkDepartments);
    service.putDocument(other, departments, QStringLiteral(R"({"items":["财务科"]})"));
    SyncDevice device(service, QDateTime::currentDateTime().addSecs(-3'600));
    const QString row = QString::fromUtf8(kDepartmentsSettingKey);

    device.signIn(kTwoDeviceUser, kTwoDevicePassword);
    ASSERT_EQ(device.setting(row), clerkDepartments);
    waitFor(device.auth->logout());
    device.signIn(other, kTwoDevicePassword);
    waitFor(device.dao().saveDepartments({QStringLiteral("其他单位科室")}));
    device.engine->requestKvPush(departments);
    ASSERT_TRUE(device.settle());
    ASSERT_TRUE(service.documents(other).value(departments).contains(QStringLiteral("其他单位科室")));
    waitFor(device.auth->logout());

    device.signIn(kTwoDeviceUser, kTwoDevicePassword);
    EXPECT_EQ(service.documents(kTwoDeviceUser).value(departments), clerkDepartments);
    EXPECT_EQ(device.setting(row), clerkDepartments);

    // A change made here while nobody was signed in goes to the account that signs in again.
    waitFor(device.auth->logout());
    waitFor(device.dao().saveDepartments({QStringLiteral("离线时改的科室")}));
    device.signIn(kTwoDeviceUser, kTwoDevicePassword);
    EXPECT_TRUE(service.documents(kTwoDeviceUser).value(departments).contains(QStringLiteral("离线时改的科室")));
}

}  // namespace
