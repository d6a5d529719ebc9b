/*
 * Runs JSON documents of task, meeting and attachment records through the apply functions against
 * a real database file and checks which rows they leave behind. The fixture seeds task 1 with an
 * update time of 09:00; a test then builds a document as text, applies it, waits for the result,
 * and compares the stored rows and the counts in AppliedRecords. The cases settle who wins between
 * a stored row and a record: by update time, by tombstones, by removals made here. Loops that
 * reuse one row put it back before each case, because an applied record changes it.
 */
#include "core/sync/sync_record_apply.h"
#include "core/sync/sync_record_codec.h"

#include "core/db/app_database.h"
#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/db/task_dao.h"
#include "core/sync/sync_settings_rows.h"
#include "core/sync/sync_status.h"
#include "support/wait_for.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// The update times in the documents are chosen around this 09:00: 08:59:59.000 is older,
// 09:00:00.000 ties and 09:00:01.000 is newer. It is also the fixed clock's time and the current
// time handed to the apply calls.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0));

// A null updatedAt leaves the key out, while an empty but non-null string would still write it, so
// pass QString() for a record without a time. The name goes into the JSON unescaped and must hold
// no quotes or backslashes.
QString taskRecord(qint64 id, const QString &name, const QString &updatedAt)
{
    // The closing brace is left off here so that updatedAt can still be appended as the last
    // member.
    QString record = QStringLiteral(R"({"id":%1,"name":"%2","deadline":"2026-12-31T23:59:59.000")").arg(id).arg(name);
    if (!updatedAt.isNull())
        record += QStringLiteral(R"(,"updatedAt":"%1")").arg(updatedAt);
    return record + QLatin1Char('}');
}

// GoogleTest builds a fresh fixture for each test, so a test starts with its own temporary home
// and database, and with no task but task 1.
class SyncRecordApplyTest : public ::testing::Test
{
protected:
    // A stored task 1 named "本机" updated at 09:00.
    SyncRecordApplyTest()
    {
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("本机"), TaskSource::other, kNow, kNow,
                                                     TaskStatus::progress, TaskPriority::mid);
        task.id = 1;
        // Given explicitly because the tests that compare versions depend on the stored time being
        // exactly 09:00.
        task.updatedAt = kNow;
        waitFor(db.taskDao().insertTask(task));
    }

    // Task 1 back to "本机" at 09:00, as a copy from elsewhere would leave it.
    void restoreLocalTask()
    {
        waitFor(db.run([](SqlConnection &sql) {
            // The scope is a named local, so it lasts until the lambda returns and covers the
            // update below. That update changes an existing row and inserts none, so it cannot
            // bring task 1 back after a test has deleted it.
            const SqlConnection::RemoteWriteScope remote(sql);
            updateRows(sql, TasksCompanion{.name = QStringLiteral("本机"), .updatedAt = kNow},
                       QStringLiteral("id = 1"));
        }));
    }

    // The service's record of task 1 as stored now, with another name when one is given.
    QString storedRecord(const QString &name = {})
    {
        // Task 1 must be stored when this runs, because the looked-up row is dereferenced.
        // Encoding the real row gives a record that agrees with it throughout, so a given name is
        // the one difference.
        OrderedJson record = encodeTask(*waitFor(db.taskDao().getById(1)));
        if (!name.isEmpty())
            record["name"] = name.toStdString();
        return QString::fromStdString(record.dump());
    }

    // Hands back the written count alone; tests that look at skipped, refused or out-of-step
    // results call applyTaskRecords themselves.
    int apply(const QString &text, const TombstoneTimes &tombstones = {})
    {
        return waitFor(applyTaskRecords(db, text, kNow, tombstones)).written;
    }

    // A missing row gives a null string, which compares equal to an empty one. Comparing with
    // QString() therefore asserts absence as long as no test stores an empty name.
    QString nameOf(qint64 id)
    {
        const auto task = waitFor(db.taskDao().getById(id));
        return task ? task->name() : QString();
    }

    // The order of these members matters: db opens a file under home and takes clock, so both must
    // be built before it, and destruction in reverse order removes the database object before the
    // temporary home.
    TempHome home;
    FixedClock clock{kNow};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("apply.sqlite3"))), clock};
};

