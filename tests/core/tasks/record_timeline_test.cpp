/*
 * Checks the timeline of one record category: tasks are filtered by category, grouped just as
 * buildTimelineGroups would group them, and given a short summary of their first filled field.
 * Tests compare against the plain timeline built from the same tasks, so whatever the summary
 * should leave alone is checked too.
 */
#include "core/tasks/record_timeline.h"
#include "core/tasks/timeline.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kRecordsNow = localAt("2026-03-06 10:00");

// Flattens the groups in display order, so one comparison covers both the order of groups and the
// order within them.
QList<qint64> groupTaskIdsOf(const QList<TimelineGroupData> &groups)
{
    QList<qint64> ids;
    for (const TimelineGroupData &group : groups) {
        for (const TaskLineItem &item : group.items)
            ids << item.id();
    }
    return ids;
}

// The pointer leads into the list passed in, so that list must outlive it; a temporary would leave
// it dangling. It is null when no row has the id.
const TaskLineItem *rowOf(const QList<TimelineGroupData> &groups, qint64 id)
{
    for (const TimelineGroupData &group : groups) {
        for (const TaskLineItem &item : group.items) {
            if (item.id() == id)
                return &item;
        }
    }
    return nullptr;
}

Task task(qint64 id, const char *category, const char *deadline, TaskStatus status = TaskStatus::progress)
{
    return taskRow({.id = id, .category = u8(category), .deadline = localAt(deadline), .status = status});
}

}  // namespace

TEST(RecordTimeline, ListsTheTasksOfTheTrimmedCategoryGroupedAsTheTaskList)
{
    // Task 1 is filed with spaces around its category and the query has one at its end, yet they
    // match. Task 4 merely begins with the same characters and must stay out.
    const std::vector<Task> tasks{task(1, " 会议 ", "2026-03-06 15:00"), task(2, "外出", "2026-03-06 15:00"),
                                  task(3, "会议", "2026-03-02 09:00"), task(4, "会议室", "2026-03-09 09:00"),
                                  task(5, "会议", "2026-03-01 09:00", TaskStatus::done)};
    const QList<TimelineGroupData> groups = recordTimelineGroups(tasks, u8("会议 "), kRecordsNow, {}, std::nullopt, {});
    const std::vector<Task> filed{tasks[0], tasks[2], tasks[4]};
    EXPECT_EQ(groups, buildTimelineGroups(filed, kRecordsNow, {}, std::nullopt));
    // The overdue task 3 comes before task 1, due today. Task 5 has the earliest deadline but is
    // done, so it comes last.
    EXPECT_EQ(groupTaskIdsOf(groups), (QList<qint64>{3, 1, 5}));
    EXPECT_TRUE(recordTimelineGroups(tasks, u8("物资"), kRecordsNow, {}, std::nullopt, {}).isEmpty());
}

TEST(RecordTimeline, ARowEndsInItsFirstFieldAsAnEmphasisedPartAndRowsWithoutValuesStayAsTheyAre)
{
    const std::vector<Task> tasks{task(1, "会议", "2026-03-09 09:00"), task(2, "会议", "2026-03-09 10:00"),
                                  task(3, "会议", "2026-03-09 11:00")};
    TaskFieldsMap cache;
    // A label of its own first in the stored order; the category's own field still leads.
    cache.set(QStringLiteral("1"), TaskFieldValues{{u8("备注人"), u8("老王")}, {u8("会议地点"), u8(" 三楼会议室 ")}});
    // Only blank values: no summary.
    cache.set(QStringLiteral("2"), TaskFieldValues{{u8("参会人员"), u8("  ")}});
    // The same tasks with an empty cache give the baseline for the comparisons below.
    const QList<TimelineGroupData> plain = recordTimelineGroups(tasks, u8("会议"), kRecordsNow, {}, std::nullopt, {});
    const QList<TimelineGroupData> withFields =
        recordTimelineGroups(tasks, u8("会议"), kRecordsNow, {}, std::nullopt, cache);

    const TaskLineItem *first = rowOf(withFields, 1);
    ASSERT_TRUE(first);
    // Takes the plain row's parts and adds one, so the summary must come last and leave the
    // earlier parts unchanged. The blanks around the stored value are trimmed.
    QList<SubPart> expectedParts = rowOf(plain, 1)->parts();
    expectedParts.append(SubPart{.text = u8(" · 会议地点：三楼会议室"), .emphasis = true, .color = std::nullopt});
    EXPECT_EQ(first->parts(), expectedParts);
    EXPECT_EQ(first->title(), rowOf(plain, 1)->title());
    // Row 2 has a field holding just blanks and row 3 has no cache entry; both must equal the
    // plain row.
    EXPECT_EQ(*rowOf(withFields, 2), *rowOf(plain, 2));
    EXPECT_EQ(*rowOf(withFields, 3), *rowOf(plain, 3));
    EXPECT_EQ(withFields.size(), plain.size());
    EXPECT_EQ(withFields[0].title, plain[0].title);
}

TEST(RecordTimeline, TheFieldSummaryIsTheFirstOrderedEntryOrNothing)
{
    // The place is stored first, but the attendees field comes first in this category's order and
    // wins.
    EXPECT_EQ(taskFieldSummary(u8("会议"), TaskFieldValues{{u8("会议地点"), u8("礼堂")}, {u8("参会人员"), u8("全体")}}),
              u8("参会人员：全体"));
    EXPECT_EQ(taskFieldSummary(u8("接待"), TaskFieldValues{{u8("来宾"), u8("市局")}}), u8("来宾：市局"));
    EXPECT_EQ(taskFieldSummary(u8("会议"), TaskFieldValues{}), QString());
}
