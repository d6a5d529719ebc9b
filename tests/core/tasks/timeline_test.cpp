/*
 * Checks how tasks become rows in the timeline and the to-do list: which bucket a task falls in,
 * how groups and rows are ordered, what chips, checklist texts and marks a row shows, and how
 * statuses are counted and filtered. The builders are handed the current moment as an argument, so
 * the results do not hang on the clock. Rows hold shared data that separates on edit, and tests
 * check that sharing as well as the values. The cache and the patch functions are held to one
 * rule: their lists must equal a fresh build over the same tasks.
 */
#include "core/tasks/timeline.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Friday 6 March 2026, mid-morning.
const QDateTime kTimelineNow = localAt("2026-03-06 10:00");

QList<qint64> idsOf(const QList<TaskLineItem> &items)
{
    QList<qint64> ids;
    for (const TaskLineItem &item : items)
        ids << item.id();
    return ids;
}

QStringList chipTexts(const TaskLineItem &item)
{
    QStringList texts;
    for (const SubPart &part : item.parts())
        texts << part.text;
    return texts;
}

// Runs one task through the full timeline build and hands back its row, so a row test also
// exercises bucketing. Both id sets are passed on as given, and by default no row is marked.
TaskLineItem onlyRow(const Task &task, const QSet<qint64> &withAttachments = {},
                     const std::optional<QSet<qint64>> &demo = std::nullopt)
{
    const QList<TimelineGroupData> groups = buildTimelineGroups({task}, kTimelineNow, withAttachments, demo);
    if (groups.size() != 1 || groups[0].items.size() != 1) {
        // ASSERT macros return void and so cannot be used in a function with a result; the failure
        // is recorded here and the test goes on with a default row instead of indexing an empty
        // list.
        ADD_FAILURE() << "expected one group with one row";
        return {};
    }
    return groups[0].items[0];
}

}  // namespace

// A done or overdue status settles the bucket without looking at the deadline. For an open task
// the calendar day counts, not the moment: due at 08:00 with now at 10:00 on the same day is still
// today, while 23:59:59 on the day before is overdue.
TEST(TaskBucket, StatusDecidesFirstThenTheDeadlinesCalendarDay)
{
    struct Case
    {
        const char *what;
        TaskStatus status;
        const char *deadline;
        // Held per case so that midnight can be approached from both sides: at 23:59:59 on 6 March
        // a deadline one second ahead already belongs to later, and at 00:00 the second just gone
        // is overdue.
        const char *now;
        TimelineBucket expected;
    };
    const Case cases[] = {
        {"done with a long-past deadline", TaskStatus::done, "2026-02-01 09:00", "2026-03-06 10:00",
         TimelineBucket::done},
        {"marked overdue, due tomorrow", TaskStatus::overdue, "2026-03-07 09:00", "2026-03-06 10:00",
         TimelineBucket::overdue},
        {"marked overdue, due today", TaskStatus::overdue, "2026-03-06 18:00", "2026-03-06 10:00",
         TimelineBucket::overdue},
        {"open, due yesterday end of day", TaskStatus::progress, "2026-03-05 23:59:59", "2026-03-06 10:00",
         TimelineBucket::overdue},
        {"open, due passed earlier today", TaskStatus::progress, "2026-03-06 08:00", "2026-03-06 10:00",
         TimelineBucket::today},
        {"open, due at today's midnight", TaskStatus::progress, "2026-03-06 00:00", "2026-03-06 10:00",
         TimelineBucket::today},
        {"open, due at the end of today", TaskStatus::progress, "2026-03-06 23:59:59", "2026-03-06 10:00",
         TimelineBucket::today},
        {"open, due at tomorrow's midnight", TaskStatus::progress, "2026-03-07 00:00", "2026-03-06 23:59:59",
         TimelineBucket::later},
        {"just after midnight: yesterday's last second", TaskStatus::progress, "2026-03-05 23:59:59",
         "2026-03-06 00:00", TimelineBucket::overdue},
        {"just after midnight: today's first second", TaskStatus::progress, "2026-03-06 00:00", "2026-03-06 00:00",
         TimelineBucket::today},
    };
    for (const Case &c : cases) {
        const Task task = taskRow({.deadline = localAt(c.deadline), .status = c.status});
        EXPECT_EQ(taskBucketOf(task, localAt(c.now)), c.expected) << c.what;
    }
}

