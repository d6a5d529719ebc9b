// The ids and update times of the records other devices share: a record made on one device
// never takes the id of one made on another, an edit of this device always moves a record's
// time on, and a removal always covers the version it removes.
#include "core/db/shared_records.h"
#include "core/db/settings_row.h"
#include "task_dao_records_fixture.h"

#include <functional>

namespace {

constexpr qint64 kLargestExactId = (qint64(1) << 53) - 1;

class SharedRecordsTest : public TaskDaoRecordsFixture
{
protected:
    void setTag(AppDatabase &database, qint64 tag)
    {
        waitFor(database.run([tag](SqlConnection &c) {
            writeSettingValue(c, QString::fromLatin1(SharedRecords::kTagSettingKey), QString::number(tag));
        }));
    }

    // A task, a meeting record and an attachment made through the data access object of the
    // database, in that order.
    static std::vector<qint64> makeOneOfEach(AppDatabase &database, const QDateTime &at)
    {
        TaskDao &records = database.taskDao();
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("任务"), TaskSource::oral, at, at.addDays(1),
                                                     TaskStatus::progress, TaskPriority::mid);
        const qint64 taskId = waitFor(records.insertTask(task));
        const qint64 meetingId = waitFor(records.insertModuleItem(
            ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("周例会"), at, TaskStatus::progress)));
        const qint64 attachmentId =
            waitFor(records.insertAttachment(AttachmentsCompanion::insert(QStringLiteral("纪要.docx"), QString())));
        return {taskId, meetingId, attachmentId};
    }

    QDateTime storedTaskTime(qint64 id) { return waitFor(dao.getById(id))->updatedAt(); }
};

TEST(SharedRecordIdTest, theNextIdIsTheClocksSlotWithTheTagAboveEveryIdHeld)
{
    struct Case
    {
        const char *what;
        qint64 highest, nowMs, tag;
        std::optional<qint64> expected;
    };
    const qint64 slot = 1'797'000'000'000;  // December 2026, in milliseconds
    const qint64 lastSlotOf7 = (kLargestExactId - 7) / 1024;
    const qint64 past2248 = 9'000'000'000'000;  // milliseconds of the year 2255
    for (const Case &c : {
             Case{"a table that held only small ids", 42, slot, 7, slot * 1024 + 7},
             Case{"a second record in the same millisecond", slot * 1024 + 7, slot, 7, (slot + 1) * 1024 + 7},
             Case{"ids ahead of the clock (another device's clock runs fast)", (slot + 50) * 1024 + 3, slot, 7,
                  (slot + 51) * 1024 + 7},
             Case{"a clock past the year 2248", slot * 1024 + 3, past2248, 7, (slot + 1) * 1024 + 7},
             Case{"an id of the last slot held", (lastSlotOf7 - 1) * 1024 + 900, slot, 7, lastSlotOf7 * 1024 + 7},
             Case{"no id with the tag left above the highest", lastSlotOf7 * 1024 + 900, slot, 7, std::nullopt},
         })
        EXPECT_EQ(SharedRecords::nextId(c.highest, c.nowMs, c.tag), c.expected) << c.what;
}