// Equal times go to the record and an older one loses. A record whose time is absent or unreadable
// loses as well: decodeTaskCompanion fills in the current time for it, which is 09:00 here, yet
// that must not count as a tie and overwrite the row.
TEST_F(SyncRecordApplyTest, aNewerRecordReplacesTheStoredRowAndOfTwoVersionsOfOneSecondTheServicesStays)
{
    struct Case
    {
        // A null pointer stands for a record with no updatedAt key.
        const char *updatedAt;
        const char *expected;
    };
    // Two different versions of the same second (two devices edited it then): every device
    // ends with the service's, whichever it held.
    for (const Case c : {Case{"2026-03-02T09:00:00.000", "远端"}, Case{"2026-03-02T08:59:00.000", "本机"},
                         Case{nullptr, "本机"}, Case{"not a date", "本机"}, Case{"2026-03-02T09:00:01.000", "远端"}}) {
        // A case that takes the record leaves it stored, so without this reset the next case would
        // be compared with the previous one's result.
        restoreLocalTask();
        const int written =
            apply(QLatin1Char('[')
                  + taskRecord(1, QStringLiteral("远端"), c.updatedAt ? QString::fromUtf8(c.updatedAt) : QString())
                  + QLatin1Char(']'));
        EXPECT_EQ(nameOf(1), QString::fromUtf8(c.expected)) << (c.updatedAt ? c.updatedAt : "no time");
        // The count must agree with the outcome: 1 when the record's name is expected, 0 when the
        // stored row stays.
        EXPECT_EQ(written, QString::fromUtf8(c.expected) == QStringLiteral("远端") ? 1 : 0);
    }
}

// With no stored row there is no version to lose against, so the missing time that keeps a record
// from replacing a row does not stop an insert.
TEST_F(SyncRecordApplyTest, aRecordWithoutTimeIsInsertedWhenTheRowIsAbsent)
{
    EXPECT_EQ(apply(QLatin1Char('[') + taskRecord(5, QStringLiteral("新任务"), QString()) + QLatin1Char(']')), 1);
    EXPECT_EQ(nameOf(5), QStringLiteral("新任务"));
}

TEST_F(SyncRecordApplyTest, aTombstoneKillsRecordsNotNewerThanIt)
{
    // Tombstone times are milliseconds since the epoch, while the records carry date texts. All
    // three ids have a tombstone at 10:00:00: record 7 ties with it and stays dead, record 8 is
    // one second later and comes in, and record 9 has no time that could outlive it.
    const qint64 at = QDateTime(QDate(2026, 3, 2), QTime(10, 0)).toMSecsSinceEpoch();
    const QString text =
        QLatin1Char('[') + taskRecord(7, QStringLiteral("删前"), QStringLiteral("2026-03-02T10:00:00.000"))
        + QLatin1Char(',') + taskRecord(8, QStringLiteral("删后又改"), QStringLiteral("2026-03-02T10:00:01.000"))
        + QLatin1Char(',') + taskRecord(9, QStringLiteral("无时间"), QString()) + QLatin1Char(']');
    EXPECT_EQ(apply(text, {{7, at}, {8, at}, {9, at}}), 1);
    EXPECT_EQ(nameOf(7), QString());
    EXPECT_EQ(nameOf(8), QStringLiteral("删后又改"));
    EXPECT_EQ(nameOf(9), QString());
}

TEST_F(SyncRecordApplyTest, aRecordThisVersionCannotReadIsSkippedAndTheRestStillApplies)
{
    // Four elements here are unreadable, yet skipped is 2. The string id and the string progress
    // are values the task decoder raises SyncRecordTypeError for; the bare "x" and the null id are
    // passed over without being counted. Records 5 and 7 stand at both ends to show that neither
    // earlier nor later ones are lost.
    const QString text =
        QLatin1Char('[') + taskRecord(5, QStringLiteral("先写入"), QString())
        + QStringLiteral(R"(,"x",{"id":null},{"id":"6","name":"字符串号","deadline":"2026-12-31T23:59:59.000"},)")
        + QStringLiteral(R"({"id":8,"name":"坏进度","progress":"half","deadline":"2026-12-31T23:59:59.000"},)")
        + taskRecord(7, QStringLiteral("照常写入"), QString()) + QLatin1Char(']');
    const AppliedRecords applied = waitFor(applyTaskRecords(db, text, kNow, {}));
    EXPECT_EQ(applied.written, 2);
    EXPECT_EQ(applied.skipped, 2);
    EXPECT_EQ(nameOf(5), QStringLiteral("先写入"));
    EXPECT_EQ(nameOf(7), QStringLiteral("照常写入"));
    EXPECT_EQ(nameOf(6), QString());
    EXPECT_EQ(nameOf(8), QString());
}