// Neither ids nor deadlines sort the rows: in today's group task 3, due 18:00, stays ahead of task
// 6, due 09:00, because it comes first in the input. Task 2 was due before task 4, yet its done
// status puts it in the last group.
TEST(TimelineGroups, EmitsNonEmptyBucketsInFixedOrderKeepingInputOrderWithin)
{
    const std::vector<Task> tasks = {
        taskRow({.id = 1, .deadline = localAt("2026-03-09 09:00")}),
        taskRow({.id = 2, .deadline = localAt("2026-03-01 09:00"), .status = TaskStatus::done}),
        taskRow({.id = 3, .deadline = localAt("2026-03-06 18:00")}),
        taskRow({.id = 4, .deadline = localAt("2026-03-04 09:00")}),
        taskRow({.id = 5, .deadline = localAt("2026-03-08 09:00")}),
        taskRow({.id = 6, .deadline = localAt("2026-03-06 09:00")}),
    };
    const QList<TimelineGroupData> groups = buildTimelineGroups(tasks, kTimelineNow, {}, std::nullopt);
    ASSERT_EQ(groups.size(), 4);
    const std::tuple<TimelineBucket, const char *, QList<qint64>> expected[] = {
        {TimelineBucket::overdue, "已超期", {4}},
        {TimelineBucket::today, "今天 · 03-06 周五", {3, 6}},
        {TimelineBucket::later, "明天及后续", {1, 5}},
        {TimelineBucket::done, "已办结", {2}},
    };
    for (int i = 0; i < 4; ++i) {
        const auto &[bucket, title, ids] = expected[i];
        EXPECT_EQ(groups[i].bucket, bucket);
        EXPECT_EQ(groups[i].title, u8(title));
        EXPECT_EQ(idsOf(groups[i].items), ids);
        for (const TaskLineItem &item : groups[i].items)
            EXPECT_EQ(item.bucket(), bucket);
    }

    const QList<TimelineGroupData> doneOnly = buildTimelineGroups({tasks[1]}, kTimelineNow, {}, std::nullopt);
    ASSERT_EQ(doneOnly.size(), 1);
    EXPECT_EQ(doneOnly[0].bucket, TimelineBucket::done);
    EXPECT_TRUE(buildTimelineGroups({}, kTimelineNow, {}, std::nullopt).isEmpty());
}

TEST(TimelineRows, CarryTheTasksFactsChipsChecklistAndFlags)
{
    const Task task =
        taskRow({.id = 7,
                 .name = u8("报送材料"),
                 .category = u8(" 公文 "),
                 .deadline = localAt("2026-03-09 17:30"),
                 .checklist = u8(R"([{"id":"c1","text":"起草","done":true},{"id":"c2","text":"盖章","done":false}])"),
                 .remark = u8("急"),
                 .department = u8(" 办公室 "),
                 .createdAt = localAt("2026-03-01 08:00")});
    const TaskLineItem item = onlyRow(task, {7, 9}, QSet<qint64>{7});
    EXPECT_EQ(item.id(), 7);
    EXPECT_EQ(item.title(), u8("报送材料"));
    EXPECT_EQ(item.when(), u8("剩 3 天"));
    EXPECT_EQ(item.bucket(), TimelineBucket::later);
    EXPECT_EQ(item.time(), localAt("2026-03-09 17:30"));
    EXPECT_EQ(item.status(), TaskStatus::progress);
    // The chips run registration day, department, remark, category, and each one after the first
    // carries its own leading separator. Department and category arrive with blanks around them
    // and come out trimmed; the category is the one with a colour.
    const QList<SubPart> parts = {
        {u8("登记 03-01"), false, std::nullopt},
        {u8(" · 办公室"), false, std::nullopt},
        {u8(" · 急"), false, std::nullopt},
        {u8(" · 公文"), false, QColor::fromRgba(0xFF5856D6)},
    };
    EXPECT_EQ(item.parts(), parts);
    EXPECT_EQ(item.checklistSummary(), u8("子任务 1/2"));
    EXPECT_EQ(item.checklistText(), u8("起草 盖章"));
    EXPECT_FALSE(item.checklistAllDone());
    EXPECT_TRUE(item.hasAttachments());
    EXPECT_TRUE(item.isDemo());

    const TaskLineItem plain = onlyRow(taskRow({.id = 8}), {7}, std::nullopt);
    EXPECT_FALSE(plain.hasAttachments());
    EXPECT_FALSE(plain.isDemo());
}