// A clock past the year 2248, or an id held near or past the end of the exact ones (another
// device's clock, or an id stored before such ids were refused), once made every device count
// on from the highest id without its tag, so that two devices took one id.
TEST_F(SharedRecordsTest, aClockPastTheExactIdsOrAnIdHeldPastThemNeverDropsTheTag)
{
    struct Case
    {
        const char *what;
        QDateTime clockAt;
        qint64 held;
    };
    const QDateTime far(QDate(2260, 1, 1), QTime(9, 0));
    const qint64 recent = 1'797'000'000'000LL * 1024 + 3;
    const qint64 nearTheEnd = kLargestExactId - 5'000;
    // No id with either tag is left above it: new ones are free ones below the clock's slot.
    const qint64 lastSlot = kLargestExactId - 20;
    for (const Case &c : {Case{"a clock in the year 2260", far, recent},
                          Case{"an id near the end of the exact ones held", now(), nearTheEnd},
                          Case{"an id of the last slot held", now(), lastSlot},
                          Case{"an id past the exact ones held", now(), kLargestExactId + 42}}) {
        SCOPED_TRACE(c.what);
        FixedClock clockOf(c.clockAt);
        TempHome homes[2];
        AppDatabase devices[2] = {
            AppDatabase{std::make_unique<DatabaseExecutor>(homes[0].filePath(QStringLiteral("a.sqlite3"))), clockOf},
            AppDatabase{std::make_unique<DatabaseExecutor>(homes[1].filePath(QStringLiteral("b.sqlite3"))), clockOf}};
        std::vector<qint64> made;
        for (qint64 tag : {1, 2}) {
            AppDatabase &device = devices[tag - 1];
            setTag(device, tag);
            // The same record on both (from the service).
            TasksCompanion held = TasksCompanion::insert(QStringLiteral("同步来的"), TaskSource::oral, now(), now(),
                                                         TaskStatus::progress, TaskPriority::mid);
            held.id = c.held;
            waitFor(device.taskDao().insertTask(held));
            const std::vector<qint64> ids = makeOneOfEach(device, now());
            for (const qint64 id : ids) {
                EXPECT_EQ(id % SharedRecords::kTagSpace, tag) << "the tag was dropped";
                EXPECT_LE(id, kLargestExactId);
            }
            made.push_back(ids[0]);
        }
        EXPECT_NE(made[0], made[1]) << "two devices took one id";
    }
}

TEST_F(SharedRecordsTest, recordsMadeOnTwoDevicesInTheSameMomentNeverShareAnId)
{
    TempHome otherHome;
    AppDatabase other{std::make_unique<DatabaseExecutor>(otherHome.filePath(QStringLiteral("other.sqlite3"))), clock};
    setTag(db, 1);
    setTag(other, 2);
    // A record that brings its id (from the service, a backup or an older version) keeps it.
    TasksCompanion synced = TasksCompanion::insert(QStringLiteral("同步来的"), TaskSource::oral, now(), now(),
                                                   TaskStatus::progress, TaskPriority::mid);
    synced.id = 5;
    EXPECT_EQ(waitFor(dao.insertTask(synced)), 5);

    const std::vector<qint64> mine = makeOneOfEach(db, now());
    const std::vector<qint64> theirs = makeOneOfEach(other, now());
    const std::vector<qint64> again = makeOneOfEach(db, now());

    // Per table (task, meeting record, attachment): three records, three ids.
    for (size_t table = 0; table < 3; ++table) {
        const QSet<qint64> ids{mine[table], theirs[table], again[table]};
        EXPECT_EQ(ids.size(), 3) << "an id taken twice in table " << table;
        for (const qint64 id : ids)
            EXPECT_LE(id, kLargestExactId) << "a JSON number must carry it exactly";
        EXPECT_GT(again[table], mine[table]) << "ids of one table keep rising on one device";
    }
    EXPECT_GT(mine[0], 5);
}

TEST_F(SharedRecordsTest, aDatabaseWithoutATagDrawsOneAndKeepsIt)
{
    const qint64 first = makeOneOfEach(db, now())[0];
    const std::optional<QString> tag = setting(QString::fromLatin1(SharedRecords::kTagSettingKey));
    ASSERT_TRUE(tag.has_value());
    EXPECT_EQ(first % SharedRecords::kTagSpace, tag->toLongLong());
    EXPECT_EQ(makeOneOfEach(db, now())[0] % SharedRecords::kTagSpace, tag->toLongLong());
}

