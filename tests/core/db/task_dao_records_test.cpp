/*
 * Checks how TaskDao stores and merges attachments, module records, tombstones and cabinet tags,
 * against a real database file. A typical test seeds a row last changed at 08:00, hands the DAO a
 * record or deletion stamped before or after that, and reads the row back to see which side won.
 * DAO calls return futures, so a test waits for each write it depends on before reading. Watches
 * are followed through recorders, and files are written under the documents directory to see which
 * removals delete them.
 */
#include "core/platform/app_paths.h"
#include "core/platform/shown_error.h"
#include "support/test_file.h"
#include "task_dao_records_fixture.h"

#include <QFile>

#include <functional>

namespace {

// Gives the shared fixture its own suite name for the tests here, since TEST_F takes the suite
// name from the class.
class TaskDaoRecords : public TaskDaoRecordsFixture
{};

using Attachments = std::vector<Attachment>;
using ModuleItems = std::vector<ModuleItem>;

// The same day as the fixture's clock, which stands at 10:00. An update time of 08:00 can
// therefore be told apart from one stamped by the clock.
QDateTime todayAt(int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 5, 15), QTime(hour, minute, second));
}

// Keeps the order of the rows, so a comparison with a list of ids checks the sorting as well as
// the content.
std::vector<qint64> rowIdsOf(const auto &rows)
{
    std::vector<qint64> ids;
    for (const auto &row : rows)
        ids.push_back(row.id());
    return ids;
}

// A local attachment that has been opened, uploaded and filed in the cabinet.
AttachmentsCompanion filedAttachment(const QString &path)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("合同.pdf"), path);
    // The time that incoming stamps are measured against: a record of 09:00 wins over this row,
    // one of 07:45 does not.
    row.updatedAt = todayAt(8);
    row.remoteUrl = QStringLiteral("https://files.example/a.pdf");
    // No module item 40 or folder fl-1 is inserted by the tests that use this row, so they rely on
    // the insert not asking for one.
    row.moduleItemId = qint64(40);
    row.folderId = QStringLiteral("fl-1");
    row.dueDate = todayAt(18);
    row.starFlag = true;
    row.redFlag = true;
    // This count and the 07:00 opening below are the local values that merges must keep or exceed.
    row.opens = qint64(5);
    row.lastOpenAt = todayAt(7);
    return row;
}

// What the sync decoder gives for a record that names only the always-present columns.
AttachmentsCompanion syncedRecord(const QDateTime &updatedAt)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("合同（终稿）.pdf"), QString());
    // Owner and address are assigned empty values here, not left untouched. The tests below expect
    // a local owner record and address to survive such a record.
    row.taskId = std::optional<qint64>();
    row.moduleItemId = std::optional<qint64>();
    row.remoteUrl = std::optional<QString>();
    row.tags = QStringLiteral("[]");
    row.isImage = false;
    row.createdAt = todayAt(6);
    // Folder, due date, flags, open count and last opening are left unset, which stands for a
    // record without device state. Callers pass this same time again as the last argument of the
    // upsert, so the row and the compared time agree.
    row.updatedAt = updatedAt;
    return row;
}

}  // namespace

// ---- Attachment merge from the service -----------------------------------------------

TEST_F(TaskDaoRecords, ASyncedAttachmentWithoutDeviceStateKeepsTheLocalPathAddressOwnerCabinetStateAndCount)
{
    const qint64 id = addAttachment(filedAttachment(QStringLiteral("/docs/a.pdf")));

    // 09:00 is later than the stored 08:00, so the record wins and the call gives true. The checks
    // below show that winning does not mean replacing the whole row.
    ASSERT_TRUE(waitFor(dao.upsertAttachmentFromSync(syncedRecord(todayAt(9)), id, todayAt(9))));

    const Attachment merged = attachment(id);
    EXPECT_EQ(merged.name(), QStringLiteral("合同（终稿）.pdf"));
    EXPECT_EQ(merged.path(), QStringLiteral("/docs/a.pdf"));
    EXPECT_EQ(merged.remoteUrl(), QStringLiteral("https://files.example/a.pdf"));
    EXPECT_EQ(merged.moduleItemId(), 40);
    EXPECT_EQ(merged.folderId(), QStringLiteral("fl-1"));
    EXPECT_EQ(merged.dueDate(), todayAt(18));
    EXPECT_TRUE(merged.starFlag());
    EXPECT_TRUE(merged.redFlag());
    EXPECT_EQ(merged.opens(), 5);
    EXPECT_EQ(merged.lastOpenAt(), todayAt(7));
    EXPECT_EQ(merged.updatedAt(), todayAt(9));
    // Neither the local companion nor the record sets this column, so the merge must leave it at
    // the value the row got when it was inserted.
    EXPECT_EQ(merged.dueSource(), QStringLiteral("manual"));
}