TEST(TimelineRows, ChipsFollowTrimmingAndTheDefaultCategoryRule)
{
    struct Case
    {
        const char *what;
        TasksCompanion fields;
        QStringList chips;
    };
    // The remark is treated unlike department and category: it is neither trimmed nor dropped when
    // blank, so two blanks after the separator make a chip of their own. The default category 任务
    // is recognised after trimming, and a blank one is left out just the same.
    const Case cases[] = {
        {"default category gives no chip", {.category = u8("任务")}, {u8("登记 01-01")}},
        {"default category with blanks gives none either", {.category = u8(" 任务 ")}, {u8("登记 01-01")}},
        {"blank category gives no chip", {.category = u8("  ")}, {u8("登记 01-01")}},
        {"blank remark still gives a chip", {.remark = u8("  ")}, {u8("登记 01-01"), u8(" ·   ")}},
        {"blank department gives no chip", {.department = u8("  ")}, {u8("登记 01-01")}},
        {"missing department gives no chip", {.department = ColumnValue<QString>::null()}, {u8("登记 01-01")}},
        {"unknown category is shown trimmed", {.category = u8(" 培训 ")}, {u8("登记 01-01"), u8(" · 培训")}},
    };
    for (const Case &c : cases) {
        const TaskLineItem item = onlyRow(
            taskRow(CompanionFields::copyWith(TasksCompanion{.createdAt = localAt("2026-01-01 09:00")}, c.fields)));
        EXPECT_EQ(chipTexts(item), c.chips) << c.what;
    }
    // Trimming must come before the colour lookup, or the padded name would not find its colour.
    const TaskLineItem meeting = onlyRow(taskRow({.category = u8(" 会议 ")}));
    ASSERT_EQ(meeting.parts().size(), 2);
    EXPECT_EQ(meeting.parts()[1].color, QColor::fromRgba(0xFF0A84FF));
    EXPECT_EQ(meeting.parts()[0].color, std::nullopt);
}

namespace {

// A meeting of the department registered on 2026-03-01 and due on 2026-03-09.
Task meetingTask(qint64 id, const QString &department, const QString &remark)
{
    return taskRow({.id = id,
                    .category = u8("会议"),
                    .deadline = localAt("2026-03-09 17:30"),
                    .remark = remark,
                    .department = department,
                    .createdAt = localAt("2026-03-01 08:00")});
}

}  // namespace

TEST(TimelineRows, RowsWithTheSameTextsHoldOneStringOfEachAndARemarkOfTheirOwn)
{
    // Many tasks of one department and category registered on one day, due the same day, each
    // with its own remark: the rows share those texts, and each keeps its own remark.
    std::vector<Task> tasks;
    for (qint64 id = 1; id <= 40; ++id)
        tasks.push_back(meetingTask(id, u8("办公室"), u8("备注 %1").arg(id)));
    const QList<TimelineGroupData> groups = buildTimelineGroups(tasks, kTimelineNow, {}, std::nullopt);
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].items.size(), 40);
    // Strings are told apart by the address of their characters, not by value: equal texts in
    // separate buffers would count twice. The groups keep the rows alive throughout, so no buffer
    // can be freed and its address reused by another.
    QSet<const QChar *> whens;
    // One set per chip position: registration day, department, remark, category.
    std::array<QSet<const QChar *>, 4> parts;
    for (const TaskLineItem &row : groups[0].items) {
        EXPECT_EQ(chipTexts(row),
                  (QStringList{u8("登记 03-01"), u8(" · 办公室"), u8(" · 备注 %1").arg(row.id()), u8(" · 会议")}));
        whens.insert(row.when().constData());
        for (size_t at = 0; at < parts.size(); ++at)
            parts[at].insert(row.parts()[qsizetype(at)].text.constData());
    }
    EXPECT_EQ(whens.size(), 1);
    EXPECT_EQ(parts[0].size(), 1);
    EXPECT_EQ(parts[1].size(), 1);
    EXPECT_EQ(parts[2].size(), 40);
    EXPECT_EQ(parts[3].size(), 1);
}