TEST_F(SharedRecordsTest, anEditOfThisDeviceAlwaysMovesTheTimeOnAndACopyFromElsewhereKeepsItsOwn)
{
    const qint64 id = addTask(now());
    // Renamed within the second the task was made in, then again once that rename has been
    // read to go to the service.
    waitFor(dao.saveName(id, QStringLiteral("办结")));
    EXPECT_EQ(storedTaskTime(id), now().addSecs(1));
    waitFor(db.run([](SqlConnection &c) { SharedRecords::noteSent(c, QStringLiteral("tasks")); }));
    waitFor(dao.saveName(id, QStringLiteral("撤销")));
    EXPECT_EQ(storedTaskTime(id), now().addSecs(2));
    // An edit whose time is already later keeps it.
    clock.setNow(now().addSecs(60));
    waitFor(dao.saveName(id, QStringLiteral("一分钟后")));
    EXPECT_EQ(storedTaskTime(id), now());

    // The same time written as a copy from the service stays as it is.
    const QDateTime held = storedTaskTime(id);
    waitFor(db.run([id, held](SqlConnection &c) {
        const SqlConnection::RemoteWriteScope remote(c);
        updateRows(c, TasksCompanion{.name = QStringLiteral("远端"), .updatedAt = held}, QStringLiteral("id = ?"),
                   {id});
    }));
    EXPECT_EQ(storedTaskTime(id), held);

    // Module records and attachments alike.
    const qint64 meeting = addModuleItem(WorkModule::meeting, now());
    ModuleItem item = *waitFor(dao.getModuleItem(meeting));
    waitFor(dao.updateModuleItem(item));
    EXPECT_EQ(waitFor(dao.getModuleItem(meeting))->updatedAt(), now().addSecs(1));
    const qint64 file = addAttachment(AttachmentsCompanion::insert(QStringLiteral("a.pdf"), QString()));
    const QDateTime fileTime = attachment(file).updatedAt();
    waitFor(dao.renameAttachment(file, QStringLiteral("b.pdf")));
    EXPECT_GT(attachment(file).updatedAt(), fileTime);
}

TEST_F(SharedRecordsTest, aRemovalIsNeverOlderThanTheVersionItRemoves)
{
    const qint64 plain = addTask(now().addSecs(-30));
    // Edited three times in the second it was made in: its time runs a second ahead of the
    // clock.
    const qint64 hurried = addTask(now());
    for (const char *name : {"一", "二", "三"})
        waitFor(dao.saveName(hurried, QString::fromUtf8(name)));
    waitFor(dao.deleteTask(plain));
    waitFor(dao.deleteTask(hurried));

    QHash<qint64, QDateTime> removedAt;
    for (const DeletedRecord &record : waitFor(dao.pendingDeletes()))
        removedAt.insert(record.remoteId(), record.deletedAt());
    EXPECT_EQ(removedAt.value(plain), now()) << "the clock's time";
    EXPECT_EQ(removedAt.value(hurried), now().addSecs(1)) << "the version's own time, ahead of the clock";
}

