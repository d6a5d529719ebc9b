// Records with ids from before ids took the clock and a tag (1, 2, 3... on every device: an
// upgraded database, a guest's data) keep apart when two such devices sign in to one account:
// the second device's records that the account holds the ids of for other records move to new
// ids, with what links to them, and none of either device's records is lost.
#include "sync_rule_devices.h"

#include "core/db/task_logs_table.h"
#include "core/db/settings_row.h"
#include "core/stages/task_stages.h"

#include <gtest/gtest.h>

namespace {

const QString kApartPassword = QStringLiteral("secret1");
const QString kApartTasks = QStringLiteral("work_tasks_data");

class SyncRecordsApartTest : public ::testing::Test
{
protected:
    SyncRecordsApartTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        service.seedAccount(QStringLiteral("clerk"), kApartPassword);
    }

    static qint64 idOfTask(RestartableSyncDevice &device, const QString &name)
    {
        for (const Task &task : waitFor(device.dao().getAllTasks())) {
            if (task.name() == name)
                return task.id();
        }
        return 0;
    }

    static std::optional<Attachment> attachmentNamed(RestartableSyncDevice &device, const QString &name)
    {
        for (const Attachment &attachment : waitFor(device.dao().getAllAttachments())) {
            if (attachment.name() == name)
                return attachment;
        }
        return std::nullopt;
    }

    static qint64 idOfMeeting(RestartableSyncDevice &device, const QString &title)
    {
        for (const ModuleItem &item : waitFor(device.dao().getAllModuleItems())) {
            if (item.title() == title)
                return item.id();
        }
        return 0;
    }

    static QStringList logsOf(RestartableSyncDevice &device, qint64 taskId)
    {
        return waitFor(device.db().run([taskId](SqlConnection &c) {
            QStringList contents;
            for (const SqlRow &row :
                 c.select(QStringLiteral("SELECT content FROM task_logs WHERE task_id = ? ORDER BY id"), {taskId}))
                contents << row.text(QStringLiteral("content"));
            return contents;
        }));
    }

