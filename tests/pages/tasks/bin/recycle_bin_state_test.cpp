// The recycle bin over a real database: days left and their colour, the purge on opening,
// restore and removal for good with its tombstone, and the read-only preview.
#include "pages/tasks/bin/recycle_bin_preview_state.h"
#include "pages/tasks/bin/recycle_bin_state.h"
#include "pages/tasks/share/share_states_fixture.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

class RecycleBinStateTest : public ShareStatesTest
{
protected:
    const std::vector<Task> &bin()
    {
        auto &provider = container->tasks().recycleBinProvider();
        (void)spinUntil([&] { return provider.hasValue(); });
        return provider.valueOrEmpty();
    }
};

TEST(RecycleDaysLeft, CountsCalendarDaysFromTheDeletionDay)
{
    const QDateTime now = localAt("2024-05-15 10:00");
    const struct
    {
        const char *deletedAt;
        int left;
    } cases[] = {
        {"2024-05-15 00:01", 30},  // today
        {"2024-05-14 23:50", 29},  // late yesterday: a calendar day, not 24 hours
        {"2024-04-18 12:00", 3},   // 27 days ago
        {"2024-04-19 12:00", 4},   // 26 days ago
        {"2024-04-15 23:00", 0},   // 30 calendar days, less than 30 x 24 hours
        {"2024-03-01 09:00", 0},   // long gone
        {"2024-05-17 09:00", 32},  // dated after today
    };
    for (const auto &c : cases) {
        const Task task = taskRow({.deletedAt = localAt(c.deletedAt)});
        EXPECT_EQ(recycleDaysLeft(task, now), c.left) << c.deletedAt;
    }
    EXPECT_EQ(recycleDaysLeft(taskRow({}), now), 0);
}

TEST(RecycleBinRowText, JoinsRegistrationCategoryDeletionAndDaysLeft)
{
    const QDateTime now = localAt("2024-05-15 10:00");
    const struct
    {
        const char *category;
        const char *deletedAt;
        const char *detail;
        bool urgent;
    } cases[] = {
        {"会议", "2024-05-14 23:50", "登记 05-02 · 会议 · 删除 05-14 · 剩 29 天", false},
        {"任务", "2024-04-18 12:00", "登记 05-02 · 删除 04-18 · 剩 3 天", true},
        {"   ", "2024-04-19 12:00", "登记 05-02 · 删除 04-19 · 剩 4 天", false},
        {"", "2024-04-15 23:00", "登记 05-02 · 删除 04-15 · 今日到期", true},
    };
    for (const auto &c : cases) {
        const Task task = taskRow({.name = u8("报表"),
                                   .category = u8(c.category),
                                   .deletedAt = localAt(c.deletedAt),
                                   .createdAt = localAt("2024-05-02 08:00")});
        const RecycleBinRow row = recycleBinRowOf(task, now);
        EXPECT_EQ(row.detail, u8(c.detail)) << c.deletedAt;
        EXPECT_EQ(row.urgent, c.urgent) << c.deletedAt;
    }
}

TEST_F(RecycleBinStateTest, OpeningPurgesWhatWasDeletedMoreThanThirtyTimesTwentyFourHoursAgo)
{
    const qint64 fresh = addTask(u8("新删的"), kNow);
    const qint64 edge = addTask(u8("差一点"), kNow);
    const qint64 old = addTask(u8("过期的"), kNow);
    deleteAt(fresh, kNow.addDays(-2));
    deleteAt(edge, kNow.addSecs(-30 * 86400 + 60));  // one minute short of the limit
    deleteAt(old, kNow.addSecs(-30 * 86400 - 60));   // one minute past it
    ASSERT_EQ(bin().size(), 3u);

    RecycleBinState state;
    state.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return state.count() == 2; }));
    const QList<RecycleBinRow> &rows = state.rows()->rows();
    EXPECT_EQ(rows.at(0).id, fresh);  // newest deletion first
    EXPECT_EQ(rows.at(1).id, edge);
    EXPECT_EQ(rows.at(1).detail.right(4), u8("今日到期"));
    EXPECT_EQ(state.sectionTrailing(), u8("2 条 · 最新删除在前"));

    // The purged task left with its tombstone.
    EXPECT_FALSE(waitFor(db.taskDao().getById(old)));
    const std::vector<DeletedRecord> tombstones = waitFor(db.taskDao().pendingDeletes());
    ASSERT_EQ(tombstones.size(), 1u);
    EXPECT_EQ(tombstones.front().kind(), QStringLiteral("task"));
    EXPECT_EQ(tombstones.front().remoteId(), old);
}