TEST(TimelineRows, RowsWithTheSameMetaLineAndNoRemarkHoldOneListOfParts)
{
    // Two departments' tasks registered on one day, and one of them with a remark: the rows
    // alike share one meta list, the row with a remark keeps its own.
    std::vector<Task> tasks;
    // Ids 1 to 3 belong to one department and 4 to 6 to the other, with the remark on 6 alone. The
    // row index is one less than the id, so rows 3 and 4 are alike and row 5 differs.
    for (qint64 id = 1; id <= 6; ++id)
        tasks.push_back(meetingTask(id, id <= 3 ? u8("办公室") : u8("财务科"), id == 6 ? u8("备注") : QString()));
    const QList<TimelineGroupData> groups = buildTimelineGroups(tasks, kTimelineNow, {}, std::nullopt);
    ASSERT_EQ(groups.size(), 1);
    const QList<TaskLineItem> &rows = groups[0].items;
    ASSERT_EQ(rows.size(), 6);
    // An empty remark adds no chip, unlike one made of blanks, so these rows have three parts; in
    // row 5 the remark slips in before the category and makes four.
    EXPECT_EQ(chipTexts(rows[0]), (QStringList{u8("登记 03-01"), u8(" · 办公室"), u8(" · 会议")}));
    EXPECT_EQ(chipTexts(rows[3]), (QStringList{u8("登记 03-01"), u8(" · 财务科"), u8(" · 会议")}));
    EXPECT_EQ(chipTexts(rows[5]), (QStringList{u8("登记 03-01"), u8(" · 财务科"), u8(" · 备注"), u8(" · 会议")}));
    EXPECT_TRUE(rows[0].parts().isSharedWith(rows[1].parts()));
    EXPECT_TRUE(rows[0].parts().isSharedWith(rows[2].parts()));
    EXPECT_TRUE(rows[3].parts().isSharedWith(rows[4].parts()));
    EXPECT_FALSE(rows[0].parts().isSharedWith(rows[3].parts()));
    EXPECT_FALSE(rows[4].parts().isSharedWith(rows[5].parts()));

    // A row's list changed afterwards (a record's summary added to it) is its own copy.
    TaskLineItem changed = rows[1];
    changed.edit().parts.append(SubPart{.text = u8(" · 小结"), .emphasis = true, .color = std::nullopt});
    EXPECT_EQ(rows[0].parts().size(), 3);
    EXPECT_EQ(rows[1].parts().size(), 3);
    EXPECT_EQ(changed.parts().size(), 4);
}

