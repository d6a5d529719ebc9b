// Deletions between devices: records brought back from a backup after their deletion reached
// the service stay on every device, and a device that takes another device's deletion from the
// service passes it on with the time it was made.
#include "sync_rule_devices.h"

#include "core/backup/backup_service.h"
#include "core/sync/deleted_log.h"
#include "core/utils/iso_time.h"

#include <gtest/gtest.h>

namespace {

const QString kDeletionsPassword = QStringLiteral("secret1");
const QString kDeletionsLog = QStringLiteral("deleted_log_v1");

class SyncDeletionsTest : public ::testing::Test
{
protected:
    SyncDeletionsTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
    }

    QString account()
    {
        const QString user = QStringLiteral("clerk%1").arg(++accounts);
        service.seedAccount(user, kDeletionsPassword);
        return user;
    }

    // What the device holds of the task, the meeting record and the attachment, by name.
    static QStringList heldOn(RestartableSyncDevice &device)
    {
        return taskNamesOn(device) + meetingTitlesOn(device) + attachmentNamesOn(device);
    }

    // The time of the service's log entry of the record; nothing without one.
    std::optional<qint64> loggedDeletion(const QString &user, const QString &kind, qint64 id) const
    {
        for (const DeletedLogEntry &entry : decodeDeletedLog(service.documents(user).value(kDeletionsLog))) {
            if (entry.kind == kind && entry.id == id)
                return entry.at;
        }
        return std::nullopt;
    }