// An id at or past 2^53 is not carried exactly, and held here it would make every new id of
// the table leave the device's tag: such a record is refused, counted and named.
TEST_F(SyncRecordApplyTest, aRecordWithAnIdPastTheExactOnesIsRefusedCountedAndNamed)
{
    // 2^53 is 9007199254740992, and one more is the first whole number a double cannot represent.
    // The query below counts from 2^53 itself, so a row whose id was rounded down by one would be
    // caught too.
    const qint64 past = (qint64(1) << 53) + 1;
    struct Case
    {
        const char *what;
        QString key;
        // refused and kept are texts of one record each, placed side by side in a document; name
        // is what the refusal has to mention.
        QString refused;
        QString kept;
        QString name;
    };
    const QString meeting =
        QStringLiteral(R"({"id":%1,"module":"meeting","title":"%2","date":"2026-03-02T09:00:00.000"})");
    // The third marker takes further members with their leading comma, or nothing.
    const QString attachment = QStringLiteral(R"({"id":%1,"name":"%2"%3})");
    for (const Case &c : {
             Case{"a task", QStringLiteral("work_tasks_data"), taskRecord(past, QStringLiteral("远期"), QString()),
                  taskRecord(2, QStringLiteral("照常"), QString()), QStringLiteral("远期")},
             Case{"a meeting record", QStringLiteral("work_meetings_data"),
                  meeting.arg(past).arg(QStringLiteral("远期")), meeting.arg(2).arg(QStringLiteral("照常")),
                  QStringLiteral("远期")},
             Case{"an attachment", QStringLiteral("attachments_data"),
                  attachment.arg(past).arg(QStringLiteral("远期.docx"), QString()),
                  attachment.arg(2).arg(QStringLiteral("照常.docx"), QString()), QStringLiteral("远期.docx")},
             Case{"an attachment of a task past them", QStringLiteral("attachments_data"),
                  attachment.arg(3).arg(QStringLiteral("挂远期.docx"), QStringLiteral(R"(,"taskId":%1)").arg(past)),
                  attachment.arg(4).arg(QStringLiteral("照常.docx"), QString()), QStringLiteral("挂远期.docx")},
         }) {
        SCOPED_TRACE(c.what);
        // The key selects the kind of record. The kept records land on different rows (task 2,
        // meeting 2, attachments 2 and 4), which lets the cases share one database without
        // disturbing each other's counts.
        const AppliedRecords applied = waitFor(applyArrayDocument(
            db, c.key, QLatin1Char('[') + c.refused + QLatin1Char(',') + c.kept + QLatin1Char(']'), kNow, {}));
        EXPECT_EQ(applied.written, 1);
        EXPECT_EQ(applied.skipped, 1);
        ASSERT_EQ(applied.refused.size(), 1);
        EXPECT_TRUE(applied.refused.first().contains(c.name)) << applied.refused.first().toStdString();
        // Attachment 3 is looked for by its exact id because that id is in range; its record is
        // refused for the taskId it points to.
        const qint64 stored = waitFor(db.run([](SqlConnection &sql) {
            return sql
                .selectOne(
                    QStringLiteral("SELECT (SELECT count(*) FROM tasks WHERE id >= 9007199254740992) + "
                                   "(SELECT count(*) FROM module_items WHERE id >= 9007199254740992) + "
                                   "(SELECT count(*) FROM attachments WHERE id = 3 OR id >= 9007199254740992) AS n"))
                ->integer(QStringLiteral("n"));
        }));
        EXPECT_EQ(stored, 0);
    }
    // The refused record is one of the two skipped ones, not a third: the notice gives the total
    // first and then names those refused for their id.
    SyncStatus status;
    status.skippedRecords = 2;
    status.refusedRecords = {QStringLiteral("「远期」（编号 9007199254740993）")};
    EXPECT_EQ(
        status.skippedNotice(),
        QStringLiteral(
            "有 2 条云端记录无法识别，已跳过，其余数据照常同步；其中编号超出范围的：「远期」（编号 9007199254740993）"));
}