// Without items, whether the list is empty, null or unreadable, the row has no summary at all
// instead of a 0/0, and it does not count as all done although no item is open.
TEST(TimelineRows, ChecklistSummaryAppearsOnlyWithItems)
{
    struct Case
    {
        const char *what;
        ColumnValue<QString> checklist;
        std::optional<QString> summary;
        std::optional<QString> text;
        bool allDone;
    };
    const Case cases[] = {
        {"all done", u8(R"([{"id":"a","text":"一","done":true},{"id":"b","text":"二","done":true}])"), u8("子任务 2/2"),
         u8("一 二"), true},
        {"empty list", u8("[]"), std::nullopt, std::nullopt, false},
        {"no checklist", ColumnValue<QString>::null(), std::nullopt, std::nullopt, false},
        {"unreadable", u8("{oops"), std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        const TaskLineItem item = onlyRow(taskRow({.checklist = c.checklist}));
        EXPECT_EQ(item.checklistSummary(), c.summary) << c.what;
        EXPECT_EQ(item.checklistText(), c.text) << c.what;
        EXPECT_EQ(item.checklistAllDone(), c.allDone) << c.what;
    }
}

// The completion time is used when the status is done and the time is known; otherwise the
// deadline stands in. The done task without one therefore reports 2 March 18:00.
TEST(TimelineRows, RowTimeIsTheCompletionOfADoneTaskWhenKnown)
{
    const QDateTime deadline = localAt("2026-03-02 18:00");
    const QDateTime completed = localAt("2026-03-03 11:15");
    EXPECT_EQ(onlyRow(taskRow({.deadline = deadline, .status = TaskStatus::done, .completedAt = completed})).time(),
              completed);
    EXPECT_EQ(onlyRow(taskRow({.deadline = deadline, .status = TaskStatus::done})).time(), deadline);
    // A completion time left on a reopened task is not its row time.
    EXPECT_EQ(onlyRow(taskRow({.deadline = deadline, .status = TaskStatus::progress, .completedAt = completed})).time(),
              deadline);
}

// Registration orders this list, not the deadline or the status. Tasks 1 and 3 were both
// registered at 09:58, so the larger id 3 goes first; task 4 is done, yet stays in the list and is
// last because it is the oldest.
TEST(TodoItems, NewestRegistrationFirstWithLargerIdBetweenEqualTimes)
{
    const std::vector<Task> tasks = {
        taskRow({.id = 1, .deadline = localAt("2026-03-01 09:00"), .createdAt = localAt("2026-03-06 09:58")}),
        taskRow({.id = 2, .deadline = localAt("2026-03-20 09:00"), .createdAt = localAt("2026-03-05 10:00")}),
        taskRow({.id = 3, .deadline = localAt("2026-03-06 12:00"), .createdAt = localAt("2026-03-06 09:58")}),
        taskRow({.id = 4, .status = TaskStatus::done, .createdAt = localAt("2026-02-01 10:00")}),
    };
    const QList<TaskLineItem> items = buildTodoItems(tasks, kTimelineNow, {}, std::nullopt);
    EXPECT_EQ(idsOf(items), (QList<qint64>{3, 1, 2, 4}));
    ASSERT_EQ(items.size(), 4);
    // Here the time text tells how long ago the task was registered, where the timeline row tested
    // above tells the time left: 09:58 to 10:00 gives two minutes, the day before reads 昨天, and 1
    // February is shown as a date.
    EXPECT_EQ(items[0].when(), u8("2 分钟前"));
    EXPECT_EQ(items[0].bucket(), TimelineBucket::today);
    EXPECT_EQ(items[1].bucket(), TimelineBucket::overdue);
    EXPECT_EQ(items[2].when(), u8("昨天"));
    EXPECT_EQ(items[2].bucket(), TimelineBucket::later);
    EXPECT_EQ(items[3].when(), u8("02-01"));
    EXPECT_EQ(items[3].bucket(), TimelineBucket::done);
    EXPECT_TRUE(buildTodoItems({}, kTimelineNow, {}, std::nullopt).isEmpty());
}

// 15 March 2026 is a Sunday, so the current week began on Monday 9 March at 00:00. The completion
// at exactly that moment counts and the one a second earlier does not. The completion on 20 March
// counts too, as there is no upper limit, and a done task without a completion time is left out.
TEST(TaskStatsCounts, CountByStatusTodayAndTheCurrentWeekFromMondayMidnight)
{
    const QDateTime sunday = localAt("2026-03-15 20:00");
    const std::vector<Task> tasks = {
        taskRow({.deadline = localAt("2026-03-15 23:59:59"), .status = TaskStatus::progress}),
        taskRow({.deadline = localAt("2026-03-16 09:00"), .status = TaskStatus::progress}),
        taskRow({.deadline = localAt("2026-03-15 08:00"), .status = TaskStatus::overdue}),
        taskRow({.deadline = localAt("2026-03-10 08:00"), .status = TaskStatus::overdue}),
        taskRow({.status = TaskStatus::done, .completedAt = localAt("2026-03-09 00:00")}),
        taskRow({.status = TaskStatus::done, .completedAt = localAt("2026-03-08 23:59:59")}),
        taskRow({.status = TaskStatus::done, .completedAt = localAt("2026-03-20 10:00")}),
        taskRow({.status = TaskStatus::done}),
    };
    // Due today takes in the overdue task of 08:00 along with the open one of 23:59:59, so one
    // task can add to two counts.
    EXPECT_EQ(computeStats(tasks, sunday),
              (TaskStats{.inProgress = 2, .dueToday = 2, .overdue = 2, .doneThisWeek = 2}));
    EXPECT_EQ(computeStats({}, sunday), TaskStats{});
}

TEST(TaskFilters, AllTakesEverythingAndEachOtherFilterItsStatus)
{
    const std::pair<TaskFilter, const char *> labels[] = {{TaskFilter::all, "全部"},
                                                          {TaskFilter::progress, "进行中"},
                                                          {TaskFilter::overdue, "已超期"},
                                                          {TaskFilter::done, "办结"}};
    for (const auto &[filter, label] : labels)
        EXPECT_EQ(labelOf(filter), u8(label));
    for (TaskStatus status : EnumValues<TaskStatus>::all) {
        EXPECT_TRUE(taskFilterAccepts(TaskFilter::all, status));
        // Filter and status are matched by name, so the three filters must keep the same names as
        // the statuses they accept; renaming one of them alone fails here.
        for (TaskFilter filter : {TaskFilter::progress, TaskFilter::overdue, TaskFilter::done})
            EXPECT_EQ(taskFilterAccepts(filter, status), nameOf(filter) == nameOf(status));
    }
    EXPECT_TRUE(taskFilterAccepts(TaskFilter::done, TaskStatus::done));
    EXPECT_FALSE(taskFilterAccepts(TaskFilter::done, TaskStatus::overdue));
}

namespace {

// A sequence of task lists that a run sees one after another: each step changes what a row
// shows (a rename, a completion, a checklist, a new and a removed task), the marks of a row
// or the time, and a build that reuses its cache must give what a fresh build gives.
TEST(TaskLineCacheTest, buildsWithTheCacheEqualFreshBuildsThroughEveryKindOfChange)
{
    // Task 4, due on 7 March, is in the later group at kTimelineNow and in today's group a day on.
    // The last step changes no task, so a cache that looked at the tasks alone would return stale
    // rows.
    const QDateTime later = kTimelineNow.addDays(1);
    std::vector<Task> tasks = {
        taskRow({.id = 1, .name = u8("起草简报"), .deadline = localAt("2026-03-09 09:00")}),
        taskRow({.id = 2, .name = u8("核对名单"), .deadline = localAt("2026-03-06 18:00")}),
        taskRow({.id = 3, .name = u8("报送意见"), .deadline = localAt("2026-03-04 09:00")}),
    };
    struct Step
    {
        const char *what;
        // The functions change the one task vector by reference, so the steps build on each other
        // and must run in this order.
        std::function<void()> change;
        QSet<qint64> withAttachments;
        QDateTime now;
    };
    const std::vector<Step> steps{
        {"first build", [] {}, {}, kTimelineNow},
        {"rename", [&] { tasks[0] = tasks[0].copyWith({.name = u8("起草第二期简报")}); }, {}, kTimelineNow},
        {"complete",
         [&] { tasks[1] = tasks[1].copyWith({.status = TaskStatus::done, .completedAt = kTimelineNow}); },
         {},
         kTimelineNow},
        {"checklist",
         [&] {
             tasks[2] = tasks[2].copyWith({.checklist = QStringLiteral(R"([{"id":"c1","text":"扫描","done":true}])")});
         },
         {},
         kTimelineNow},
        {"attachment mark", [] {}, {1}, kTimelineNow},
        {"new and removed",
         [&] {
             // Taking out the first element moves the others up one place, so a cached row must
             // not be found by position. The attachment set still names task 1, which is now gone.
             tasks.erase(tasks.begin());
             tasks.push_back(taskRow({.id = 4, .name = u8("更新值班表"), .deadline = localAt("2026-03-07 09:00")}));
         },
         {1},
         kTimelineNow},
        {"another day", [] {}, {1}, later},
    };
    // One cache per list: the same task has a different time text in each, the time left in one
    // and the time since registration in the other.
    TaskLineCache timelineCache;
    TaskLineCache todoCache;
    for (const Step &step : steps) {
        step.change();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(buildTimelineGroups(tasks, step.now, step.withAttachments, std::nullopt, &timelineCache),
                  buildTimelineGroups(tasks, step.now, step.withAttachments, std::nullopt));
        // Task 4 is marked as demo from the start but does not exist until the sixth step, so its
        // mark first shows on a row built late.
        EXPECT_EQ(buildTodoItems(tasks, step.now, step.withAttachments, QSet<qint64>{4}, &todoCache),
                  buildTodoItems(tasks, step.now, step.withAttachments, QSet<qint64>{4}));
    }
}

}  // namespace

namespace {

// A task of the patch tests: registered `registeredDaysAgo` days before now, due at `due`.
Task patchTask(qint64 id, const char *name, const char *due, int registeredDaysAgo,
               TaskStatus status = TaskStatus::progress)
{
    return taskRow({.id = id,
                    .name = u8(name),
                    .deadline = localAt(due),
                    .status = status,
                    .createdAt = kTimelineNow.addDays(-registeredDaysAgo)});
}

// The id must be present: callers dereference or erase the result at once, and the end iterator
// allows neither.
std::vector<Task>::iterator patchTaskAt(std::vector<Task> &tasks, qint64 id)
{
    return std::find_if(tasks.begin(), tasks.end(), [id](const Task &task) { return task.id() == id; });
}

// The rows' fields, copied out of the rows.
QList<TaskLineFields> patchFieldsOf(const QList<TimelineGroupData> &groups)
{
    // Rows share their data, so keeping rows would hide a write into that data, which would alter
    // both sides of a comparison. Field values taken beforehand do not change with it.
    QList<TaskLineFields> fields;
    for (const TimelineGroupData &group : groups) {
        for (const TaskLineItem &row : group.items)
            fields.append(row.fields());
    }
    return fields;
}

// Expects a row to be the old one exactly when its id is not in named. This covers new tasks too:
// they have no old row, so their ids must be named, and an id named without a change still calls
// for a new row.
void expectPatchRowsShared(const QList<TaskLineItem> &rows, const QList<TimelineGroupData> &before,
                           const QSet<qint64> &named)
{
    QHash<qint64, TaskLineItem> rowsBefore;
    for (const TimelineGroupData &group : before) {
        for (const TaskLineItem &row : group.items)
            rowsBefore.insert(row.id(), row);
    }
    for (const TaskLineItem &row : rows) {
        const auto found = rowsBefore.constFind(row.id());
        const bool shared = found != rowsBefore.cend() && row.isSharedWith(*found);
        EXPECT_EQ(shared, !named.contains(row.id())) << "row " << row.id();
    }
}

}  // namespace

// Writes of every kind, each patched into the timeline and the to-do list made before it with
// the ids of the tasks it changed (as the task list names them; sometimes more): each patch
// equals a build over the tasks after it. A patch handed rows that do not fit the tasks (a
// change it was not told about) gives nothing rather than a wrong list.
TEST(TaskLinePatchTest, patchedListsEqualAFreshBuildAfterEveryKindOfWriteAndRefuseListsThatDoNotFit)
{
    // Not in any order the patch could lean on: the builds keep the order they are given.
    std::vector<Task> tasks{
        patchTask(5, "today A", "2026-03-06 15:00", 3),
        patchTask(1, "overdue A", "2026-03-02 09:00", 9),
        patchTask(9, "later A", "2026-03-12 09:00", 1),
        patchTask(3, "done A", "2026-03-05 09:00", 12, TaskStatus::done),
        patchTask(7, "today B", "2026-03-06 18:00", 3),
        patchTask(2, "later B", "2026-03-20 09:00", 5),
        patchTask(8, "overdue B", "2026-03-01 09:00", 2, TaskStatus::overdue),
        patchTask(4, "later C", "2026-03-10 09:00", 7),
    };
    struct Step
    {
        const char *what;
        std::function<void()> write;
        // The ids handed to the patch.
        QSet<qint64> named;
        // The rows before fit the tasks after with those ids.
        bool fits = true;
    };
    // Replaces the task in its place in the vector, so the input order, which the timeline keeps
    // within a group, is not disturbed.
    const auto change = [&tasks](qint64 id, const TasksCompanion &fields) {
        *patchTaskAt(tasks, id) = patchTaskAt(tasks, id)->copyWith(fields);
    };
    const std::vector<Step> steps{
        {"nothing changed", [] {}, {}},
        {"a rename in place", [&] { change(7, {.name = u8("today B renamed")}); }, {7}},
        {"a completion moves a row from today to done",
         [&] { change(5, {.status = TaskStatus::done, .completedAt = kTimelineNow}); },
         {5}},
        {"a deadline moved from later to overdue", [&] { change(2, {.deadline = localAt("2026-03-03 09:00")}); }, {2}},
        {"a new task in the middle",
         [&] { tasks.insert(tasks.begin() + 3, patchTask(10, "new", "2026-03-06 12:00", 0)); },
         {10}},
        {"a task gone", [&] { tasks.erase(patchTaskAt(tasks, 1)); }, {1}},
        {"the last row of a group gone: the group goes",
         [&] {
             // By now the overdue group holds just 2, moved there by an earlier step, and 8, since
             // task 1 is gone. Removing 8 and giving 2 a deadline of 13 March leaves it empty.
             tasks.erase(patchTaskAt(tasks, 8));
             change(2, {.deadline = localAt("2026-03-13 09:00")});
         },
         {8, 2}},
        {"more ids named than changed", [&] { change(4, {.remark = u8("备注")}); }, {4, 9, 3, 10}},
        {"many changed at once",
         [&] {
             change(9, {.status = TaskStatus::done});
             change(7, {.deadline = localAt("2026-03-02 09:00")});
             // Its deadline of 5 March lies a day before now, so reopening task 3 puts it in the
             // overdue group, which an earlier step had emptied and this one brings back.
             change(3, {.status = TaskStatus::progress});
             tasks.push_back(patchTask(11, "new overdue", "2026-03-01 10:00", 30));
         },
         {9, 7, 3, 11}},
        {"a task gone that nobody named", [&] { tasks.erase(patchTaskAt(tasks, 4)); }, {}, false},
        {"a new task that nobody named",
         [&] { tasks.push_back(patchTask(12, "unnamed", "2026-03-08 09:00", 0)); },
         {9},
         false},
    };
    // The marks are the same at every step, but a row made anew must pick them up again: task 2 is
    // named in two steps and has to stay a demo row.
    const QSet<qint64> withAttachments{9};
    const std::optional<QSet<qint64>> demo(QSet<qint64>{2});
    QList<TimelineGroupData> groups = buildTimelineGroups(tasks, kTimelineNow, withAttachments, demo);
    // Goes with the to-do list made in the same call: the patch takes both together and fills a
    // new one for its result, which is why the two are replaced side by side at the end of a step.
    TodoRowTimes times;
    QList<TaskLineItem> todo = buildTodoItems(tasks, kTimelineNow, withAttachments, demo, nullptr, &times);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        TodoRowTimes builtTimes;
        const QList<TimelineGroupData> builtGroups = buildTimelineGroups(tasks, kTimelineNow, withAttachments, demo);
        const QList<TaskLineItem> builtTodo =
            buildTodoItems(tasks, kTimelineNow, withAttachments, demo, nullptr, &builtTimes);
        // What a reader holding the lists before sees, as values of their own.
        const QList<TaskLineFields> groupsSeenBefore = patchFieldsOf(groups);
        // The helper takes groups, so the to-do list is wrapped in one; the bucket and title given
        // here are not read by it.
        const QList<TaskLineFields> todoSeenBefore = patchFieldsOf({{TimelineBucket::later, todo, {}}});
        const std::optional<QList<TimelineGroupData>> patchedGroups =
            patchTimelineGroups(groups, tasks, step.named, kTimelineNow, withAttachments, demo);
        TodoRowTimes patchedTimes;
        const std::optional<QList<TaskLineItem>> patchedTodo =
            patchTodoItems(todo, times, tasks, step.named, kTimelineNow, withAttachments, demo, patchedTimes);
        // Checked for refused patches as well: a patch must not touch the lists it was given even
        // when it gives up.
        EXPECT_EQ(patchFieldsOf(groups), groupsSeenBefore);
        EXPECT_EQ(patchFieldsOf({{TimelineBucket::later, todo, {}}}), todoSeenBefore);
        if (step.fits) {
            ASSERT_TRUE(patchedGroups);
            EXPECT_EQ(*patchedGroups, builtGroups);
            ASSERT_TRUE(patchedTodo);
            EXPECT_EQ(*patchedTodo, builtTodo);
            EXPECT_EQ(patchedTimes, builtTimes);
            // A row of a task not named is the row before itself, not a copy of it; a named
            // task's row is made anew.
            for (const TimelineGroupData &group : *patchedGroups)
                expectPatchRowsShared(group.items, groups, step.named);
            expectPatchRowsShared(*patchedTodo, {{TimelineBucket::later, todo, {}}}, step.named);
        } else {
            // Both lists have to refuse: task 4 gone without being named, or a new task 12 when
            // just 9 was named, leaves the old rows out of step with the tasks.
            EXPECT_FALSE(patchedGroups);
            EXPECT_FALSE(patchedTodo);
        }
        // The next step starts from the fresh build, not the patched lists, since a refused patch
        // has none and a wrong one would spoil the steps after it.
        groups = builtGroups;
        todo = builtTodo;
        times = builtTimes;
    }
}

