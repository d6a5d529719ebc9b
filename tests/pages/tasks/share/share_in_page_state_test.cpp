// The share-in page over a real container: the tile texts, the task picker's candidates, and
// attaching or removing a staged file.
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "pages/tasks/share/share_in_page_state.h"
#include "share_states_fixture.h"
#include "support/task_rows.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Exercises the share-in page state from plain text helpers up to whole flows. The first two tests
// call the formatting functions directly. The rest go through a fixture that writes a file and its
// record into the preferences, attaches a page to the container and then acts on the page. Files
// must be staged before the page is opened, because the record list is read when the controller is
// first used. Attaching ends asynchronously, so the tests wait for a toast and then check the
// tiles, the file on disk and the task's attachments together.
TEST(ShareInSizeText, MegabytesKilobytesAndBytes)
{
    const struct
    {
        // The cases sit on both sides of each boundary. One byte short of a megabyte still counts
        // in kilobytes and rounds up to 1024 KB, while 1536 bytes is 1.5 KB and rounds to 2, and
        // 1535 rounds down to 1.
        qint64 size;
        const char *text;
    } cases[] = {{1'048'575, "1024 KB"}, {1'048'576, "1.0 MB"}, {1536, "2 KB"}, {1535, "1 KB"},
                 {1024, "1 KB"},         {1023, "1023 B"},      {0, "0 B"},     {5'767'168, "5.5 MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(shareInSizeText(c.size), QString::fromLatin1(c.text)) << c.size;
}

TEST(ShareInTileText, SizeThenTheReceivingTimeWhenKnown)
{
    const qint64 at = localAt("2026-03-05 09:07").toMSecsSinceEpoch();
    // The path has no extension and the fourth field is empty, so the name is what marks this item
    // as an image, in upper case too.
    const ShareInTile known = shareInTileOf({QStringLiteral("a"), u8("现场.JPG"), QStringLiteral("/p"), {}, 1536, at});
    EXPECT_EQ(known.detail, u8("2 KB · 03-05 09:07 收到"));
    EXPECT_TRUE(known.image);
    // A receiving time of 0 means unknown: the separator goes along with the time, and only the
    // size is left.
    const ShareInTile unknown =
        shareInTileOf({QStringLiteral("b"), u8("通知.docx"), QStringLiteral("/p"), {}, 1023, 0});
    EXPECT_EQ(unknown.detail, u8("1023 B"));
    EXPECT_FALSE(unknown.image);
}

class ShareInPageTest : public ShareStatesTest
{
protected:
    // Stages a file as the share-in service would have, before the controller is first read.
    ShareInItem stage(const QString &id, const QString &name, const QByteArray &bytes, bool keepFile = true)
    {
        // QFile does not create missing folders, so the staging folder has to exist before the
        // file is opened.
        QDir().mkpath(shareInDir());
        const QString path = QDir(shareInDir()).filePath(id + QStringLiteral(".bin"));
        // Without the file the record still carries its path and size, which is how a lost copy
        // looks to the page.
        if (keepFile) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        ShareInItem item{id, name, path, {}, bytes.size(), 0};
        // The preference holds one JSON list, so each call writes out the items staged so far; a
        // second call keeps the first item.
        staged.append(item);
        prefs.setString(kShareInItemsKey, ShareInItem::listToJson(staged));
        return item;
    }

    // The wait's result is dropped, so a timeout here fails nothing by itself; the assertions that
    // follow in each test have to notice it.
    void open(ShareInPageState &page)
    {
        page.attach(*container);
        (void)spinUntil([&] { return container->tasks().tasksProvider().hasValue(); });
    }

    QList<ShareInItem> staged;
};

TEST_F(ShareInPageTest, AttachingTakesTheFileIntoTheTaskAndTheTileGoes)
{
    const qint64 task = addTask(u8("接待方案"), kNow.addDays(1));
    const ShareInItem item = stage(QStringLiteral("s1"), u8("议程.pdf"), QByteArray("%PDF-1.4 agenda"));
    ShareInPageState page;
    QSignalSpy toasts(&page, &ShareInPageState::toastRequested);
    open(page);
    ASSERT_EQ(page.count(), 1);
    ASSERT_TRUE(spinUntil([&] { return page.candidateCount() == 1; }));

    page.attachTo(item.id, double(task));
    // The toast serves as the sign of completion. The checks below do not wait again, so the tile
    // and the staged copy must be gone by the time it is emitted.
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("已挂到「接待方案」")});
    EXPECT_EQ(page.count(), 0);
    EXPECT_FALSE(QFile::exists(item.path));
    const std::vector<Attachment> files = waitFor(db.taskDao().getTaskAttachments(task));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().name(), u8("议程.pdf"));
}