// Two databases that drew one tag take one id when a third device's clock runs ahead: the
// first record of the other one that arrives makes this one draw another tag.
TEST_F(SyncRecordApplyTest, aRecordWithThisDatabasesTagThatItNeverMadeMakesItDrawAnotherTag)
{
    // An id is built as slot * 1024 + tag, so the id modulo 1024 gives the tag back. The product
    // is 1,840,128,000,000,000, well under 2^53, so these records are not refused for their size.
    const qint64 slot = 1'797'000'000'000;
    const auto tagOf = [this] { return waitFor(db.run([](SqlConnection &sql) { return SharedRecords::tagIn(sql); })); };
    // The tag has to be stored before own is inserted, or the id drawn for that row would not
    // carry tag 7.
    waitFor(db.run([](SqlConnection &sql) {
        writeSettingValue(sql, QString::fromLatin1(SharedRecords::kTagSettingKey), QStringLiteral("7"));
    }));
    // A record made here: its id carries the tag and the table holds it.
    TasksCompanion own = TasksCompanion::insert(QStringLiteral("本机新建"), TaskSource::other, kNow, kNow,
                                                TaskStatus::progress, TaskPriority::mid);
    own.updatedAt = kNow;
    const qint64 ownId = waitFor(db.taskDao().insertTask(own));
    ASSERT_EQ(ownId % SharedRecords::kTagSpace, 7);

    struct Case
    {
        const char *what;
        QString document;
        // Carrying tag 7 is not enough for a redraw: ownId carries it but is in the table, and the
        // small id 7 matches merely by its remainder. The tag is given up for slot * 1024 + 7,
        // which has the form of a drawn id and no row here.
        bool redraws;
    };
    // The cases share one database and run in this order. The redrawing one has to come last,
    // since the others expect tag 7 to be still in force.
    for (const Case &c : {
             Case{"this database's own record, edited elsewhere",
                  QLatin1Char('[')
                      + taskRecord(ownId, QStringLiteral("别处改过"), QStringLiteral("2026-03-02T09:00:05.000"))
                      + QLatin1Char(']'),
                  false},
             Case{"an id stored before the tags (7 = 7 modulo 1024)",
                  QLatin1Char('[') + taskRecord(7, QStringLiteral("老编号"), QString()) + QLatin1Char(']'), false},
             Case{"another device's record with its own tag",
                  QLatin1Char('[') + taskRecord(slot * 1024 + 9, QStringLiteral("别的设备"), QString())
                      + QLatin1Char(']'),
                  false},
             Case{"a record with this tag it never made",
                  QLatin1Char('[') + taskRecord(slot * 1024 + 9, QStringLiteral("别的设备"), QString())
                      + QLatin1Char(',') + taskRecord(slot * 1024 + 7, QStringLiteral("同号设备"), QString())
                      + QLatin1Char(']'),
                  true},
         }) {
        SCOPED_TRACE(c.what);
        const AppliedRecords applied = waitFor(applyTaskRecords(db, c.document, kNow, {}));
        EXPECT_EQ(applied.tagRedrawn, c.redraws);
        const qint64 tag = tagOf();
        if (!c.redraws) {
            EXPECT_EQ(tag, 7);
            continue;
        }
        EXPECT_NE(tag, 7);
        EXPECT_NE(tag, 9) << "the tag of a device whose records the account holds";
        EXPECT_EQ(waitFor(readSettingRow(db, QString::fromLatin1(SharedRecords::kTagSettingKey))), QString::number(tag))
            << "kept";
        // own has no id set, so this second insert draws a new one and shows which tag is in use.
        EXPECT_EQ(waitFor(db.taskDao().insertTask(own)) % SharedRecords::kTagSpace, tag) << "new records take it";
    }
}

TEST_F(SyncRecordApplyTest, aTextThatIsNotAnArrayWritesNothing)
{
    // A lone record object is not taken as a document of one record.
    EXPECT_EQ(apply(QStringLiteral(R"({"id":5})")), 0);
    EXPECT_EQ(apply(QStringLiteral("not json")), 0);
    // A document nested 100,000 levels deep is refused whole, without a crash.
    const QString deep = QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']'));
    EXPECT_EQ(apply(deep), 0);
    // Record 5 is valid and stands before the deep part, so this shows that the text is judged as
    // a whole before anything is written.
    EXPECT_EQ(apply(QLatin1Char('[') + taskRecord(5, QStringLiteral("x"), QString()) + QLatin1Char(',') + deep
                    + QLatin1Char(']')),
              0);
    EXPECT_EQ(nameOf(5), QString());
}