TEST_F(RecycleBinStateTest, RestoreBringsTheTaskBackAndSaysSo)
{
    const qint64 id = addTask(u8("季度总结"), kNow.addDays(3));
    deleteAt(id, kNow.addDays(-1));
    RecycleBinState state;
    QSignalSpy toasts(&state, &RecycleBinState::toastRequested);
    state.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return state.count() == 1; }));

    state.restore(id);
    ASSERT_TRUE(spinUntil([&] { return state.count() == 0; }));
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.at(0).at(0).toString(), u8("已恢复「季度总结」"));
    EXPECT_FALSE(waitFor(db.taskDao().getById(id))->deletedAt());
    EXPECT_EQ(state.sectionTrailing(), u8("空"));
    EXPECT_TRUE(waitFor(db.taskDao().pendingDeletes()).empty());
}

TEST_F(RecycleBinStateTest, RemovingForGoodDeletesTheTaskWithItsAttachmentsAndWritesTombstones)
{
    const qint64 id = addTask(u8("旧通知"), kNow);
    AttachmentsCompanion file;
    file.taskId = id;
    file.name = QStringLiteral("a.pdf");
    file.path = home.filePath(QStringLiteral("a.pdf"));
    const qint64 attachment = waitFor(db.taskDao().insertAttachment(file));
    deleteAt(id, kNow.addDays(-3));
    RecycleBinState state;
    QSignalSpy toasts(&state, &RecycleBinState::toastRequested);
    state.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return state.count() == 1; }));
    EXPECT_EQ(state.purgeQuestion(id), u8("「旧通知」将被彻底删除，不可恢复。确定继续？"));

    state.removeForGood(id);
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.at(0).at(0).toString(), u8("已彻底删除"));
    EXPECT_TRUE(spinUntil([&] { return state.count() == 0; }));
    EXPECT_FALSE(waitFor(db.taskDao().getById(id)));
    QList<std::pair<QString, qint64>> kinds;
    for (const DeletedRecord &record : waitFor(db.taskDao().pendingDeletes()))
        kinds.append({record.kind(), record.remoteId()});
    EXPECT_TRUE(kinds.contains(std::pair(QStringLiteral("task"), id)));
    EXPECT_TRUE(kinds.contains(std::pair(QStringLiteral("attachment"), attachment)));
}

TEST_F(RecycleBinStateTest, PreviewShowsTheCardsAndTurnsIntoTheGoneTextAfterRemoval)
{
    TasksCompanion task = TasksCompanion::insert(u8("专项检查"), TaskSource::other, kNow, kNow.addDays(-2),
                                                 TaskStatus::overdue, TaskPriority::mid);
    task.createdAt = kNow.addDays(-10);
    task.department = u8("  办公室 ");
    task.partners = QStringLiteral(R"([{"name":"财务科","contact":"王","received":true},"人事科"])");
    const qint64 id = addFullTask(task);
    deleteAt(id, kNow);

    RecycleBinPreviewState preview;
    preview.setTaskId(double(id));
    preview.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return preview.exists(); }));
    EXPECT_EQ(preview.title(), u8("专项检查"));
    EXPECT_EQ(preview.department(), u8("办公室"));
    EXPECT_EQ(preview.timeHead() + preview.timeTail(), u8("登记 05-05 · 截止 05-13 · 逾 2 天"));
    EXPECT_EQ(preview.timeTone(), QStringLiteral("danger"));
    EXPECT_EQ(preview.checklistSpan(), QStringLiteral("0/0"));
    EXPECT_TRUE(preview.checklist().isEmpty());
    EXPECT_EQ(preview.remarkText(), u8("（无备注）"));
    EXPECT_EQ(preview.summaryText(), u8("（未记录）"));
    EXPECT_EQ(preview.partnerSpan(), u8("相关单位 2"));
    ASSERT_EQ(preview.partners().size(), 2);
    EXPECT_EQ(preview.partners().at(0).toMap().value(QStringLiteral("text")).toString(), u8("财务科 · 王 · 已收到"));
    EXPECT_EQ(preview.partners().at(1).toMap().value(QStringLiteral("text")).toString(), u8("人事科 · 待反馈"));

    waitFor(db.taskDao().deleteTask(id));
    EXPECT_TRUE(spinUntil([&] { return !preview.exists(); }));
}

}  // namespace
