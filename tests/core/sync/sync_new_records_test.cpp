// Records that devices of one account add while they have not taken each other's work: every
// one of them is kept on every device and on the service, whoever pushes first, and when two
// devices push at the same moment.
#include "sync_rule_devices.h"

#include "core/db/database_executor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

const QString kNewRecordsPassword = QStringLiteral("secret1");
const QString kNewRecordsTasks = QStringLiteral("work_tasks_data");

class SyncNewRecordsTest : public ::testing::Test
{
protected:
    SyncNewRecordsTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
    }

    // A new account of the service, for one case of a table.
    QString account()
    {
        const QString user = QStringLiteral("clerk%1").arg(++accounts);
        service.seedAccount(user, kNewRecordsPassword);
        return user;
    }

    // Waits until the device has noticed its changes of the documents.
    static bool noticed(RestartableSyncDevice &device, const QStringList &keys)
    {
        return spinUntil([&] {
            const QStringList dirty = device.engine().dirtyKeys();
            return std::all_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return dirty.contains(key); });
        });
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
    int accounts = 0;
};

TEST_F(SyncNewRecordsTest, aTaskAMeetingRecordAndAnAttachmentAddedOnEachOfTwoDevicesBeforeEitherPullsAreAllKept)
{
    const QStringList documents{kNewRecordsTasks, QStringLiteral("work_meetings_data"),
                                QStringLiteral("attachments_data")};
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "pushed at the same moment" : "pushed 1.5 s apart");
        const QString user = account();
        RestartableSyncDevice a(service, start);
        RestartableSyncDevice b(service, start);
        a.signIn(user, kNewRecordsPassword);
        b.signIn(user, kNewRecordsPassword);

        for (RestartableSyncDevice *device : {&a, &b}) {
            const QString who = device == &a ? QStringLiteral("A") : QStringLiteral("B");
            addTaskOn(*device, who + QStringLiteral(" 的任务"));
            const qint64 meeting = addMeetingOn(*device, who + QStringLiteral(" 的会议"));
            addAttachmentOn(*device, who + QStringLiteral(" 的纪要.docx"), std::nullopt, meeting);
            ASSERT_TRUE(noticed(*device, documents));
        }
        if (atOnce) {
            ASSERT_TRUE(pushAtTheSameMoment(a, b));
        } else {
            ASSERT_TRUE(a.settle());
            b.clock.advanceMillis(1'500);
            b.parts().timers.advance(1'500);
            ASSERT_TRUE(b.settle());
        }
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        RestartableSyncDevice fresh(service, start.addSecs(60));
        fresh.signIn(user, kNewRecordsPassword);

        const QStringList tasks{QStringLiteral("A 的任务"), QStringLiteral("B 的任务")};
        const QStringList meetings{QStringLiteral("A 的会议"), QStringLiteral("B 的会议")};
        const QStringList attachments{QStringLiteral("A 的纪要.docx"), QStringLiteral("B 的纪要.docx")};
        for (RestartableSyncDevice *device : {&a, &b, &fresh}) {
            const char *which = device == &a ? "A" : device == &b ? "B" : "a fresh device";
            EXPECT_EQ(taskNamesOn(*device), tasks) << which;
            EXPECT_EQ(meetingTitlesOn(*device), meetings) << which;
            EXPECT_EQ(attachmentNamesOn(*device), attachments) << which;
        }
        EXPECT_EQ(fieldOfRecords(service.documents(user).value(kNewRecordsTasks), "name"), tasks) << "the service";
    }
}