// A task picked twice in a row (a double click) gets the staged file once.
TEST_F(ShareInPageTest, AFileAttachedTwiceInARowIsAttachedOnce)
{
    const qint64 task = addTask(u8("接待方案"), kNow.addDays(1));
    const ShareInItem item = stage(QStringLiteral("s1"), u8("议程.pdf"), QByteArray("%PDF-1.4 agenda"));
    ShareInPageState page;
    QSignalSpy toasts(&page, &ShareInPageState::toastRequested);
    open(page);
    ASSERT_TRUE(spinUntil([&] { return page.candidateCount() == 1; }));

    page.attachTo(item.id, double(task));
    // No events are processed between the two calls, so the second one arrives before the page can
    // have handled a queued result of the first.
    page.attachTo(item.id, double(task));
    // At least one toast is enough to go on; the exact list is compared after the workers have
    // settled, when a second one would show.
    ASSERT_TRUE(spinUntil([&] { return page.count() == 0 && toasts.count() >= 1; }));
    settleWorkers();  // a second attachment, were one on its way, would now be written
    EXPECT_EQ(waitFor(db.taskDao().getTaskAttachments(task)).size(), 1u);
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("已挂到「接待方案」")});
}

TEST_F(ShareInPageTest, ARefusedTypeKeepsTheTileAndAMissingCopyDropsIt)
{
    const qint64 task = addTask(u8("接待方案"), kNow.addDays(1));
    const ShareInItem refused = stage(QStringLiteral("s1"), u8("安装.exe"), QByteArray("MZ"));
    // Recorded but never written to disk, so attaching it finds no file.
    const ShareInItem lost = stage(QStringLiteral("s2"), u8("照片.jpg"), QByteArray("jpeg"), false);
    ShareInPageState page;
    QSignalSpy toasts(&page, &ShareInPageState::toastRequested);
    open(page);
    ASSERT_EQ(page.count(), 2);

    page.attachTo(refused.id, double(task));
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(page.count(), 2);
    // Delivers whatever the first attempt still has queued, so that the retry starts from a quiet
    // page.
    drainEvents();
    page.attachTo(refused.id, double(task));  // a refusal leaves the file free to try again
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    page.attachTo(lost.id, double(task));
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 3; }));
    EXPECT_EQ(messagesOf(toasts),
              QStringList({u8("挂载失败（类型受限或超 20MB 上限）"), u8("挂载失败（类型受限或超 20MB 上限）"),
                           u8("暂存文件已丢失，已移除记录")}));
    // Only the lost item's tile went; the refused one is still there after two failures.
    EXPECT_EQ(page.count(), 1);
    EXPECT_TRUE(waitFor(db.taskDao().getTaskAttachments(task)).empty());
}

TEST_F(ShareInPageTest, RemovingDeletesTheCopy)
{
    const ShareInItem item = stage(QStringLiteral("s1"), u8("表格.xlsx"), QByteArray("xlsx"));
    ShareInPageState page;
    QSignalSpy toasts(&page, &ShareInPageState::toastRequested);
    open(page);
    page.remove(item.id);
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("已移除「表格.xlsx」")});
    EXPECT_EQ(page.count(), 0);
    EXPECT_FALSE(QFile::exists(item.path));
}

TEST_F(ShareInPageTest, ThePickerOffersTheFiftyNewestLiveTasksAndSearchesByName)
{
    // Each task is assigned an hour before the previous one, so the number in the name is also its
    // rank: Report 0 is the newest and Report 79 is 79 hours older.
    for (int i = 0; i < 80; ++i) {
        TasksCompanion task =
            TasksCompanion::insert(QStringLiteral("Report %1").arg(i), TaskSource::other, kNow.addSecs(-3600 * i), kNow,
                                   i == 3 ? TaskStatus::done : TaskStatus::progress, TaskPriority::mid);
        addFullTask(task);
    }
    const qint64 binned = addTask(QStringLiteral("Report binned"), kNow);
    deleteAt(binned, kNow);
    ShareInPageState page;
    open(page);
    // 80 live tasks exist, so 50 is the cap on the list and not the number of matches.
    ASSERT_TRUE(spinUntil([&] { return page.candidateCount() == 50; }));
    const QList<ShareInCandidate> &rows = page.candidates()->candidates();
    EXPECT_EQ(rows.front().name, QStringLiteral("Report 0"));  // newest assignment first
    EXPECT_EQ(rows.back().name, QStringLiteral("Report 49"));
    EXPECT_EQ(rows.at(3).name, QStringLiteral("Report 3"));  // done tasks are offered

    // The query is trimmed and matched without regard to case. Reports 70 to 79 rank below the
    // first 50, so finding them shows that the search covers the live tasks before the cap is
    // applied, not just the rows on offer.
    page.setQuery(QStringLiteral("  report 7"));
    QStringList names;
    for (const ShareInCandidate &row : page.candidates()->candidates())
        names << row.name;
    EXPECT_EQ(names, QStringList({"Report 7", "Report 70", "Report 71", "Report 72", "Report 73", "Report 74",
                                  "Report 75", "Report 76", "Report 77", "Report 78", "Report 79"}));
    // A query of blanks counts as no query and brings back the capped list.
    page.setQuery(QStringLiteral("   "));
    EXPECT_EQ(page.candidateCount(), 50);
    // A task in the recycle bin stays out even when its name is searched for.
    page.setQuery(QStringLiteral("binned"));
    EXPECT_EQ(page.candidateCount(), 0);
}

}  // namespace