TEST_F(SyncRecordApplyTest, aDocumentChangedHereKeepsItsNewerRowsAndRemovalsAndTakesTheRest)
{
    // Task 1 was removed for good here and its tombstone has not gone out yet; tasks 2 and 4
    // are held, changed here before and after the service's record of them.
    waitFor(db.taskDao().deleteTask(1));
    // Task 2 is stored at 11:00 (09:00 plus 7200 seconds) and task 4 at 09:00, so the records'
    // 10:00 falls between them.
    for (const auto &[id, updatedAt] : {std::pair<qint64, QDateTime>{2, kNow.addSecs(7200)}, {4, kNow}}) {
        TasksCompanion held = TasksCompanion::insert(QStringLiteral("本机改过"), TaskSource::other, kNow, kNow,
                                                     TaskStatus::progress, TaskPriority::mid);
        held.id = id;
        held.updatedAt = updatedAt;
        waitFor(db.taskDao().insertTask(held));
    }
    const QString remoteTime = QStringLiteral("2026-03-02T10:00:00.000");
    const QString text = QLatin1Char('[') + taskRecord(1, QStringLiteral("删掉的"), remoteTime) + QLatin1Char(',')
                         + taskRecord(2, QStringLiteral("远端较旧"), remoteTime) + QLatin1Char(',')
                         + taskRecord(3, QStringLiteral("本机没有"), QStringLiteral("2026-03-02T08:00:00.000"))
                         + QLatin1Char(',') + taskRecord(4, QStringLiteral("远端较新"), remoteTime) + QLatin1Char(']');
    // The tombstone argument is empty, so what keeps record 1 out is the removal this database
    // remembers itself. The two writes are tasks 3 and 4; record 3 comes in although its 08:00
    // lies before the current time, because there is no row to compare it with.
    const AppliedRecords applied = waitFor(applyTaskRecords(db, text, kNow, {}));
    EXPECT_EQ(applied.written, 2);
    struct Expected
    {
        qint64 id;
        QString name;
        const char *why;
    };
    for (const Expected &e : {Expected{1, QString(), "removed here, not yet pushed: stays removed"},
                              Expected{2, QStringLiteral("本机改过"), "changed here after the service's record: kept"},
                              Expected{3, QStringLiteral("本机没有"), "missing here: comes in"},
                              Expected{4, QStringLiteral("远端较新"), "the service's record is newer: taken"}})
        EXPECT_EQ(nameOf(e.id), e.name) << e.why;
}

TEST_F(SyncRecordApplyTest, theTableIsHeldAgainstTheDocumentTheServiceReturned)
{
    // Stored: task 1 "本机" at 09:00.
    const QString nine = QStringLiteral("2026-03-02T09:00:00.000");
    struct Case
    {
        const char *what;
        QString document;
        // Counts rows the service has yet to receive: 1 when the document lacks the row or holds
        // an older version, 0 once row and document agree.
        int ahead;
        int written;
    };
    // These texts are built before the loop, while task 1 is as the fixture stored it, so
    // storedRecord describes the very row that restoreLocalTask returns to.
    const std::vector<Case> cases{
        {"the service holds this version", QLatin1Char('[') + storedRecord() + QLatin1Char(']'), 0, 0},
        {"another device's push dropped it", QStringLiteral("[]"), 1, 0},
        {"the service holds an older version",
         QLatin1Char('[') + taskRecord(1, QStringLiteral("旧"), QStringLiteral("2026-03-02T08:59:59.000"))
             + QLatin1Char(']'),
         1, 0},
        {"the service holds a record of the same second that differs: taken",
         QLatin1Char('[') + storedRecord(QStringLiteral("同一秒")) + QLatin1Char(']'), 0, 1},
    };
    for (const Case &c : cases) {
        restoreLocalTask();
        const AppliedRecords applied = waitFor(applyTaskRecords(db, c.document, kNow, {}));
        EXPECT_EQ(applied.aheadOfService, c.ahead) << c.what;
        EXPECT_EQ(applied.written, c.written) << c.what;
        // Writing a record does not by itself put the table out of step: in the last case the row
        // takes the service's version and ends level with it.
        EXPECT_EQ(applied.inStep(), c.ahead == 0) << c.what;
    }

    // A removal of this device not pushed yet keeps the document out of step, and the record
    // away.
    const QString held = QLatin1Char('[') + storedRecord() + QLatin1Char(']');
    // held is built first because storedRecord needs the row that this deletes.
    waitFor(db.taskDao().deleteTask(1));
    const AppliedRecords removed = waitFor(applyTaskRecords(db, held, kNow, {}));
    EXPECT_TRUE(removed.removalsWaiting);
    EXPECT_FALSE(removed.inStep());
    EXPECT_EQ(nameOf(1), QString());
}