    // The device's change of its tasks goes up (its timers move only here).
    static bool pushTasks(RestartableSyncDevice &device)
    {
        return spinUntil([&] { return device.engine().dirtyKeys().contains(kApartTasks); }) && device.settle();
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
};

TEST_F(SyncRecordsApartTest, twoDevicesWithIdsFromBeforeTheTagsKeepEveryRecordAndItsLinksOnSigningInToOneAccount)
{
    RestartableSyncDevice a(service, start);
    // Ten minutes newer: merged by id, its versions would win.
    RestartableSyncDevice b(service, start.addSecs(600));
    addTaskOn(a, QStringLiteral("A 的任务一"), 1);
    addTaskOn(a, QStringLiteral("A 的任务二"), 2);
    addTaskOn(a, QStringLiteral("A 的任务三"), 3);
    addMeetingOn(a, QStringLiteral("A 的会议"), 1);
    addAttachmentOn(a, QStringLiteral("A 的附件"), 1, std::nullopt, 1);

    addTaskOn(b, QStringLiteral("B 的任务一"), 1);
    addTaskOn(b, QStringLiteral("B 的任务二"), 2);
    addMeetingOn(b, QStringLiteral("B 的会议"), 1);
    addAttachmentOn(b, QStringLiteral("B 的附件"), 1, std::nullopt, 1);
    addAttachmentOn(b, QStringLiteral("B 的会议纪要"), std::nullopt, 1, 2);
    // B removed its own task 3 before it ever signed in: that removal is not one of A's task 3.
    addTaskOn(b, QStringLiteral("B 删掉的"), 3);
    waitFor(b.dao().deleteTask(3));
    waitFor(b.db().run([](SqlConnection &c) {
        insertRow(c, TaskLogsCompanion::insert(1, LogType::did, QStringLiteral("B 的进展")));
        const TaskStageRecord stages({TaskStage(QStringLiteral("st1"), QStringLiteral("阶段1"))}, {}, {},
                                     {{QStringLiteral("1"), QStringLiteral("st1")}});
        writeSettingValue(c, QString::fromLatin1(kTaskStagesSettingKey),
                          encodeTaskStagesKv({{QStringLiteral("1"), stages}}));
    }));

    a.signIn(QStringLiteral("clerk"), kApartPassword);
    ASSERT_TRUE(a.settle());
    b.signIn(QStringLiteral("clerk"), kApartPassword);
    ASSERT_TRUE(bringToRest(service, QStringLiteral("clerk"), {&a, &b}));
    RestartableSyncDevice fresh(service, start.addSecs(1'200));
    fresh.signIn(QStringLiteral("clerk"), kApartPassword);

    const QStringList tasks =
        sortedNames({QStringLiteral("A 的任务一"), QStringLiteral("A 的任务二"), QStringLiteral("A 的任务三"),
                     QStringLiteral("B 的任务一"), QStringLiteral("B 的任务二")});
    const QStringList meetings{QStringLiteral("A 的会议"), QStringLiteral("B 的会议")};
    const QStringList attachments =
        sortedNames({QStringLiteral("A 的附件"), QStringLiteral("B 的附件"), QStringLiteral("B 的会议纪要")});
    EXPECT_EQ(fieldOfRecords(service.documents(QStringLiteral("clerk")).value(kApartTasks), "name"), tasks)
        << "the service";
    for (RestartableSyncDevice *device : {&a, &b, &fresh}) {
        const char *which = device == &a ? "A" : device == &b ? "B" : "a fresh device";
        SCOPED_TRACE(which);
        EXPECT_EQ(taskNamesOn(*device), tasks);
        EXPECT_EQ(meetingTitlesOn(*device), meetings);
        EXPECT_EQ(attachmentNamesOn(*device), attachments);
        // The links went along with the records.
        const qint64 bTask = idOfTask(*device, QStringLiteral("B 的任务一"));
        EXPECT_NE(bTask, 1);
        EXPECT_EQ(attachmentNamed(*device, QStringLiteral("B 的附件"))->taskId(), bTask);
        EXPECT_EQ(attachmentNamed(*device, QStringLiteral("A 的附件"))->taskId(), 1);
        EXPECT_EQ(attachmentNamed(*device, QStringLiteral("B 的会议纪要"))->moduleItemId(),
                  idOfMeeting(*device, QStringLiteral("B 的会议")));
        const std::optional<QString> stagesText =
            waitFor(readSettingRow(device->db(), QString::fromLatin1(kTaskStagesSettingKey)));
        const TaskStagesMap stages = decodeTaskStagesKv(stagesText.value_or(QString()));
        ASSERT_TRUE(stages.contains(QString::number(bTask))) << stagesText.value_or(QString()).toStdString();
        EXPECT_EQ(stages.find(QString::number(bTask))->att().keys(),
                  QStringList{QString::number(attachmentNamed(*device, QStringLiteral("B 的附件"))->id())});
    }
    EXPECT_EQ(logsOf(b, idOfTask(b, QStringLiteral("B 的任务一"))), QStringList{QStringLiteral("B 的进展")});
    EXPECT_TRUE(logsOf(b, 1).isEmpty());
}

// Both sign in before either has pushed: each reads the account empty, and the later post,
// merged from the copy read before the earlier one, replaces it. The records still keep apart.
TEST_F(SyncRecordsApartTest, twoDevicesWithIdsFromBeforeTheTagsSigningInAtTheSameMomentKeepEveryRecord)
{
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start.addSecs(600));
    addTaskOn(a, QStringLiteral("A 的任务一"), 1);
    addTaskOn(a, QStringLiteral("A 的任务二"), 2);
    addTaskOn(b, QStringLiteral("B 的任务一"), 1);
    addTaskOn(b, QStringLiteral("B 的任务二"), 2);

    HoldableSyncApi &posts = *a.parts().posts;
    posts.hold();
    ASSERT_FALSE(waitFor(a.auth().login(QStringLiteral("clerk"), kApartPassword)).has_value());
    ASSERT_TRUE(spinUntil([&posts] { return posts.heldPosts() > 0; })) << "A read the account empty";
    b.signIn(QStringLiteral("clerk"), kApartPassword);
    ASSERT_TRUE(b.settle());
    posts.release();
    ASSERT_TRUE(a.settle());
    ASSERT_TRUE(bringToRest(service, QStringLiteral("clerk"), {&a, &b}));

    const QStringList tasks = sortedNames({QStringLiteral("A 的任务一"), QStringLiteral("A 的任务二"),
                                           QStringLiteral("B 的任务一"), QStringLiteral("B 的任务二")});
    EXPECT_EQ(fieldOfRecords(service.documents(QStringLiteral("clerk")).value(kApartTasks), "name"), tasks)
        << "the service";
    EXPECT_EQ(taskNamesOn(a), tasks) << "A";
    EXPECT_EQ(taskNamesOn(b), tasks) << "B";
}

// The account's document changes between this device's pull and its push's read of it (another
// device with ids from before the tags pushed then): the push moves this device's records
// apart before it merges with that copy.
TEST_F(SyncRecordsApartTest, recordsTheAccountGotBetweenThePullAndThePushAreKeptApartByThePush)
{
    RestartableSyncDevice b(service, start.addSecs(600));
    addTaskOn(b, QStringLiteral("B 的任务一"), 1);
    addTaskOn(b, QStringLiteral("B 的任务二"), 2);
    const QString others = QStringLiteral(R"([{"id":1,"name":"A 的任务一","deadline":"2030-12-31T18:00:00.000",)"
                                          R"("createdAt":"%1","updatedAt":"%1"},)"
                                          R"({"id":2,"name":"A 的任务二","deadline":"2030-12-31T18:00:00.000",)"
                                          R"("createdAt":"%1","updatedAt":"%1"}])")
                               .arg(syncDateText(start));
    // The first read is the pass's pull, the second the push's.
    b.parts().posts->beforePull([&](int read) {
        if (read == 2)
            service.putDocument(QStringLiteral("clerk"), kApartTasks, others);
    });
    b.signIn(QStringLiteral("clerk"), kApartPassword);
    ASSERT_TRUE(bringToRest(service, QStringLiteral("clerk"), {&b}));

    const QStringList tasks = sortedNames({QStringLiteral("A 的任务一"), QStringLiteral("A 的任务二"),
                                           QStringLiteral("B 的任务一"), QStringLiteral("B 的任务二")});
    EXPECT_EQ(fieldOfRecords(service.documents(QStringLiteral("clerk")).value(kApartTasks), "name"), tasks)
        << "the service";
    EXPECT_EQ(taskNamesOn(b), tasks);
}

// Devices long in step with the account: a record with an id from before the tags comes to
// each later (an archive of an older program imported, a guest's data), under one id. The one
// that reaches the account second moves to a new id, whether its device's push or a pass's pull
// meets the other first (the other being newer there); the one in step keeps its id.
TEST_F(SyncRecordsApartTest, aRecordWithAnIdFromBeforeTheTagsThatComesAfterTheDeviceWasInStepKeepsApart)
{
    for (const bool pullFirst : {false, true}) {
        SCOPED_TRACE(pullFirst ? "a pass's pull meets the account's record first" : "the push meets it first");
        StandInService own;
        ASSERT_TRUE(own.start());
        own.seedAccount(QStringLiteral("clerk"), kApartPassword);
        RestartableSyncDevice a(own, start);
        RestartableSyncDevice b(own, start);
        a.signIn(QStringLiteral("clerk"), kApartPassword);
        b.signIn(QStringLiteral("clerk"), kApartPassword);
        addTaskOn(a, QStringLiteral("A 的任务"));
        ASSERT_TRUE(bringToRest(own, QStringLiteral("clerk"), {&a, &b}));

        a.clock.setNow(start.addSecs(10));
        addTaskOn(a, QStringLiteral("A 的旧编号"), 2);
        ASSERT_TRUE(pushTasks(a));
        b.clock.setNow(start.addSecs(20));
        addTaskOn(b, QStringLiteral("B 的旧编号"), 2);
        if (pullFirst) {
            // A's record is newer on the account than B's: a pull by id would take B's row.
            a.clock.setNow(start.addSecs(30));
            waitFor(a.dao().saveName(2, QStringLiteral("A 的旧编号改")));
            ASSERT_TRUE(pushTasks(a));
            waitFor(b.engine().pullThenPush());
        }
        ASSERT_TRUE(bringToRest(own, QStringLiteral("clerk"), {&a, &b}));
        RestartableSyncDevice fresh(own, start.addSecs(60));
        fresh.signIn(QStringLiteral("clerk"), kApartPassword);

        const QString aOld = pullFirst ? QStringLiteral("A 的旧编号改") : QStringLiteral("A 的旧编号");
        const QStringList tasks = sortedNames({QStringLiteral("A 的任务"), aOld, QStringLiteral("B 的旧编号")});
        EXPECT_EQ(fieldOfRecords(own.documents(QStringLiteral("clerk")).value(kApartTasks), "name"), tasks)
            << "the service";
        for (RestartableSyncDevice *device : {&a, &b, &fresh}) {
            SCOPED_TRACE(device == &a ? "A" : device == &b ? "B" : "a fresh device");
            EXPECT_EQ(taskNamesOn(*device), tasks);
            EXPECT_EQ(idOfTask(*device, aOld), 2) << "the record in step keeps its id";
        }
    }
}

}  // namespace