// Ids the devices could not both take, so that only the push at the same moment is at stake.
TEST_F(SyncNewRecordsTest, twoDevicesPushingAtTheSameMomentBothKeepTheirTasks)
{
    for (const bool restartFirst : {false, true}) {
        SCOPED_TRACE(restartFirst ? "both started again before their next pass" : "running on");
        const QString user = account();
        RestartableSyncDevice a(service, start);
        RestartableSyncDevice b(service, start);
        a.signIn(user, kNewRecordsPassword);
        b.signIn(user, kNewRecordsPassword);
        addTaskOn(a, QStringLiteral("A 的任务"), 1'001);
        addTaskOn(b, QStringLiteral("B 的任务"), 2'001);
        ASSERT_TRUE(noticed(a, {kNewRecordsTasks}));
        ASSERT_TRUE(noticed(b, {kNewRecordsTasks}));
        ASSERT_TRUE(pushAtTheSameMoment(a, b));
        if (restartFirst) {
            ASSERT_TRUE(a.restart());
            ASSERT_TRUE(b.restart());
        }
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

        const QStringList both{QStringLiteral("A 的任务"), QStringLiteral("B 的任务")};
        EXPECT_EQ(fieldOfRecords(service.documents(user).value(kNewRecordsTasks), "name"), both) << "the service";
        EXPECT_EQ(taskNamesOn(a), both) << "A";
        EXPECT_EQ(taskNamesOn(b), both) << "B";
    }
}

// What another device's later post leaves on the service (its whole document, without this
// device's task or with an older copy of it): this device's next pass sends its own again.
TEST_F(SyncNewRecordsTest, aDeviceWhosePushAnotherDeviceOverwroteSendsItsTaskAgainAtItsNextPass)
{
    struct Case
    {
        const char *what;
        bool olderCopy;
        bool restart;
    };
    for (const Case c :
         {Case{"the service lacks the task", false, false}, Case{"the service holds an older copy", true, false},
          Case{"the service lacks the task, device started again", false, true}}) {
        SCOPED_TRACE(c.what);
        const QString user = account();
        RestartableSyncDevice device(service, start);
        device.signIn(user, kNewRecordsPassword);
        const qint64 id = addTaskOn(device, QStringLiteral("旧名"), 1'001);
        ASSERT_TRUE(noticed(device, {kNewRecordsTasks}));
        ASSERT_TRUE(device.settle());
        const QString olderDocument = service.documents(user).value(kNewRecordsTasks);
        device.clock.advanceMillis(5'000);
        waitFor(device.dao().saveName(id, QStringLiteral("新名")));
        ASSERT_TRUE(noticed(device, {kNewRecordsTasks}));
        ASSERT_TRUE(device.settle());

        // Another device's post: its own task only, or this one's task as it was before.
        const QString other = QStringLiteral(R"({"id":2001,"name":"别处的任务","deadline":"2030-12-31T18:00:00.000",)"
                                             R"("updatedAt":"%1"})")
                                  .arg(syncDateText(start));
        QString overwritten = QStringLiteral("[%1]").arg(other);
        if (c.olderCopy)
            overwritten = olderDocument.chopped(1) + QLatin1Char(',') + other + QLatin1Char(']');
        service.putDocument(user, kNewRecordsTasks, overwritten);
        if (c.restart) {
            ASSERT_TRUE(device.restart());
        }

        waitFor(device.engine().pullThenPush());
        ASSERT_TRUE(device.settle());
        EXPECT_EQ(fieldOfRecords(service.documents(user).value(kNewRecordsTasks), "name"),
                  (QStringList{QStringLiteral("别处的任务"), QStringLiteral("新名")}));
        EXPECT_EQ(taskNamesOn(device), (QStringList{QStringLiteral("别处的任务"), QStringLiteral("新名")}));
    }
}

// Two databases that drew one tag make the same id when a third device's clock runs ahead
// (both count on from its record). The first record of the one that the other pulls makes
// the other draw another tag, so that it never comes to that.
TEST_F(SyncNewRecordsTest, twoDatabasesThatDrewOneTagKeepApartWhenAThirdDevicesClockRunsAhead)
{
    const QString user = account();
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    RestartableSyncDevice ahead(service, start.addSecs(3'600));
    for (RestartableSyncDevice *device : {&a, &b}) {
        waitFor(device->db().run([](SqlConnection &c) {
            writeSettingValue(c, QString::fromLatin1(SharedRecords::kTagSettingKey), QStringLiteral("5"));
        }));
    }
    a.signIn(user, kNewRecordsPassword);
    addTaskOn(a, QStringLiteral("A 的第一项"));
    ASSERT_TRUE(noticed(a, {kNewRecordsTasks}));
    ASSERT_TRUE(a.settle());
    b.signIn(user, kNewRecordsPassword);
    ahead.signIn(user, kNewRecordsPassword);
    addTaskOn(ahead, QStringLiteral("快一小时的设备"));
    ASSERT_TRUE(noticed(ahead, {kNewRecordsTasks}));
    ASSERT_TRUE(ahead.settle());
    ASSERT_TRUE(bringToRest(service, user, {&a, &b, &ahead}));

    // Both count on from the record ahead of their clocks, in the same millisecond.
    addTaskOn(a, QStringLiteral("A 的任务"));
    addTaskOn(b, QStringLiteral("B 的任务"));
    ASSERT_TRUE(noticed(a, {kNewRecordsTasks}));
    ASSERT_TRUE(noticed(b, {kNewRecordsTasks}));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b, &ahead}));

    const QStringList all{QStringLiteral("A 的任务"), QStringLiteral("A 的第一项"), QStringLiteral("B 的任务"),
                          QStringLiteral("快一小时的设备")};
    EXPECT_EQ(sortedNames(all), fieldOfRecords(service.documents(user).value(kNewRecordsTasks), "name"))
        << "the service";
    for (RestartableSyncDevice *device : {&a, &b, &ahead})
        EXPECT_EQ(taskNamesOn(*device), sortedNames(all)) << (device == &a ? "A" : device == &b ? "B" : "ahead");
}

}  // namespace

namespace {

// Two devices' databases whose clocks read the same moment.
struct NewIdDevices
{
    explicit NewIdDevices(const QDateTime &at) : clock(at) {}
    QTemporaryDir folders[2];
    FixedClock clock;
    AppDatabase first{std::make_unique<DatabaseExecutor>(folders[0].filePath(QStringLiteral("ledra.sqlite3"))), clock};
    AppDatabase second{std::make_unique<DatabaseExecutor>(folders[1].filePath(QStringLiteral("ledra.sqlite3"))), clock};
};

// The ids that the three kinds of record get on a device: a task, a meeting record and an
// attachment, added with nothing but their content.
std::array<qint64, 3> newIdsOn(AppDatabase &db, const QDateTime &now)
{
    TaskDao &dao = db.taskDao();
    return {waitFor(dao.insertTask(TasksCompanion::insert(QStringLiteral("任务"), TaskSource::oral, now, now,
                                                          TaskStatus::progress, TaskPriority::mid))),
            waitFor(dao.insertModuleItem(
                ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("会议"), now, TaskStatus::progress))),
            waitFor(dao.insertAttachment(AttachmentsCompanion::insert(QStringLiteral("附件"), QString())))};
}

}  // namespace

// The documents, the backup and the service carry ids as 64-bit integers, read as doubles by
// some readers: below 2^53 they stay exact.
TEST(SyncNewRecordIdsTest, newRecordsGetIdsNoOtherDeviceTakesBelowTwoToTheFiftyThirdAndAboveAnyIdTheTableHeld)
{
    const QDateTime now = QDateTime::currentDateTime();
    NewIdDevices devices(now);
    // Both devices' tables once held the same high ids (say from the service), gone since.
    constexpr qint64 kHeld = 900'000'000'000LL;
    for (AppDatabase *db : {&devices.first, &devices.second}) {
        TaskDao &dao = db->taskDao();
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("旧任务"), TaskSource::oral, now, now,
                                                     TaskStatus::progress, TaskPriority::mid);
        task.id = kHeld;
        waitFor(dao.insertTask(task));
        waitFor(dao.deleteTask(kHeld));
        ModuleItemsCompanion record =
            ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("旧会议"), now, TaskStatus::progress);
        record.id = kHeld;
        waitFor(dao.insertModuleItem(record));
        waitFor(dao.deleteModuleItem(*waitFor(dao.getModuleItem(kHeld))));
        AttachmentsCompanion attachment = AttachmentsCompanion::insert(QStringLiteral("旧附件"), QString());
        attachment.id = kHeld;
        waitFor(dao.insertAttachment(attachment));
        waitFor(dao.deleteAttachment(kHeld));
    }

    const std::array<qint64, 3> first = newIdsOn(devices.first, now);
    const std::array<qint64, 3> second = newIdsOn(devices.second, now);
    const char *kinds[] = {"task", "meeting record", "attachment"};
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_NE(first[i], second[i]) << "the two devices took the same id";
        EXPECT_GT(std::min(first[i], second[i]), kHeld);
        EXPECT_LT(std::max(first[i], second[i]), 1LL << 53);
    }
}