    // The backups of the device's data, with the device's clock.
    static std::unique_ptr<BackupService> backupsOf(RestartableSyncDevice &device)
    {
        return std::make_unique<BackupService>(
            device.db(), device.parts().prefs, [] { return BackupAccountInfo(); },
            [&device] { return std::optional<QString>(device.home.filePath(QStringLiteral("attachments"))); });
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
    int accounts = 0;
};

TEST_F(SyncDeletionsTest, recordsAnImportBringsBackAfterTheirDeletionReachedTheServiceStayOnEveryDevice)
{
    const QStringList restored{QStringLiteral("恢复的任务"), QStringLiteral("恢复的会议"),
                               QStringLiteral("恢复的纪要.docx")};
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        const QString user = account();
        RestartableSyncDevice a(service, start);
        RestartableSyncDevice b(service, start);
        a.signIn(user, kDeletionsPassword);
        b.signIn(user, kDeletionsPassword);
        BackupService backups(
            a.db(), a.parts().prefs, [] { return BackupAccountInfo(); },
            [&a] { return std::optional<QString>(a.home.filePath(QStringLiteral("attachments"))); });

        const qint64 task = addTaskOn(a, restored[0]);
        const qint64 meeting = addMeetingOn(a, restored[1]);
        addAttachmentOn(a, restored[2], std::nullopt, meeting);
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        ASSERT_EQ(heldOn(b), restored);
        const QString archive = waitFor(backups.exportAll()).archivePath;

        a.clock.advanceMillis(60'000);
        waitFor(a.dao().deleteTask(task));
        waitFor(a.dao().deleteModuleItem(*waitFor(a.dao().getModuleItem(meeting))));
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        ASSERT_EQ(heldOn(b), QStringList()) << "the deletion reached B";

        a.clock.advanceMillis(60'000);
        waitFor(backups.apply(archive, strategy));
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        RestartableSyncDevice fresh(service, a.clock.now());
        fresh.signIn(user, kDeletionsPassword);
        EXPECT_EQ(heldOn(a), restored) << "A";
        EXPECT_EQ(heldOn(b), restored) << "B";
        EXPECT_EQ(heldOn(fresh), restored) << "a fresh device";

        // A's own passes after that leave them, and it holds no deletion the service lacks.
        a.clock.advanceMillis(SyncEngine::kForegroundTickMs);
        a.parts().timers.advance(SyncEngine::kForegroundTickMs);
        ASSERT_TRUE(a.settle());
        EXPECT_EQ(heldOn(a), restored) << "A a minute later";
        EXPECT_TRUE(waitFor(a.dao().pendingDeletes()).empty());

        // The bookkeeping still works: A's next edit reaches B.
        a.clock.advanceMillis(5'000);
        waitFor(a.dao().saveName(task, QStringLiteral("恢复后改名")));
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        EXPECT_EQ(taskNamesOn(b), QStringList{QStringLiteral("恢复后改名")});
    }
}

// The deletion is a change like any other until it is sent: an import that overwrites the
// local data with an archive made before the record existed does not bring the record back.
TEST_F(SyncDeletionsTest, aDeletionNotYetSentSurvivesAnImportThatOverwritesTheLocalData)
{
    const QString user = account();
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    a.signIn(user, kDeletionsPassword);
    b.signIn(user, kDeletionsPassword);
    BackupService backups(
        a.db(), a.parts().prefs, [] { return BackupAccountInfo(); },
        [&a] { return std::optional<QString>(a.home.filePath(QStringLiteral("attachments"))); });
    addTaskOn(a, QStringLiteral("备份里的任务"));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
    const QString archive = waitFor(backups.exportAll()).archivePath;

    a.clock.advanceMillis(10'000);
    const qint64 id = addTaskOn(a, QStringLiteral("后来删掉的任务"));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
    ASSERT_EQ(taskNamesOn(b), (QStringList{QStringLiteral("后来删掉的任务"), QStringLiteral("备份里的任务")}));
    a.clock.advanceMillis(10'000);
    waitFor(a.dao().deleteTask(id));
    waitFor(backups.apply(archive, ImportStrategy::overwrite));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

    const QStringList kept{QStringLiteral("备份里的任务")};
    EXPECT_EQ(taskNamesOn(a), kept) << "A";
    EXPECT_EQ(taskNamesOn(b), kept) << "B";
    EXPECT_EQ(fieldOfRecords(service.documents(user).value(QStringLiteral("work_tasks_data")), "name"), kept)
        << "the service";
}

// The removal reached the service before the restore, but the restoring device had not pulled
// it yet: the restore is the later write, on every device.
TEST_F(SyncDeletionsTest, aRecordRestoredBeforeTheDeviceHadPulledItsRemovalStaysOnEveryDevice)
{
    const QString user = account();
    RestartableSyncDevice a(service, start);
    const qint64 id = addTaskOn(a, QStringLiteral("恢复的任务"));
    const QString archive = waitFor(backupsOf(a)->exportAll()).archivePath;
    RestartableSyncDevice b(service, start);
    a.signIn(user, kDeletionsPassword);
    b.signIn(user, kDeletionsPassword);
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

    b.clock.setNow(start.addSecs(60));
    waitFor(b.dao().deleteTask(id));
    ASSERT_TRUE(spinUntil([&] { return b.engine().dirtyKeys().contains(QStringLiteral("work_tasks_data")); }));
    ASSERT_TRUE(b.settle());
    ASSERT_TRUE(loggedDeletion(user, QStringLiteral("task"), id).has_value());

    // A's timers stand still: it has not taken the change signal of B's push.
    a.clock.setNow(start.addSecs(120));
    waitFor(backupsOf(a)->apply(archive, ImportStrategy::overwrite));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
    RestartableSyncDevice fresh(service, a.clock.now());
    fresh.signIn(user, kDeletionsPassword);
    const QStringList restored{QStringLiteral("恢复的任务")};
    EXPECT_EQ(taskNamesOn(a), restored) << "A";
    EXPECT_EQ(taskNamesOn(b), restored) << "B";
    EXPECT_EQ(taskNamesOn(fresh), restored) << "a fresh device";

    // An edit made elsewhere afterwards still wins.
    b.clock.setNow(start.addSecs(180));
    waitFor(b.dao().saveName(id, QStringLiteral("恢复后别处改")));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
    EXPECT_EQ(taskNamesOn(a), QStringList{QStringLiteral("恢复后别处改")});
}

// A deletion that waits to be sent (the device's push has not gone yet) takes only what was
// written before it: a rename made later on another device, which then goes away, stays on the
// service, on the deleting device and on a fresh one; a rename made before it goes with it.
TEST_F(SyncDeletionsTest, aDeletionWaitingToBeSentTakesOnlyWhatWasWrittenBeforeIt)
{
    struct Case
    {
        const char *what;
        int renamedAt;  // seconds after the start; the deletion is at 60
        QStringList left;
    };
    const Case cases[] = {
        {"renamed after the deletion", 120, {QStringLiteral("B 后来改的名")}},
        {"renamed before the deletion", 30, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString user = account();
        RestartableSyncDevice a(service, start);
        const qint64 id = addTaskOn(a, QStringLiteral("原名"));
        a.signIn(user, kDeletionsPassword);
        {
            RestartableSyncDevice b(service, start);
            b.signIn(user, kDeletionsPassword);
            ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

            // A's push waits: its timers stand still until it settles.
            a.clock.setNow(start.addSecs(60));
            waitFor(a.dao().deleteTask(id));
            ASSERT_TRUE(spinUntil([&] { return a.engine().dirtyKeys().contains(QStringLiteral("work_tasks_data")); }));
            b.clock.setNow(start.addSecs(c.renamedAt));
            waitFor(b.dao().saveName(id, QStringLiteral("B 后来改的名")));
            ASSERT_TRUE(spinUntil([&] { return b.engine().dirtyKeys().contains(QStringLiteral("work_tasks_data")); }));
            ASSERT_TRUE(b.settle());
        }
        a.clock.setNow(start.addSecs(180));
        ASSERT_TRUE(a.settle());
        ASSERT_TRUE(bringToRest(service, user, {&a}));
        RestartableSyncDevice fresh(service, a.clock.now());
        fresh.signIn(user, kDeletionsPassword);
        EXPECT_EQ(fieldOfRecords(service.documents(user).value(QStringLiteral("work_tasks_data")), "name"), c.left)
            << "the service";
        EXPECT_EQ(taskNamesOn(a), c.left) << "A";
        EXPECT_EQ(taskNamesOn(fresh), c.left) << "a fresh device";
        EXPECT_TRUE(waitFor(a.dao().pendingDeletes()).empty());
    }
}

// The other device is played by the service's documents: its post without the record, with
// the log entry of its deletion.
TEST_F(SyncDeletionsTest, aDeletionTakenFromTheServiceGoesOnWithTheTimeItWasMade)
{
    struct Case
    {
        const char *kind;
        const char *document;
    };
    for (const Case c : {Case{"task", "work_tasks_data"}, Case{"meeting", "work_meetings_data"},
                         Case{"attachment", "attachments_data"}}) {
        SCOPED_TRACE(c.kind);
        const QString user = account();
        const QString kind = QString::fromLatin1(c.kind);
        RestartableSyncDevice device(service, start);
        device.signIn(user, kDeletionsPassword);
        const auto add = [&](const QString &name) {
            if (kind == QLatin1String("task"))
                return addTaskOn(device, name);
            if (kind == QLatin1String("meeting"))
                return addMeetingOn(device, name);
            return addAttachmentOn(device, name, std::nullopt, std::nullopt);
        };
        const qint64 id = add(QStringLiteral("别处删除的"));
        ASSERT_TRUE(device.settle());

        const qint64 deletedAt = start.addSecs(60).toMSecsSinceEpoch();
        service.putDocument(user, QString::fromLatin1(c.document), QStringLiteral("[]"));
        service.putDocument(user, kDeletionsLog,
                            QStringLiteral(R"([{"kind":"%1","id":%2,"at":%3}])").arg(kind).arg(id).arg(deletedAt));
        device.clock.advanceMillis(120'000);
        waitFor(device.engine().pullThenPush());
        ASSERT_TRUE(device.settle());
        ASSERT_EQ(heldOn(device), QStringList()) << "the deletion was applied";

        // The device's next change of that document goes up with the log as it stands.
        device.clock.advanceMillis(60'000);
        add(QStringLiteral("本机新增的"));
        ASSERT_TRUE(spinUntil([&] { return !device.engine().dirtyKeys().isEmpty(); }));
        ASSERT_TRUE(device.settle());
        EXPECT_EQ(loggedDeletion(user, kind, id), deletedAt);
        for (const DeletedRecord &pending : waitFor(device.dao().pendingDeletes()))
            EXPECT_LE(pending.deletedAt().toMSecsSinceEpoch(), deletedAt) << "a deletion the device holds";
    }
}

// B removes a task while holding a version of it from A, whose clock runs ahead: the task's
// removal goes up at that version's time, the attachment's at B's clock. C renamed the
// attachment between the two: written after the attachment's removal, it stays (only the
// task goes), also on C, which takes the task's removal from the service.
TEST_F(SyncDeletionsTest, anAttachmentWrittenAfterItsRemovalStaysThoughItsTaskWasRemovedAtALaterTime)
{
    const QString user = account();
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    RestartableSyncDevice c(service, start);
    for (RestartableSyncDevice *device : {&a, &b, &c})
        device->signIn(user, kDeletionsPassword);
    const qint64 task = addTaskOn(a, QStringLiteral("任务"));
    const qint64 attachment = addAttachmentOn(a, QStringLiteral("附件"), task, std::nullopt);
    ASSERT_TRUE(bringToRest(service, user, {&a, &b, &c}));

    a.clock.setNow(start.addSecs(100));
    waitFor(a.dao().saveName(task, QStringLiteral("A 改的任务名")));
    ASSERT_TRUE(a.settle());
    ASSERT_TRUE(b.takeSignal() && b.settle());
    b.clock.setNow(start.addSecs(60));
    waitFor(b.dao().deleteTask(task));
    c.clock.setNow(start.addSecs(80));
    waitFor(c.dao().renameAttachment(attachment, QStringLiteral("C 后来改的名")));
    ASSERT_TRUE(spinUntil([&] { return !c.engine().dirtyKeys().isEmpty(); }));
    ASSERT_TRUE(b.settle());
    // The log keeps whole seconds.
    const qint64 removedAt = start.addSecs(60).toSecsSinceEpoch() * 1000;
    ASSERT_EQ(loggedDeletion(user, QStringLiteral("attachment"), attachment), removedAt);
    ASSERT_TRUE(c.settle());
    for (RestartableSyncDevice *device : {&a, &b, &c})
        device->clock.setNow(start.addSecs(120));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b, &c}));

    const QStringList left{QStringLiteral("C 后来改的名")};
    RestartableSyncDevice fresh(service, start.addSecs(120));
    fresh.signIn(user, kDeletionsPassword);
    EXPECT_EQ(fieldOfRecords(service.documents(user).value(QStringLiteral("attachments_data")), "name"), left)
        << "the service";
    EXPECT_EQ(loggedDeletion(user, QStringLiteral("attachment"), attachment), removedAt)
        << "the attachment's removal kept its time";
    for (auto [name, device] : {std::pair{"A", &a}, {"B", &b}, {"C", &c}, {"a fresh device", &fresh}}) {
        EXPECT_EQ(attachmentNamesOn(*device), left) << name;
        EXPECT_EQ(taskNamesOn(*device), QStringList()) << name;
    }
}

}  // namespace

// The device imports an archive that holds a record it holds too (a merge leaves it as it is,
// an overwrite writes the archive's copy) while another device's removal of that record, made
// before the import, has not reached it: sent before the import and not yet pulled, or sent
// only after the importing device's next pass. The import is the later write: the record stays
// on every device, and an edit made elsewhere afterwards still wins.
TEST_F(SyncDeletionsTest, aRecordAnImportBringsBackOutlivesARemovalMadeBeforeItThatTheDeviceHadNotSeen)
{
    struct Case
    {
        const char *what;
        ImportStrategy strategy;
        bool sentBeforeTheImport;
    };
    const Case cases[] = {
        {"merge, the removal sent before the import", ImportStrategy::merge, true},
        {"merge, the removal sent after the importing device's next pass", ImportStrategy::merge, false},
        {"overwrite, the removal sent before the import", ImportStrategy::overwrite, true},
        {"overwrite, the removal sent after the importing device's next pass", ImportStrategy::overwrite, false},
    };
    const QStringList restored{QStringLiteral("恢复的任务")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString user = account();
        RestartableSyncDevice a(service, start);
        RestartableSyncDevice b(service, start);
        a.signIn(user, kDeletionsPassword);
        b.signIn(user, kDeletionsPassword);
        const qint64 id = addTaskOn(a, restored.first());
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        const QString archive = waitFor(backupsOf(a)->exportAll()).archivePath;

        // B's push waits: its timers stand still until it settles; A's do too, so A has not
        // taken the change signal of B's push.
        b.clock.setNow(start.addSecs(60));
        waitFor(b.dao().deleteTask(id));
        ASSERT_TRUE(spinUntil([&] { return b.engine().dirtyKeys().contains(QStringLiteral("work_tasks_data")); }));
        if (c.sentBeforeTheImport) {
            ASSERT_TRUE(b.settle());
        }
        a.clock.setNow(start.addSecs(120));
        waitFor(backupsOf(a)->apply(archive, c.strategy));
        if (!c.sentBeforeTheImport) {
            waitFor(a.engine().pullThenPush());
            ASSERT_TRUE(a.settle());
            b.clock.setNow(start.addSecs(150));
            ASSERT_TRUE(b.settle());
        }
        ASSERT_TRUE(loggedDeletion(user, QStringLiteral("task"), id).has_value());
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        RestartableSyncDevice fresh(service, a.clock.now());
        fresh.signIn(user, kDeletionsPassword);
        EXPECT_EQ(taskNamesOn(a), restored) << "A";
        EXPECT_EQ(taskNamesOn(b), restored) << "B";
        EXPECT_EQ(taskNamesOn(fresh), restored) << "a fresh device";
        EXPECT_EQ(fieldOfRecords(service.documents(user).value(QStringLiteral("work_tasks_data")), "name"), restored)
            << "the service";

        b.clock.setNow(start.addSecs(180));
        waitFor(b.dao().saveName(id, QStringLiteral("恢复后别处改")));
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        EXPECT_EQ(taskNamesOn(a), QStringList{QStringLiteral("恢复后别处改")});
    }
}

// A removal made before a restore reaches the service between the restoring device's pull and
// its push (the other device is played by the service's documents): the push sends the record
// with a time past the removal, so the service holds it when the device says synced.
TEST_F(SyncDeletionsTest, aRemovalArrivingBetweenThePullAndThePushLeavesARestoredRecordInWhatGoesUp)
{
    const QString user = account();
    RestartableSyncDevice a(service, start);
    a.signIn(user, kDeletionsPassword);
    const qint64 id = addTaskOn(a, QStringLiteral("恢复的任务"));
    ASSERT_TRUE(a.settle());
    const QString archive = waitFor(backupsOf(a)->exportAll()).archivePath;
    a.clock.setNow(start.addSecs(120));
    waitFor(backupsOf(a)->apply(archive, ImportStrategy::merge));
    waitFor(a.engine().pullThenPush());
    ASSERT_TRUE(a.settle());

    const qint64 removedAt = start.addSecs(60).toMSecsSinceEpoch();
    service.putDocument(user, QStringLiteral("work_tasks_data"), QStringLiteral("[]"));
    service.putDocument(user, kDeletionsLog,
                        QStringLiteral(R"([{"kind":"task","id":%1,"at":%2}])").arg(id).arg(removedAt));
    a.clock.setNow(start.addSecs(180));
    addTaskOn(a, QStringLiteral("另一个任务"));
    ASSERT_TRUE(spinUntil([&] { return a.engine().dirtyKeys().contains(QStringLiteral("work_tasks_data")); }));
    ASSERT_TRUE(a.settle());

    const QString tasks = service.documents(user).value(QStringLiteral("work_tasks_data"));
    EXPECT_EQ(fieldOfRecords(tasks, "name"), (QStringList{QStringLiteral("另一个任务"), QStringLiteral("恢复的任务")}));
    const std::optional<OrderedJson> records = JsonText::parse(tasks);
    ASSERT_TRUE(records && records->is_array()) << tasks.toStdString();
    for (const OrderedJson &record : *records) {
        if (JsonText::textFormOf(record, "id") != QString::number(id))
            continue;
        const std::optional<IsoTime> updated = parseIsoTime(JsonText::textFormOf(record, "updatedAt"));
        ASSERT_TRUE(updated.has_value());
        EXPECT_GT(updated->toEpochMicros() / 1000, removedAt) << "a time past the removal";
    }
    EXPECT_EQ(taskNamesOn(a), (QStringList{QStringLiteral("另一个任务"), QStringLiteral("恢复的任务")}));
}

// Removals another device makes after an import of records that stood (nothing had removed
// them) are ordered against the import by their clocks, as every write is: the importing
// device and the service cannot tell one made after the import by a clock behind the importing
// device's from one made before it and sent later, so that record stays; one made by a clock
// past the import's takes its record.
TEST_F(SyncDeletionsTest, removalsMadeAfterAnImportOfTheirRecordsGoBeforeOrAfterItByTheirClocks)
{
    const QString user = account();
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    a.signIn(user, kDeletionsPassword);
    b.signIn(user, kDeletionsPassword);
    const QString behind = QStringLiteral("时钟落后时删除");
    const qint64 removedBehind = addTaskOn(a, behind);
    const qint64 removedPast = addTaskOn(a, QStringLiteral("时钟在后时删除"));
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
    const QString archive = waitFor(backupsOf(a)->exportAll()).archivePath;
    a.clock.setNow(start.addSecs(120));
    waitFor(backupsOf(a)->apply(archive, ImportStrategy::merge));
    waitFor(a.engine().pullThenPush());
    ASSERT_TRUE(a.settle());

    b.clock.setNow(start.addSecs(60));
    waitFor(b.dao().deleteTask(removedBehind));
    b.clock.setNow(start.addSecs(150));
    waitFor(b.dao().deleteTask(removedPast));
    ASSERT_TRUE(b.settle());
    ASSERT_TRUE(loggedDeletion(user, QStringLiteral("task"), removedBehind).has_value());
    ASSERT_TRUE(loggedDeletion(user, QStringLiteral("task"), removedPast).has_value());
    ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
    RestartableSyncDevice fresh(service, a.clock.now());
    fresh.signIn(user, kDeletionsPassword);
    const QStringList expected{behind};
    EXPECT_EQ(taskNamesOn(a), expected) << "A";
    EXPECT_EQ(taskNamesOn(b), expected) << "B";
    EXPECT_EQ(taskNamesOn(fresh), expected) << "a fresh device";
    EXPECT_EQ(fieldOfRecords(service.documents(user).value(QStringLiteral("work_tasks_data")), "name"), expected)
        << "the service";
}
