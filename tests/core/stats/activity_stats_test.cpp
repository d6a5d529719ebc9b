/*
 * Pins down how a list of tasks becomes per-day activity figures: totals, a day-by-day count, the
 * busiest day and the streaks. Each test builds task rows from local time strings, hands them with
 * a fixed "now" to computeActivityStats, and compares the returned value, so no result depends on
 * the real clock. Days are keyed by dayNumber, which the first test checks on its own and a later
 * one uses for lookups. The last test stands apart: it holds the heatmap switch's values to their
 * order and labels.
 */
#include "core/stats/activity_stats.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

Task created(const char *at)
{
    return taskRow({.createdAt = localAt(at)});
}

Task completed(const char *createdAt, const std::optional<const char *> &completedAt)
{
    // The status is done even when no completion time is given, so a test can have a task that
    // counts as done yet belongs to no completion day.
    TasksCompanion fields{.status = TaskStatus::done, .createdAt = localAt(createdAt)};
    if (completedAt)
        fields.completedAt = localAt(*completedAt);
    return taskRow(fields);
}

}  // namespace

TEST(DayNumber, ReadsTheLocalDateAsOneInteger)
{
    // The date's digits are read as year, month, day: 2026 * 10000 + 3 * 100 + 5 = 20260305. Month
    // and day keep two places each, so comparing the numbers compares the dates, as 20260131 <
    // 20260201 below.
    EXPECT_EQ(dayNumber(QDate(2026, 3, 5)), 20260305);
    EXPECT_EQ(dayNumber(localAt("2026-12-31 23:59:59")), 20261231);
    EXPECT_EQ(dayNumber(localAt("2027-01-01 00:00")), 20270101);
    EXPECT_LT(dayNumber(QDate(2026, 1, 31)), dayNumber(QDate(2026, 2, 1)));
}

TEST(ActivityStatsCounts, NoTasksGiveNothing)
{
    const ActivityStats stats = computeActivityStats({}, localAt("2026-03-06 10:00"));
    EXPECT_EQ(stats, ActivityStats{});
    EXPECT_EQ(stats.busiestDay, std::nullopt);
    EXPECT_TRUE(stats.byDay.isEmpty());
}

TEST(ActivityStatsCounts, DaysCountRegistrationsAndCompletionsInTheOrderFirstMet)
{
    // Two tasks have status done, so doneTasks is 2, but just one of them has a completion time to
    // put on a day. The last task has a completion time with status progress: it counts as
    // registered on 2 March and adds nothing to 5 March.
    const std::vector<Task> tasks = {
        created("2026-03-04 09:00"),
        completed("2026-03-02 17:00", "2026-03-04 18:30"),
        completed("2026-03-03 08:00", std::nullopt),
        taskRow({.status = TaskStatus::progress,
                 .createdAt = localAt("2026-03-02 10:00"),
                 .completedAt = localAt("2026-03-05 10:00")}),
    };
    const ActivityStats stats = computeActivityStats(tasks, localAt("2026-03-06 10:00"));
    EXPECT_EQ(stats.totalTasks, 4);
    EXPECT_EQ(stats.doneTasks, 2);
    // 4 March comes first because the first task was created then. The second task's creation
    // brings in 2 March, and its completion goes to the existing entry for 4 March. The list is
    // therefore not sorted by date.
    const QList<DayActivity> days = {
        {localAt("2026-03-04 00:00"), 1, 1},
        {localAt("2026-03-02 00:00"), 2, 0},
        {localAt("2026-03-03 00:00"), 1, 0},
    };
    EXPECT_EQ(stats.byDay.days(), days);
    EXPECT_EQ(stats.byDay.value(20260304), days[0]);
    EXPECT_EQ(stats.byDay.value(20260305), std::nullopt);
    // Created and completed on 4 March: two for that day, the busiest, tied with 2 March.
    ASSERT_TRUE(stats.busiestDay);
    EXPECT_EQ(stats.busiestDay->date, localAt("2026-03-04 00:00"));
    EXPECT_EQ(stats.busiestDay->total(), 2);
}