// An address, open count or last open that the row holds and the service's record lacks (this
// device's own, carried onto a newer record) is something the service has not had.
TEST_F(SyncRecordApplyTest, anAttachmentCarryingAnAddressOrOpenTheRecordLacksIsAheadOfTheService)
{
    const QDateTime lastOpen = kNow.addSecs(-1'800);
    auto restoreAttachment = [&] {
        waitFor(db.run([&](SqlConnection &sql) {
            const SqlConnection::RemoteWriteScope remote(sql);
            AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("纪要.pdf"), QString());
            row.id = 5;
            row.remoteUrl = QStringLiteral("/api/files/a.pdf");
            row.opens = 2;
            row.lastOpenAt = lastOpen;
            row.createdAt = kNow;
            row.updatedAt = kNow;
            // Replace makes this usable both for the first store and for each reset after a case
            // has renamed the row.
            insertRow(sql, row, SqlConnection::OnConflict::Replace);
        }));
    };
    restoreAttachment();
    const OrderedJson stored = encodeAttachment(*waitFor(db.taskDao().getAttachment(5)));
    // The record renamed a minute later elsewhere, with the given address, opens and last open.
    auto renamedElsewhere = [&](const char *address, int opens, const QDateTime &opened) {
        // The record is a copy of the stored one moved to 09:01, so it is newer than the row's
        // 09:00 and wins. What the cases vary is whether the row still holds something afterwards
        // that the record does not.
        OrderedJson record = stored;
        record["name"] = "改名.pdf";
        record["updatedAt"] = syncDateText(kNow.addSecs(60)).toStdString();
        record["remoteUrl"] = address;
        record["opens"] = opens;
        record["lastOpenAt"] = syncDateText(opened).toStdString();
        return QStringLiteral("[%1]").arg(QString::fromStdString(record.dump()));
    };
    struct Case
    {
        const char *what;
        QString document;
        bool ahead;
    };
    // In the third case the record leads in opens and last open, so the empty address alone puts
    // the row ahead. The last case sets 08:29 against the row's 08:30.
    const Case cases[] = {
        {"the service holds this version", QStringLiteral("[%1]").arg(QString::fromStdString(stored.dump())), false},
        {"a newer record with all of them", renamedElsewhere("/api/files/a.pdf", 2, lastOpen), false},
        {"a newer record with more opens, later", renamedElsewhere("", 3, kNow), true},
        {"a newer record without the address", renamedElsewhere("", 2, lastOpen), true},
        {"a newer record with fewer opens", renamedElsewhere("/api/files/a.pdf", 1, lastOpen), true},
        {"a newer record with an earlier last open", renamedElsewhere("/api/files/a.pdf", 2, lastOpen.addSecs(-60)),
         true},
    };
    for (const Case &c : cases) {
        restoreAttachment();
        const AppliedRecords applied = waitFor(applyAttachmentRecords(db, c.document, kNow, {}));
        EXPECT_EQ(applied.aheadOfService, c.ahead ? 1 : 0) << c.what;
        EXPECT_EQ(applied.inStep(), !c.ahead) << c.what;
    }
}