// A row changed through one copy (a list that edits its rows, as the records view adds a field
// summary) leaves every other holder of the row as it was, whatever field it changes.
TEST(TaskLineItemTest, aRowChangedInOneListStaysAsItWasInEveryOther)
{
    const TaskLineFields fields{.id = 4,
                                .title = u8("报送材料"),
                                .when = u8("剩 3 天"),
                                .bucket = TimelineBucket::later,
                                .time = localAt("2026-03-09 17:30"),
                                .parts = {{u8("登记 03-01"), false, std::nullopt}},
                                .status = TaskStatus::progress,
                                .checklistSummary = u8("子任务 1/2"),
                                .checklistText = u8("起草 盖章")};
    // Each edit must change something, or the inequality check below fails, and must give the same
    // result when run twice from the same fields, because it is applied once to the row and once
    // to a plain copy.
    const std::vector<std::pair<const char *, std::function<void(TaskLineFields &)>>> edits{
        {"title", [](TaskLineFields &row) { row.title = u8("改名"); }},
        {"time text", [](TaskLineFields &row) { row.when = u8("今天"); }},
        {"bucket", [](TaskLineFields &row) { row.bucket = TimelineBucket::done; }},
        {"time", [](TaskLineFields &row) { row.time = row.time.addDays(1); }},
        {"a part added",
         [](TaskLineFields &row) {
             row.parts.append({u8(" · 综合科"), true, std::nullopt});
         }},
        {"a part changed", [](TaskLineFields &row) { row.parts[0].text = u8("登记 03-02"); }},
        {"status", [](TaskLineFields &row) { row.status = TaskStatus::done; }},
        {"checklist",
         [](TaskLineFields &row) {
             row.checklistSummary.reset();
             row.checklistText.reset();
             row.checklistAllDone = true;
         }},
        {"marks",
         [](TaskLineFields &row) {
             row.hasAttachments = true;
             row.isDemo = true;
         }},
    };
    for (const auto &[what, edit] : edits) {
        SCOPED_TRACE(what);
        const QList<TaskLineItem> kept{TaskLineItem(fields)};
        QList<TaskLineItem> edited = kept;
        // Copying the list leaves the row data shared; the check makes sure the edit starts from
        // that state, as otherwise the test would pass without showing anything.
        ASSERT_TRUE(edited[0].isSharedWith(kept[0]));
        edit(edited[0].edit());
        EXPECT_EQ(kept[0].fields(), fields);
        EXPECT_FALSE(edited[0].isSharedWith(kept[0]));
        EXPECT_NE(edited[0], kept[0]);
        TaskLineFields expected = fields;
        edit(expected);
        EXPECT_EQ(edited[0].fields(), expected);
    }
}