// Each case starts from the bare record, adds the columns under test and merges it at 09:00 over a
// row of 08:00, so the record wins every time and only the column rules decide. A carried null
// does not mean the same everywhere: it clears the folder and due date but loses against a known
// last opening.
TEST_F(TaskDaoRecords, ASyncedAttachmentMergesEachDeviceColumnByItsOwnRule)
{
    struct Case
    {
        const char *what;
        std::function<void(AttachmentsCompanion &)> incoming;
        std::function<void(const Attachment &)> check;
    };
    // Open counts merge to the larger value and last openings to the later one. With 5 stored, an
    // incoming 2 leaves 5 and an incoming 9 gives 9, so neither device's count can shrink through
    // a merge.
    const std::vector<Case> cases = {
        {"a smaller open count keeps the local one", [](auto &r) { r.opens = qint64(2); },
         [](const Attachment &a) { EXPECT_EQ(a.opens(), 5); }},
        {"a larger open count wins", [](auto &r) { r.opens = qint64(9); },
         [](const Attachment &a) { EXPECT_EQ(a.opens(), 9); }},
        {"an earlier last opening keeps the local one", [](auto &r) { r.lastOpenAt = todayAt(6); },
         [](const Attachment &a) { EXPECT_EQ(a.lastOpenAt(), todayAt(7)); }},
        {"a later last opening wins", [](auto &r) { r.lastOpenAt = todayAt(8, 30); },
         [](const Attachment &a) { EXPECT_EQ(a.lastOpenAt(), todayAt(8, 30)); }},
        {"a carried null last opening gives the local one",
         [](auto &r) { r.lastOpenAt = ColumnValue<QDateTime>::null(); },
         [](const Attachment &a) { EXPECT_EQ(a.lastOpenAt(), todayAt(7)); }},
        {"a carried null folder and due date clear them",
         [](auto &r) {
             // A null that is set counts as a value and clears the column. Leaving the column
             // unset, as the bare record does, keeps fl-1 and the due date of 18:00.
             r.folderId = ColumnValue<QString>::null();
             r.dueDate = ColumnValue<QDateTime>::null();
         },
         [](const Attachment &a) {
             EXPECT_FALSE(a.folderId());
             EXPECT_FALSE(a.dueDate());
         }},
        {"carried flags replace the local ones",
         [](auto &r) {
             r.starFlag = false;
             r.doneFlag = true;
         },
         [](const Attachment &a) {
             EXPECT_FALSE(a.starFlag());
             // The record never sets redFlag, so the local true must survive although the other
             // two flags are replaced. Flags are merged one by one, not as a group.
             EXPECT_TRUE(a.redFlag());
             EXPECT_TRUE(a.doneFlag());
         }},
        {"a carried address replaces the local one",
         [](auto &r) { r.remoteUrl = QStringLiteral("https://files.example/b.pdf"); },
         [](const Attachment &a) { EXPECT_EQ(a.remoteUrl(), QStringLiteral("https://files.example/b.pdf")); }},
        {"an empty address counts as none", [](auto &r) { r.remoteUrl = QString(); },
         [](const Attachment &a) { EXPECT_EQ(a.remoteUrl(), QStringLiteral("https://files.example/a.pdf")); }},
        {"a carried owner record replaces the local one", [](auto &r) { r.moduleItemId = qint64(41); },
         [](const Attachment &a) { EXPECT_EQ(a.moduleItemId(), 41); }},
        {"a restored file path does not replace a local one",
         [](auto &r) { r.path = QStringLiteral("/restored/a.pdf"); },
         [](const Attachment &a) { EXPECT_EQ(a.path(), QStringLiteral("/docs/a.pdf")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new row for each case, because a merge changes the stored row and would alter the
        // starting point of the next case.
        const qint64 id = addAttachment(filedAttachment(QStringLiteral("/docs/a.pdf")));
        AttachmentsCompanion record = syncedRecord(todayAt(9));
        c.incoming(record);
        ASSERT_TRUE(waitFor(dao.upsertAttachmentFromSync(record, id, todayAt(9))));
        c.check(attachment(id));
    }
}

TEST_F(TaskDaoRecords, ASyncedAttachmentReplacesAnEmptyLocalPathWithTheRestoredOne)
{
    // The empty path is the only difference from the usual local row. With "/docs/a.pdf" stored,
    // the same restored path is refused in the cases above.
    const qint64 id = addAttachment(filedAttachment(QString()));
    AttachmentsCompanion record = syncedRecord(todayAt(9));
    record.path = QStringLiteral("/restored/a.pdf");

    ASSERT_TRUE(waitFor(dao.upsertAttachmentFromSync(record, id, todayAt(9))));
    EXPECT_EQ(attachment(id).path(), QStringLiteral("/restored/a.pdf"));
}

TEST_F(TaskDaoRecords, ANewSyncedAttachmentGetsDefaultsForWhatItDoesNotCarry)
{
    AttachmentsCompanion record = syncedRecord(todayAt(9));
    record.opens = qint64(3);

    // No row 77 exists, so the record is inserted under exactly this id and the call gives true,
    // as it does for a winning update.
    ASSERT_TRUE(waitFor(dao.upsertAttachmentFromSync(record, 77, todayAt(9))));

    const Attachment created = attachment(77);
    EXPECT_EQ(created.path(), QString());
    EXPECT_FALSE(created.remoteUrl());
    // The unset columns must come out as no value or false, while the count carried by the record
    // is taken as it is, with no local count to compare.
    EXPECT_FALSE(created.folderId());
    EXPECT_FALSE(created.starFlag());
    EXPECT_FALSE(created.ignoreFlag());
    EXPECT_EQ(created.opens(), 3);
    EXPECT_FALSE(created.lastOpenAt());
}

// Covers the losing side of the merge. The record is older, so the call gives false, yet the row
// may still gain an address, a larger count or a later opening. A false result therefore does not
// mean that the row is unchanged.
TEST_F(TaskDaoRecords, ALocalAttachmentThatStaysTakesTheRecordsAddressLargerCountAndLaterOpenNotItsTime)
{
    struct Case
    {
        const char *what;
        // The local row's address (the filed one's, or none).
        bool localAddress;
        std::function<void(AttachmentsCompanion &)> incoming;
        // From here on the fields hold the values expected in the stored row after the merge, not
        // those of the record.
        QString address;
        qint64 opens;
        QDateTime lastOpen;
    };
    const QString filed = QStringLiteral("https://files.example/a.pdf");
    const QString uploaded = QStringLiteral("https://files.example/up.pdf");
    const std::vector<Case> cases = {
        {"an address where the row has none", false, [&](auto &r) { r.remoteUrl = uploaded; }, uploaded, 5, todayAt(7)},
        {"not over the row's own address", true, [&](auto &r) { r.remoteUrl = uploaded; }, filed, 5, todayAt(7)},
        {"a larger count and a later open", true,
         [](auto &r) {
             // 8 beats the local 5 and 07:30 beats the local 07:00, even though the record itself,
             // at 07:45, is older than the row.
             r.opens = qint64(8);
             r.lastOpenAt = todayAt(7, 30);
         },
         filed, 8, todayAt(7, 30)},
        {"not a smaller count nor an earlier open", true,
         [](auto &r) {
             r.opens = qint64(1);
             r.lastOpenAt = todayAt(6);
         },
         filed, 5, todayAt(7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AttachmentsCompanion local = filedAttachment(QStringLiteral("/docs/a.pdf"));
        // Clears the address before the insert, since the filed attachment comes with one. Only
        // then may the older record supply it.
        if (!c.localAddress)
            local.remoteUrl = ColumnValue<QString>::null();
        const qint64 id = addAttachment(local);
        // An older record: the local row (updated at 8) stays.
        AttachmentsCompanion record = syncedRecord(todayAt(7, 45));
        c.incoming(record);
        EXPECT_FALSE(waitFor(dao.upsertAttachmentFromSync(record, id, todayAt(7, 45))));
        const Attachment kept = attachment(id);
        EXPECT_EQ(kept.name(), QStringLiteral("合同.pdf"));
        // The update time must stay at 08:00 although other columns may have changed. Had it moved
        // to 07:45, a record of 07:50 would later win over the local edit.
        EXPECT_EQ(kept.updatedAt(), todayAt(8));
        EXPECT_EQ(kept.remoteUrl(), c.address);
        EXPECT_EQ(kept.opens(), c.opens);
        EXPECT_EQ(kept.lastOpenAt(), c.lastOpen);
    }
}

// Attachments and module records are run through the same times, because both upserts must follow
// the same rule: a tie leaves the local row in place.
TEST_F(TaskDaoRecords, RecordsFromTheServiceWinOnlyWhenStrictlyNewer)
{
    struct Case
    {
        const char *what;
        QDateTime remote;
        bool written;
    };
    // Times are compared in whole seconds. 08:00:00.500 falls in the same second as the stored
    // 08:00:00 and counts as equal, while 08:00:01 is the first time that wins.
    const std::vector<Case> cases = {
        {"older", todayAt(7, 59, 59), false},
        {"equal", todayAt(8), false},
        {"equal but for a fraction of a second", todayAt(8).addMSecs(500), false},
        {"one second newer", todayAt(8, 0, 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 attachmentId = addAttachment(filedAttachment(QStringLiteral("/docs/a.pdf")));
        EXPECT_EQ(waitFor(dao.upsertAttachmentFromSync(syncedRecord(c.remote), attachmentId, c.remote)), c.written);
        // The local and incoming names differ, so the stored name shows whether the record was
        // really written, independently of the returned value.
        EXPECT_EQ(attachment(attachmentId).name() != QStringLiteral("合同.pdf"), c.written);

        const qint64 itemId = addModuleItem(WorkModule::meeting, todayAt(8));
        ModuleItemsCompanion record =
            ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("新标题"), todayAt(9), TaskStatus::done);
        // The 09:00 given to the insert above is the item's own date and plays no part in the
        // comparison; only this time and the matching argument below vary by case.
        record.updatedAt = c.remote;
        EXPECT_EQ(waitFor(dao.upsertModuleItemFromSync(record, itemId, c.remote)), c.written);
        EXPECT_EQ(waitFor(dao.getModuleItem(itemId))->title() == QStringLiteral("新标题"), c.written);
    }
}

TEST_F(TaskDaoRecords, AModuleRecordFromTheServiceIsInsertedWhenMissing)
{
    ModuleItemsCompanion record =
        ModuleItemsCompanion::insert(WorkModule::seal, QStringLiteral("用印"), todayAt(9), TaskStatus::progress);
    // With no row 12 to compare against, even a stamp as early as 01:00 is accepted, and the
    // record is stored under the given id.
    EXPECT_TRUE(waitFor(dao.upsertModuleItemFromSync(record, 12, todayAt(1))));
    const auto item = waitFor(dao.getModuleItem(12));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->module(), WorkModule::seal);
    // The record sets no detail, so an empty JSON object must be filled in.
    EXPECT_EQ(item->detail(), QStringLiteral("{}"));
}

TEST_F(TaskDaoRecords, AModuleRecordPastItsStoredLimitsIsRefusedWithAMessageAndNothingWritten)
{
    const qint64 id = addModuleItem(WorkModule::meeting, todayAt(8));
    // A full copy taken before the refused writes, to prove at the end that no column was touched.
    const ModuleItem stored = *waitFor(dao.getModuleItem(id));
    // One character past the limit. The character takes a single UTF-16 unit, so the length of the
    // QString equals the count given here.
    const QString longTitle(kModuleItemTitleMaxLength + 1, u'题');
    // The value alone fills the limit and the JSON around it adds 13 characters, so the text is
    // too long by 13.
    const QString longDetail = QStringLiteral(R"({"remark":"%1"})").arg(QString(kModuleItemDetailMaxLength, u'x'));
    const struct
    {
        const char *name;
        QString title;
        QString detail;
        QString message;
    } cases[] = {
        {"title", longTitle, QStringLiteral("{}"), QStringLiteral("标题过长（最多 1000 字），记录未保存")},
        {"detail", QStringLiteral("例会"), longDetail, QStringLiteral("记录内容过长（最多 262144 字），未保存")},
    };
    for (const auto &c : cases) {
        ModuleItemsCompanion row =
            ModuleItemsCompanion::insert(WorkModule::meeting, c.title, todayAt(9), TaskStatus::progress);
        row.detail = c.detail;
        // An error raised inside the DAO call comes out of waitFor, so the line after it runs only
        // if the write was let through. ADD_FAILURE does not stop the test, and the update is
        // still tried.
        try {
            waitFor(dao.insertModuleItem(row));
            ADD_FAILURE() << c.name << ": the insert went through";
        } catch (const ShownError &error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
        try {
            // The update goes through copyWith on the stored row, so title and detail are the only
            // columns that could cause the refusal.
            waitFor(dao.updateModuleItem(stored.copyWith({.title = c.title, .detail = c.detail})));
            ADD_FAILURE() << c.name << ": the update went through";
        } catch (const ShownError &error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
    }
    // The list shows that no refused insert left a row behind, and the comparison below that no
    // refused update changed the existing one.
    EXPECT_EQ(rowIdsOf(waitFor(dao.getAllModuleItems())), std::vector<qint64>{id});
    EXPECT_EQ(*waitFor(dao.getModuleItem(id)), stored);
    // At the limits the record is written.
    const QString fullTitle(kModuleItemTitleMaxLength, u'题');
    // The limit is inclusive: 1000 characters are stored, 1001 are refused.
    EXPECT_TRUE(waitFor(dao.updateModuleItem(stored.copyWith({.title = fullTitle}))));
    EXPECT_EQ(waitFor(dao.getModuleItem(id))->title(), fullTitle);
}

// Guards the step between reading the stored time and writing the row. If another merge could slip
// in between, an older record might pass the check against 08:00 and then overwrite a newer one.
TEST_F(TaskDaoRecords, OverlappingSyncMergesKeepTheNewestRecord)
{
    const qint64 id = addModuleItem(WorkModule::trip, todayAt(8));
    std::vector<QFuture<bool>> merges;
    // Fired newest first without waiting: only the first may win.
    for (int i = 20; i >= 1; --i) {
        ModuleItemsCompanion record = ModuleItemsCompanion::insert(WorkModule::trip, QStringLiteral("版本 %1").arg(i),
                                                                   todayAt(9), TaskStatus::progress);
        // The loop counter becomes the minute, so the first merge fired carries 09:20 and the last
        // 09:01.
        record.updatedAt = todayAt(9, i);
        merges.push_back(dao.upsertModuleItemFromSync(record, id, todayAt(9, i)));
    }
    std::vector<bool> written;
    for (auto &merge : merges)
        written.push_back(waitFor(merge));
    // The first merge moves the stored time from 08:00 to 09:20. The next brings 09:19, which is
    // no longer newer, and so on down, leaving a single true at the front.
    EXPECT_EQ(std::count(written.begin(), written.end(), true), 1);
    EXPECT_TRUE(written.front());
    EXPECT_EQ(waitFor(dao.getModuleItem(id))->title(), QStringLiteral("版本 20"));
}

// ---- Attachment setters and removal -------------------------------------------------

TEST_F(TaskDaoRecords, AttachmentSettersWriteTheirColumnAndAnEditStampsTheUpdateTime)
{
    struct Case
    {
        const char *what;
        std::function<QFuture<void>(qint64)> set;
        std::function<void(const Attachment &)> check;
        // An upload is no edit: it leaves the update time as it was.
        bool edit;
    };
    const std::vector<Case> cases = {
        {"rename", [this](qint64 id) { return dao.renameAttachment(id, QStringLiteral(" 新名 .pdf")); },
         [](const Attachment &a) { EXPECT_EQ(a.name(), QStringLiteral(" 新名 .pdf")); }, true},
        {"tags",
         [this](qint64 id) {
             // The second tag contains a quote, which must be escaped in the stored JSON array.
             // Without that the column could not be parsed back into two tags.
             return dao.updateAttachmentTags(id, {QStringLiteral("合同"), QStringLiteral("a\"b")});
         },
         [](const Attachment &a) { EXPECT_EQ(a.tags(), QStringLiteral(R"(["合同","a\"b"])")); }, true},
        {"remote address",
         [this](qint64 id) { return dao.updateAttachmentRemoteUrl(id, QStringLiteral("https://f/x")); },
         [](const Attachment &a) { EXPECT_EQ(a.remoteUrl(), QStringLiteral("https://f/x")); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addAttachment(filedAttachment(QStringLiteral("/docs/a.pdf")));
        waitFor(c.set(id));
        const Attachment changed = attachment(id);
        c.check(changed);
        // The fixture's clock does not move, so an edit must store exactly 10:00, while an upload
        // leaves the seeded 08:00.
        EXPECT_EQ(changed.updatedAt(), c.edit ? now() : todayAt(8));
        EXPECT_EQ(changed.opens(), 5);
    }
}

TEST_F(TaskDaoRecords, DeletingAnAttachmentLeavesATombstoneAndTheFile)
{
    const QString file = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/a1.pdf"));
    const qint64 id = addAttachment(AttachmentsCompanion::insert(QStringLiteral("a1.pdf"), file));

    waitFor(dao.deleteAttachment(id));
    // No attachment 999 exists. The call must still succeed and leave a tombstone for that id.
    waitFor(dao.deleteAttachment(999));

    EXPECT_FALSE(waitFor(dao.getAttachment(id)));
    // Deleting a single attachment keeps its file on disk, unlike deleting the module record that
    // owns it.
    EXPECT_TRUE(QFile::exists(file));
    std::vector<Tombstone> expected{{"attachment", id}, {"attachment", 999}};
    // The fixture gives its tombstones sorted by kind and then id, so the expected pairs need the
    // same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tombstones(), expected);
}

TEST_F(TaskDaoRecords, AttachmentListsFilterByOwnerAndNewestComesFirst)
{
    AttachmentsCompanion old = AttachmentsCompanion::insert(QStringLiteral("old"), QString());
    old.moduleItemId = qint64(5);
    old.createdAt = todayAt(1);
    // A copy of the first row, so it keeps owner 5 and differs only in the name and creation time
    // set below.
    AttachmentsCompanion fresh = old;
    fresh.name = QStringLiteral("fresh");
    fresh.createdAt = todayAt(2);
    AttachmentsCompanion ofTask = AttachmentsCompanion::insert(QStringLiteral("task"), QString());
    ofTask.taskId = qint64(3);
    ofTask.createdAt = todayAt(3);
    const qint64 oldId = addAttachment(old), freshId = addAttachment(fresh), taskId = addAttachment(ofTask);

    StreamRecorder<Attachments> all(dao.watchAllAttachments());
    StreamRecorder<Attachments> ofModule(dao.watchModuleAttachments(5));
    StreamRecorder<Attachments> ofTheTask(dao.watchTaskAttachments(3));
    // A watch delivers its first list through the event loop, so last() may be read only after a
    // value has arrived.
    all.waitForValues(1);
    ofModule.waitForValues(1);
    ofTheTask.waitForValues(1);
    EXPECT_EQ(rowIdsOf(all.last()), (std::vector<qint64>{taskId, freshId, oldId}));
    EXPECT_EQ(rowIdsOf(ofModule.last()), (std::vector<qint64>{freshId, oldId}));
    EXPECT_EQ(rowIdsOf(ofTheTask.last()), (std::vector<qint64>{taskId}));
    EXPECT_EQ(rowIdsOf(waitFor(dao.getTaskAttachments(3))), (std::vector<qint64>{taskId}));

    waitFor(dao.deleteAttachment(oldId));
    // The deletion must reach a watch that is already open. Waiting for one remaining row lets any
    // repeat of the old list pass by.
    EXPECT_EQ(rowIdsOf(waitForLatest(ofModule, [](const Attachments &rows) { return rows.size() == 1; })),
              (std::vector<qint64>{freshId}));
}

// ---- Module records -----------------------------------------------------------------

TEST_F(TaskDaoRecords, DeletingAModuleRecordRemovesItsAttachmentsWithTombstonesAndFiles)
{
    struct Case
    {
        WorkModule module;
        // Duty records leave no tombstone of their own, but their attachments still do.
        bool recordTombstone;
    };
    const std::vector<Case> cases = {
        {WorkModule::meeting, true}, {WorkModule::document, true}, {WorkModule::trip, true},  {WorkModule::seal, true},
        {WorkModule::supply, true},  {WorkModule::schedule, true}, {WorkModule::duty, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(nameOf(c.module).toStdString());
        const qint64 id = addModuleItem(c.module, todayAt(8));
        // The record id in the file name gives each case its own file.
        const QString file = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/%1.jpg").arg(id));
        AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("photo.jpg"), file);
        row.moduleItemId = id;
        const qint64 attachmentId = addAttachment(row);
        // All cases share one database and tombstones pile up from one to the next, so the
        // expected list is built on what was there before this deletion.
        const auto before = tombstones();

        waitFor(dao.deleteModuleItem(*waitFor(dao.getModuleItem(id))));

        std::vector<Tombstone> expected = before;
        expected.emplace_back("attachment", attachmentId);
        if (c.recordTombstone)
            expected.emplace_back(nameOf(c.module), id);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tombstones(), expected);
        EXPECT_FALSE(waitFor(dao.getModuleItem(id)));
        EXPECT_FALSE(waitFor(dao.getAttachment(attachmentId)));
        // Deleting the owner removes the file as well as the attachment row, so nothing is left on
        // disk that no row points to.
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(TaskDaoRecords, ModuleWatchesFilterSortAndFollowChanges)
{
    const qint64 older = addModuleItem(WorkModule::meeting, todayAt(8), todayAt(1));
    const qint64 sameDayLow = addModuleItem(WorkModule::meeting, todayAt(8), todayAt(5));
    // Same date as the row before it, so the id has to break the tie: the later insert has the
    // higher id and must come first.
    const qint64 sameDayHigh = addModuleItem(WorkModule::meeting, todayAt(8), todayAt(5));
    // Has the latest date of all, so it would head the list if the module filter did not work.
    addModuleItem(WorkModule::document, todayAt(8), todayAt(9));

    StreamRecorder<ModuleItems> meetings(dao.watchModuleDesc(WorkModule::meeting));
    StreamRecorder<std::optional<ModuleItem>> one(dao.watchModuleItemById(older));
    meetings.waitForValues(1);
    one.waitForValues(1);
    EXPECT_EQ(rowIdsOf(meetings.last()), (std::vector<qint64>{sameDayHigh, sameDayLow, older}));
    ASSERT_TRUE(one.last());

    const ModuleItem changed =
        one.last()->copyWith(ModuleItemsCompanion{.title = QStringLiteral("改"), .updatedAt = now()});
    EXPECT_TRUE(waitFor(dao.updateModuleItem(changed)));
    const auto updated =
        waitForLatest(one, [](const auto &item) { return item && item->title() == QStringLiteral("改"); });
    // The whole row is compared, so the update must store the caller's update time too, not a time
    // of its own.
    EXPECT_TRUE(*updated == changed);

    waitFor(dao.deleteModuleItem(changed));
    // After the deletion the watch must deliver an empty optional. Updating the missing row then
    // gives false instead of an error.
    waitForLatest(one, [](const auto &item) { return !item; });
    EXPECT_FALSE(waitFor(dao.updateModuleItem(changed)));
}

// ---- Tombstones ---------------------------------------------------------------------

TEST_F(TaskDaoRecords, TombstonesFromTheServiceRemoveRowsNotChangedSinceTheDeletion)
{
    // Tells which local row to seed. It is kept apart from the kind named by the tombstone, so
    // that the two can disagree.
    enum class Row { task, attachment, meeting, duty };
    struct Case
    {
        const char *kind;
        Row row;
        QDateTime deletedAt;  // the local row was last changed todayAt 08:00
        bool removed;
    };
    // A deletion at the same second as the last change removes the row, the reverse of the tie
    // rule for records: 08:00 against 08:00 is applied here, 07:59:59 is not. Kinds that do not
    // match the stored row, duty and unknown kinds remove nothing, however late the deletion.
    const std::vector<Case> cases = {
        {"task", Row::task, todayAt(9), true},
        {"task", Row::task, todayAt(8), true},
        {"task", Row::task, todayAt(7, 59, 59), false},
        {"attachment", Row::attachment, todayAt(8), true},
        {"attachment", Row::attachment, todayAt(7), false},
        {"meeting", Row::meeting, todayAt(8), true},
        {"meeting", Row::meeting, todayAt(7), false},
        {"seal", Row::meeting, todayAt(9), false},  // another module's record of the same id stays
        {"duty", Row::duty, todayAt(9), false},
        {"folder", Row::meeting, todayAt(9), false},
        {"", Row::meeting, todayAt(9), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " todayAt " + c.deletedAt.toString().toStdString());
        qint64 id = 0;
        switch (c.row) {
        case Row::task:
            id = addTask(todayAt(8));
            break;
        // The braces are needed because a case label may not jump past the initialisation of a
        // local variable.
        case Row::attachment: {
            AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("a"), QString());
            row.updatedAt = todayAt(8);
            id = addAttachment(row);
            break;
        }
        case Row::meeting:
            id = addModuleItem(WorkModule::meeting, todayAt(8));
            break;
        case Row::duty:
            id = addModuleItem(WorkModule::duty, todayAt(8));
            break;
        }
        // Looks the row up afresh in the table that was seeded, not in the one the tombstone
        // names, so a deletion aimed at the wrong row would show.
        const auto stillThere = [&] {
            switch (c.row) {
            case Row::task:
                return waitFor(db.run([id](SqlConnection &connection) {
                    return selectRow<TasksTable>(connection, QStringLiteral("WHERE id = ?"), {id}).has_value();
                }));
            case Row::attachment:
                return waitFor(dao.getAttachment(id)).has_value();
            default:
                return waitFor(dao.getModuleItem(id)).has_value();
            }
        };

        EXPECT_EQ(waitFor(dao.applyDeletedTombstone(QString::fromUtf8(c.kind), id, c.deletedAt)), c.removed);
        // The returned flag alone is not enough; the row itself must be gone exactly when true was
        // given.
        EXPECT_EQ(stillThere(), !c.removed);
    }
}

TEST_F(TaskDaoRecords, ATombstoneForAMissingRowRemovesNothing)
{
    for (const char *kind : {"task", "attachment", "meeting"}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(waitFor(dao.applyDeletedTombstone(QString::fromUtf8(kind), 4242, todayAt(9))));
    }
    // A deletion that found no row must not be noted as one made on this device either.
    EXPECT_TRUE(tombstones().empty());
}

TEST_F(TaskDaoRecords, ATaskTombstoneRemovesTheTaskWithItsLogsAttachmentsAndFiles)
{
    const qint64 task = addTask(todayAt(8));
    addLog(task);
    const QString file = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/t.jpg"));
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("t.jpg"), file);
    row.taskId = task;
    row.createdAt = todayAt(8);
    row.updatedAt = todayAt(8);
    // The attachment belongs to the task and has no tombstone of its own in the incoming data; it
    // must go because the task goes.
    const qint64 attachmentId = addAttachment(row);

    ASSERT_TRUE(waitFor(dao.applyDeletedTombstone(QStringLiteral("task"), task, todayAt(9))));

    // Counting whole tables works because this database holds nothing but the one task with its
    // log and attachment.
    EXPECT_EQ(rowCount(QStringLiteral("tasks")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("task_logs")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("attachments")), 0);
    EXPECT_FALSE(QFile::exists(file));
    // The log holds the task's own removal; what went with it is noted for the log too.
    EXPECT_EQ(tombstones(), (std::vector<Tombstone>{{"attachment", attachmentId}}));
}

TEST_F(TaskDaoRecords, AnAttachmentTombstoneKeepsTheFileAndNotesNoRemovalOfItsOwn)
{
    const QString file = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/k.pdf"));
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("k.pdf"), file);
    // Set explicitly so that the deletion at 09:00 is known to be later than the last change.
    row.updatedAt = todayAt(8);
    const qint64 id = addAttachment(row);

    ASSERT_TRUE(waitFor(dao.applyDeletedTombstone(QStringLiteral("attachment"), id, todayAt(9))));
    // The file stays, as it does after a local deletion. Only the tombstone differs: a local
    // deletion notes one, an applied one does not.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(tombstones().empty()) << "the removal the log holds is not sent again as this device's own";
}

TEST_F(TaskDaoRecords, ClearingTombstonesRemovesEveryRowOfEachPairOnly)
{
    // The pair (task, 1) is stored twice and both rows must go. Task 2 and attachment 1 each share
    // only half of that pair and must stay, so matching on kind or id alone would fail here.
    waitFor(db.run([](SqlConnection &c) {
        for (const auto &[kind, id] :
             std::vector<Tombstone>{{"task", 1}, {"task", 1}, {"task", 2}, {"attachment", 1}, {"meeting", 3}})
            insertRow(c, DeletedRecordsCompanion::insert(kind, id));
    }));

    waitFor(
        dao.clearDeletes({{QStringLiteral("task"), 1}, {QStringLiteral("meeting"), 3}, {QStringLiteral("seal"), 9}}));

    EXPECT_EQ(tombstones(), (std::vector<Tombstone>{{"attachment", 1}, {"task", 2}}));
}

// ---- Cabinet tags -------------------------------------------------------------------

TEST_F(TaskDaoRecords, CabinetTagsListOldestFirstAndAddingAnExistingNameKeepsIt)
{
    // The newer tag is inserted first, so listing in insertion order would give the wrong result.
    waitFor(db.run([this](SqlConnection &c) {
        insertRow(c, CabinetTagsCompanion{.name = QStringLiteral("新"), .createdAt = todayAt(9)});
        insertRow(c, CabinetTagsCompanion{.name = QStringLiteral("旧"), .createdAt = todayAt(1)});
    }));
    StreamRecorder<std::vector<CabinetTag>> tags(dao.watchCabinetTags());
    tags.waitForValues(1);

    // This name exists already, so the call must neither fail nor add a second row.
    waitFor(dao.addCabinetTag(QStringLiteral("新")));
    waitFor(dao.addCabinetTag(QStringLiteral("最新")));
    const auto &latest = waitForLatest(tags, [](const auto &rows) { return rows.size() == 3; });

    std::vector<QString> names;
    for (const CabinetTag &tag : latest)
        names.push_back(tag.name());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("旧"), QStringLiteral("新"), QStringLiteral("最新")}));
    // The tag added twice keeps its first creation time of 09:00. A replaced row would carry a new
    // time and could move in the list.
    EXPECT_EQ(latest[1].createdAt(), todayAt(9));
}

TEST_F(TaskDaoRecords, RemovingACabinetTagCountsRowsAndLeavesAttachmentTagsAlone)
{
    waitFor(dao.addCabinetTag(QStringLiteral("合同")));
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("a"), QString());
    // An attachment holds its tags as JSON text with the names in it, not as references to cabinet
    // tag rows.
    row.tags = QStringLiteral(R"(["合同"])");
    const qint64 id = addAttachment(row);

    // The result is the number of rows removed, so a second removal of the same name gives 0 and
    // no error.
    EXPECT_EQ(waitFor(dao.removeCabinetTag(QStringLiteral("合同"))), 1);
    EXPECT_EQ(waitFor(dao.removeCabinetTag(QStringLiteral("合同"))), 0);
    EXPECT_EQ(attachment(id).tags(), QStringLiteral(R"(["合同"])"));
}