TEST_F(SyncRecordApplyTest, anOverdueStatusTheClockGaveIsTheSameVersionAsInProgress)
{
    // updatedAt stays at 09:00, so the row and the record below share one second. A record of that
    // second with another name would be taken, but overdue against progress must not cause a
    // write.
    waitFor(db.run([](SqlConnection &sql) {
        const SqlConnection::RemoteWriteScope remote(sql);
        updateRows(sql, TasksCompanion{.status = TaskStatus::overdue}, QStringLiteral("id = 1"));
    }));
    // The service's record of the same version, as another device whose clock has not yet
    // passed the deadline sent it.
    const QString text = storedRecord().replace(QStringLiteral("\"overdue\""), QStringLiteral("\"progress\""));
    const AppliedRecords applied = waitFor(applyTaskRecords(db, QLatin1Char('[') + text + QLatin1Char(']'), kNow, {}));
    EXPECT_EQ(applied.written, 0);
    EXPECT_EQ(waitFor(db.taskDao().getById(1))->status(), TaskStatus::overdue);
}

TEST_F(SyncRecordApplyTest, aDatabaseFailureFailsTheApplyAndKeepsTheBatchesWrittenBeforeIt)
{
    // The row of the second batch's fifth record cannot be written.
    const qint64 refused = 100 + kApplyBatchSize + 5;
    waitFor(db.run([refused](SqlConnection &c) {
        c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tasks WHEN NEW.id = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      .arg(refused));
    }));
    QStringList records;
    // Three batches: one before the failure, the failing one, and one that must not be reached.
    for (qint64 id = 100; id < 100 + 3 * kApplyBatchSize; ++id)
        records << taskRecord(id, QStringLiteral("批量"), QStringLiteral("2026-03-02T08:00:00.000"));
    const QString text = QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']');
    EXPECT_ANY_THROW(waitFor(applyTaskRecords(db, text, kNow, {})));
    // The 1 is the fixture's own task 1.
    EXPECT_EQ(waitFor(db.taskDao().getAllTasks()).size(), size_t(1 + kApplyBatchSize))
        << "the first batch stays whole, the failed one is rolled back whole";

    waitFor(db.run([](SqlConnection &c) { c.execute(QStringLiteral("DROP TRIGGER refuse")); }));
    // The same text is applied again. The first batch is already stored in this version and is not
    // counted, which leaves two batches to write.
    EXPECT_EQ(waitFor(applyTaskRecords(db, text, kNow, {})).written, 2 * kApplyBatchSize);
    EXPECT_EQ(waitFor(db.taskDao().getAllTasks()).size(), size_t(1 + 3 * kApplyBatchSize));
}

}  // namespace

// Into an empty table the records go in with one statement each; a document that repeats an
// id still ends with the newest of its versions, in either order, and the written count holds
// only the writes that stood.
TEST_F(SyncRecordApplyTest, aFirstPullOfADocumentRepeatingAnIdKeepsItsNewestVersion)
{
    // The fixture's own database already holds task 1, so an empty table needs a second file.
    AppDatabase empty{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("first.sqlite3"))), clock};
    const QString text = QStringLiteral("[%1,%2,%3,%4,%5]")
                             .arg(taskRecord(5, QStringLiteral("旧"), QStringLiteral("2026-03-02T08:00:00.000")),
                                  taskRecord(5, QStringLiteral("新"), QStringLiteral("2026-03-02T09:00:00.000")),
                                  taskRecord(6, QStringLiteral("新"), QStringLiteral("2026-03-02T09:00:00.000")),
                                  taskRecord(6, QStringLiteral("旧"), QStringLiteral("2026-03-02T08:00:00.000")),
                                  taskRecord(7, QStringLiteral("独"), QStringLiteral("2026-03-02T08:00:00.000")));
    const AppliedRecords applied = waitFor(applyTaskRecords(empty, text, kNow, {}));
    // Record 5 arrives old then new and counts twice, record 6 arrives new then old and counts
    // once, and record 7 counts once: 2 + 1 + 1 = 4 writes for three rows.
    EXPECT_EQ(applied.written, 4);
    // nameOf reads the fixture's db, so this database needs a lookup of its own.
    const auto nameIn = [&](qint64 id) {
        const auto task = waitFor(empty.taskDao().getById(id));
        return task ? task->name() : QString();
    };
    EXPECT_EQ(nameIn(5), QStringLiteral("新"));
    EXPECT_EQ(nameIn(6), QStringLiteral("新"));
    EXPECT_EQ(nameIn(7), QStringLiteral("独"));
    EXPECT_EQ(waitFor(empty.taskDao().getAllTasks()).size(), 3u);
}