TEST(ActivityStatsCounts, TheLaterDayWinsBetweenEqualTotals)
{
    // 5 March and 1 March both total 2, and 3 March has 1. If the last day met won a tie, 1 March
    // would come out.
    const std::vector<Task> tasks = {created("2026-03-05 09:00"), created("2026-03-05 10:00"),
                                     created("2026-03-01 09:00"), created("2026-03-01 10:00"),
                                     created("2026-03-03 09:00")};
    const ActivityStats stats = computeActivityStats(tasks, localAt("2026-03-06 10:00"));
    ASSERT_TRUE(stats.busiestDay);
    EXPECT_EQ(stats.busiestDay->date, localAt("2026-03-05 00:00"));
}

TEST(ActivityStreaks, RunsOfConsecutiveActiveDays)
{
    struct Case
    {
        const char *what;
        std::vector<const char *> activeDays;
        const char *now;
        int current;
        int longest;
    };
    // A current streak may end today or yesterday, so a day still without activity does not break
    // it; a last active day two days back gives 0. The longest streak ignores "now". In the gap
    // case, 1 and 2 March make a run of 2, while 4 March alone is the current run of 1.
    const Case cases[] = {
        {"yesterday and the day before, not today", {"2026-03-05 09:00", "2026-03-04 09:00"}, "2026-03-06 10:00", 2, 2},
        {"only two days ago", {"2026-03-04 09:00"}, "2026-03-06 10:00", 0, 1},
        {"today and yesterday", {"2026-03-06 08:00", "2026-03-05 22:00"}, "2026-03-06 10:00", 2, 2},
        {"a gap breaks the run",
         {"2026-03-01 09:00", "2026-03-02 09:00", "2026-03-04 09:00"},
         "2026-03-04 23:00",
         1,
         2},
        {"across a month end", {"2026-02-01 09:00", "2026-01-31 09:00", "2026-01-30 09:00"}, "2026-02-02 08:00", 3, 3},
        {"across a year end", {"2026-01-01 00:00", "2025-12-31 23:59"}, "2026-01-01 12:00", 2, 2},
        {"the longest run lies in the past",
         {"2026-02-27 09:00", "2026-02-28 09:00", "2026-03-01 09:00", "2026-03-06 09:00"},
         "2026-03-06 10:00",
         1,
         3},
        {"a run ending at midnight today counts as current", {"2026-03-06 00:00"}, "2026-03-06 00:00", 1, 1},
    };
    for (const Case &c : cases) {
        std::vector<Task> tasks;
        // The days are given newest first in some cases and oldest first in others, so the streaks
        // must not depend on the order of the tasks.
        for (const char *day : c.activeDays)
            tasks.push_back(created(day));
        const ActivityStats stats = computeActivityStats(tasks, localAt(c.now));
        EXPECT_EQ(stats.currentStreak, c.current) << c.what;
        EXPECT_EQ(stats.longestStreak, c.longest) << c.what;
    }
}

TEST(ActivityStreaks, CompletionsMakeADayActiveToo)
{
    // 5 March is active through a completion alone and 6 March through a creation, which together
    // make 2. The creation on 1 February is a separate run of 1.
    const std::vector<Task> tasks = {completed("2026-02-01 09:00", "2026-03-05 16:00"), created("2026-03-06 09:00")};
    const ActivityStats stats = computeActivityStats(tasks, localAt("2026-03-06 10:00"));
    EXPECT_EQ(stats.currentStreak, 2);
    EXPECT_EQ(stats.longestStreak, 2);
}

TEST(HeatmapGranularities, CarryTheSwitchLabelsInOrder)
{
    const std::pair<HeatmapGranularity, const char *> labels[] = {{HeatmapGranularity::daily, "每日"},
                                                                  {HeatmapGranularity::weekly, "每周"},
                                                                  {HeatmapGranularity::cumulative, "累计"}};
    int i = 0;
    for (const auto &[granularity, label] : labels) {
        // The enum's own list is walked in step with the table, so reordering either one fails
        // here even if the labels stay right.
        EXPECT_EQ(EnumValues<HeatmapGranularity>::all[i++], granularity);
        EXPECT_EQ(labelOf(granularity), u8(label));
    }
}