// An edit's time rises past every version of the record that another device may hold (one
// pulled, one read to be sent, one that an import replaced) and no further past the clock: edits
// of this device's own not yet sent are known nowhere else.
TEST_F(SharedRecordsTest, anEditRisesPastTheVersionsKnownElsewhereAndNoFurther)
{
    struct Case
    {
        const char *what;
        // What happens to the record at the clock's now before the ten edits, all in that second.
        std::function<void(SqlConnection &, qint64)> before;
        int heldAheadBy;  // the time it holds then, in seconds past the clock
        int expected;     // its time after the edits, in seconds past the clock
    };
    const auto copied = [](int ahead) {
        return [ahead](SqlConnection &c, qint64 id) {
            const SqlConnection::RemoteWriteScope remote(c);
            c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at + ? WHERE id = ?"), {qint64(ahead), id});
        };
    };
    const Case cases[] = {
        {"pulled a minute before", copied(-60), -60, 0},
        {"pulled from a device whose clock runs five seconds ahead", copied(5), 5, 6},
        {"made in that second", [](SqlConnection &, qint64) {}, 0, 1},
        {"pulled five seconds ahead, then an import put back a copy a minute older",
         [copied](SqlConnection &c, qint64 id) {
             copied(5)(c, id);
             SharedRecords::noteHeld(c, QStringLiteral("tasks"));
             c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at - 65 WHERE id = ?"), {id});
         },
         -60, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addTask(now());
        waitFor(db.run([&c, id](SqlConnection &sql) {
            // As a copy from elsewhere: it keeps the time it brings.
            const SqlConnection::RemoteWriteScope remote(sql);
            c.before(sql, id);
        }));
        ASSERT_EQ(storedTaskTime(id), now().addSecs(c.heldAheadBy));
        for (int edit = 0; edit < 10; ++edit)
            waitFor(dao.saveName(id, QStringLiteral("第%1稿").arg(edit)));
        EXPECT_EQ(storedTaskTime(id), now().addSecs(c.expected));

        // Once read to be sent, the next edit in that second rises past it.
        waitFor(db.run([](SqlConnection &sql) { SharedRecords::noteSent(sql, QStringLiteral("tasks")); }));
        waitFor(dao.saveName(id, QStringLiteral("发出后再改")));
        EXPECT_EQ(storedTaskTime(id), now().addSecs(c.expected + 1)) << "after it was sent";
        clock.setNow(now().addSecs(600));
    }
}

TEST_F(SharedRecordsTest, aRemovalCopiedFromTheServiceNotesOnlyWhatGoesWithTheRecordAtItsTime)
{
    const qint64 task = addTask(now().addSecs(-600));
    AttachmentsCompanion file = AttachmentsCompanion::insert(QStringLiteral("附件.pdf"), QString());
    file.taskId = task;
    file.createdAt = now().addSecs(-600);
    file.updatedAt = now().addSecs(-600);
    const qint64 attachmentId = addAttachment(file);
    // Edited here after the removal was made elsewhere (this device had not heard of it yet):
    // the removal takes only what was written before it.
    AttachmentsCompanion later = AttachmentsCompanion::insert(QStringLiteral("后来改的.pdf"), QString());
    later.taskId = task;
    const qint64 laterId = addAttachment(later);
    const QDateTime removedElsewhere = now().addSecs(-300);

    EXPECT_TRUE(waitFor(dao.applyDeletedTombstone(QStringLiteral("task"), task, removedElsewhere)));
    const std::vector<DeletedRecord> noted = waitFor(dao.pendingDeletes());
    ASSERT_EQ(noted.size(), size_t(1)) << "the log holds the task's own removal already";
    EXPECT_EQ(noted[0].kind(), QStringLiteral("attachment"));
    EXPECT_EQ(noted[0].remoteId(), attachmentId);
    EXPECT_EQ(noted[0].deletedAt(), removedElsewhere) << "the removal's time, never this device's later one";
    std::vector<qint64> kept;
    for (const Attachment &attachment : waitFor(dao.getAllAttachments()))
        kept.push_back(attachment.id());
    EXPECT_EQ(kept, std::vector<qint64>{laterId});
}

TEST(SharedRecordVersionTest, aStatusTheClockDerivesDoesNotTellVersionsApart)
{
    const SqlRow local({QStringLiteral("name"), QStringLiteral("status")},
                       {QStringLiteral("报送材料"), QStringLiteral("overdue")});
    struct Case
    {
        const char *what;
        QString name, status;
        bool same;
    };
    for (const Case &c :
         {Case{"in progress against overdue", QStringLiteral("报送材料"), QStringLiteral("progress"), true},
          Case{"the same status", QStringLiteral("报送材料"), QStringLiteral("overdue"), true},
          Case{"done", QStringLiteral("报送材料"), QStringLiteral("done"), false},
          Case{"another name", QStringLiteral("改过的"), QStringLiteral("overdue"), false}}) {
        const SqlRow incoming({QStringLiteral("name"), QStringLiteral("status")}, {c.name, c.status});
        EXPECT_EQ(SharedRecords::sameVersion(TasksTable::schema(), incoming, local), c.same) << c.what;
    }
    // A module record's status is its own.
    const SqlRow moduleLocal({QStringLiteral("status")}, {QStringLiteral("overdue")});
    const SqlRow moduleIncoming({QStringLiteral("status")}, {QStringLiteral("progress")});
    EXPECT_FALSE(SharedRecords::sameVersion(ModuleItemsTable::schema(), moduleIncoming, moduleLocal));
}

}  // namespace
