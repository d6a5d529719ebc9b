/*
 * Checks how daily activity counts become a year grid of heat squares, with weeks as columns and
 * Monday to Sunday as rows 0 to 6. The tests build a HeatSnapshot from a year, a day-to-activity
 * map, a granularity and a fixed "now", then ask it for levels, ranges, labels, hit tests and
 * tooltip positions. Since "now" is passed in, the results do not depend on the clock. The pixel
 * expectations share one layout: a 16 wide weekday margin, a 15 high month band and a pitch of 16
 * per square.
 */
#include "design_system/heat_snapshot.h"

#include "activity_fixture.h"

#include <gtest/gtest.h>

namespace {

using fixtures::activityOf;

QDateTime dayAt(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

}  // namespace

TEST(HeatSnapshotTest, LevelsFollowTheCountsOfEachGranularity)
{
    // The pairs sit on both sides of the thresholds: a day changes level at 1, 2, 4 and 7.
    const std::pair<int, int> daily[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {6, 3}, {7, 4}, {40, 4}};
    for (const auto &[count, level] : daily)
        EXPECT_EQ(dailyHeatLevel(count), level) << count;
    // A week changes level at 1, 7, 14 and 28, so the same count can rank lower than it would for
    // a day: 7 gives 2 here and 4 there.
    const std::pair<int, int> weekly[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {13, 2}, {14, 3}, {27, 3}, {28, 4}};
    for (const auto &[count, level] : weekly)
        EXPECT_EQ(weeklyHeatLevel(count), level) << count;
    // The first argument is the running total and the second the year's total. Zero of zero must
    // give level 0 rather than divide by zero.
    EXPECT_EQ(cumulativeHeatLevel(0, 0), 0);
    EXPECT_EQ(cumulativeHeatLevel(0, 10), 0);
    EXPECT_EQ(cumulativeHeatLevel(2, 10), 1);
    // Quarters belong to the level above them: 3 of 12 is already level 2, while 2 of 10 stays at
    // 1.
    EXPECT_EQ(cumulativeHeatLevel(3, 12), 2);
    EXPECT_EQ(cumulativeHeatLevel(6, 12), 3);
    EXPECT_EQ(cumulativeHeatLevel(9, 12), 4);
}

TEST(HeatSnapshotTest, SquaresTakeTheLevelOfTheirDayWeekOrRunningTotal)
{
    // 2026 starts on a Thursday: column 0 begins on Monday 29 December 2025.
    const DayActivityMap byDay = activityOf({{QDate(2026, 1, 5), 1, 0},
                                             {QDate(2026, 1, 6), 2, 1},
                                             {QDate(2026, 1, 7), 7, 0},
                                             {QDate(2026, 2, 10), 3, 3},
                                             {QDate(2025, 12, 30), 9, 9}});
    const QDateTime now = dayAt(2026, 3, 7);
    const HeatSnapshot daily(2026, byDay, HeatmapGranularity::daily, now);
    EXPECT_EQ(daily.firstMonday(), QDate(2025, 12, 29));
    // A day counts both its numbers: 6 January has 2 + 1 = 3, which is level 2.
    EXPECT_EQ(daily.levelOf(1, 0), 1);
    EXPECT_EQ(daily.levelOf(1, 1), 2);
    EXPECT_EQ(daily.levelOf(1, 2), 4);
    EXPECT_EQ(daily.levelOf(1, 3), 0);
    // Days of the previous year count for nothing in the week totals.
    EXPECT_EQ(daily.weekTotals().first(), 0);
    // 1 + 3 + 7 + 6 = 17; the 18 of 30 December 2025 stay out although that day has a square in
    // column 0.
    EXPECT_EQ(daily.yearTotal(), 17);

    const HeatSnapshot weekly(2026, byDay, HeatmapGranularity::weekly, now);
    // Column 1 holds 5 to 11 January, 1 + 3 + 7 = 11, so its empty Sunday also shows level 2.
    // Column 6 starts on 9 February and holds 6.
    EXPECT_EQ(weekly.levelOf(1, 6), 2);
    EXPECT_EQ(weekly.levelOf(6, 0), 1);
    EXPECT_EQ(weekly.levelOf(2, 0), 0);

    // Every column from the last active week on is dayAt the top level.
    const HeatSnapshot cumulative(2026, byDay, HeatmapGranularity::cumulative, now);
    EXPECT_EQ(cumulative.levelOf(0, 0), 0);
    // 11 of 17 is about 0.65, between a half and three quarters, hence level 3. Column 6 reaches
    // 17 of 17.
    EXPECT_EQ(cumulative.levelOf(1, 0), 3);
    EXPECT_EQ(cumulative.levelOf(6, 0), 4);
    EXPECT_EQ(cumulative.levelOf(40, 0), 4);
    EXPECT_EQ(HeatSnapshot(2026, {}, HeatmapGranularity::cumulative, now).levelOf(40, 0), 0);
}

TEST(HeatSnapshotTest, TheGridCoversTheYearAndMarksWhatLiesOutside)
{
    struct Case
    {
        int year;
        QDateTime now;
        QDate firstMonday;
        int weeks;
        int todayWeek;
    };
    // The 365 days of 2025 start on a Wednesday, so 2 + 365 days would fit in 53 columns; seen
    // from 2026 the grid has 54. It stops there: on 7 March todayWeek is 61, beyond the last
    // column, so todayWeek must not be used as a column index unchecked.
    const Case cases[] = {
        // 1 January 2024 is a Monday; 2023 starts on a Sunday.
        {2024, dayAt(2024, 6, 3), QDate(2024, 1, 1), 53, 22},
        {2023, dayAt(2023, 1, 1), QDate(2022, 12, 26), 53, 0},
        // A future year: nothing is in range and today has no column.
        {2027, dayAt(2026, 3, 7), QDate(2026, 12, 28), 53, -1},
        // A past year seen from the week after the one holding its 31 December.
        {2025, dayAt(2026, 1, 5), QDate(2024, 12, 30), 54, 53},
        {2025, dayAt(2026, 3, 7), QDate(2024, 12, 30), 54, 61},
    };
    for (const Case &c : cases) {
        const HeatSnapshot snapshot(c.year, {}, HeatmapGranularity::daily, c.now);
        EXPECT_EQ(snapshot.firstMonday(), c.firstMonday) << c.year;
        EXPECT_EQ(snapshot.weeks(), c.weeks) << c.year;
        EXPECT_EQ(snapshot.todayWeek(), c.todayWeek) << c.year;
        EXPECT_EQ(snapshot.width(), 16 * c.weeks + 16);
    }
    const HeatSnapshot y2023(2023, {}, HeatmapGranularity::daily, dayAt(2023, 6, 1));
    // Column 0 begins on 26 December 2022, so row 5 is 31 December and row 6 is 1 January.
    EXPECT_FALSE(y2023.inRange(0, 5));
    EXPECT_TRUE(y2023.inRange(0, 6));
    // 22 * 7 + 4 = 158 days after 26 December is 2 June 2023, the day after "now": days to come
    // are out of range even within the year.
    EXPECT_FALSE(y2023.inRange(22, 4));
    EXPECT_FALSE(HeatSnapshot(2027, {}, HeatmapGranularity::daily, dayAt(2026, 3, 7)).inRange(1, 0));
    EXPECT_EQ(HeatSnapshot(2027, {}, HeatmapGranularity::daily, dayAt(2026, 3, 7)).autoScrollX(300), 0);
}

TEST(HeatSnapshotTest, MonthLabelsKeepTwoColumnsApart)
{
    const HeatSnapshot snapshot(2026, {}, HeatmapGranularity::daily, dayAt(2026, 3, 7));
    ASSERT_EQ(snapshot.monthLabels().size(), 12);
    EXPECT_EQ(snapshot.monthLabels().first(), (HeatMonthLabel{0, QStringLiteral("1月")}));
    // A label goes to the column that holds the first of its month: column 4 runs from 26 January
    // to Sunday 1 February.
    EXPECT_EQ(snapshot.monthLabels()[1], (HeatMonthLabel{4, QStringLiteral("2月")}));
    EXPECT_EQ(snapshot.monthLabels().last(), (HeatMonthLabel{48, QStringLiteral("12月")}));
}

TEST(HeatSnapshotTest, PointsMapToTheSquareThatOwnsThem)
{
    const HeatSnapshot snapshot(2026, {}, HeatmapGranularity::daily, dayAt(2026, 3, 7));
    EXPECT_EQ(snapshot.cellAt(QPointF(16, 15)), (HeatCell{0, 0}));
    // Squares own their left and top edges but not the right and bottom ones, so 31.9 is still
    // column 0 and 32 is column 1.
    EXPECT_EQ(snapshot.cellAt(QPointF(31.9, 30.9)), (HeatCell{0, 0}));
    EXPECT_EQ(snapshot.cellAt(QPointF(32, 31)), (HeatCell{1, 1}));
    // The weekday margin belongs to the first column, the month band to Monday.
    EXPECT_EQ(snapshot.cellAt(QPointF(3, 60)), (HeatCell{0, 2}));
    EXPECT_EQ(snapshot.cellAt(QPointF(100, 2)), (HeatCell{5, 0}));
    // Points past the grid are clamped to the last column and Sunday, so they still give a cell.
    EXPECT_EQ(snapshot.cellAt(QPointF(5000, 500)), (HeatCell{snapshot.weeks() - 1, 6}));
}

TEST(HeatSnapshotTest, TooltipsNameTheDayTheWeekOrTheRunningTotal)
{
    const DayActivityMap byDay = activityOf({{QDate(2026, 3, 4), 2, 1}, {QDate(2026, 3, 5), 0, 4}});
    const QDateTime now = dayAt(2026, 3, 20);
    // Column 9 is the week of Monday 2 March.
    EXPECT_EQ(HeatSnapshot(2026, byDay, HeatmapGranularity::daily, now).tooltipOf(9, 2),
              (HeatTooltipText{QStringLiteral("3月4日 · 周三"), QStringLiteral("新增 2 · 完成 1")}));
    EXPECT_EQ(HeatSnapshot(2026, byDay, HeatmapGranularity::daily, now).tooltipOf(9, 6),
              (HeatTooltipText{QStringLiteral("3月8日 · 周日"), QStringLiteral("新增 0 · 完成 0")}));
    // The row does not matter here: Friday's square reports the whole week, (2 + 1) + (0 + 4) = 7.
    // The cumulative text likewise names the Sunday that ends the week.
    EXPECT_EQ(HeatSnapshot(2026, byDay, HeatmapGranularity::weekly, now).tooltipOf(9, 4),
              (HeatTooltipText{QStringLiteral("3月2日 ~ 3月8日"), QStringLiteral("本周合计 7")}));
    EXPECT_EQ(HeatSnapshot(2026, byDay, HeatmapGranularity::cumulative, now).tooltipOf(10, 0),
              (HeatTooltipText{QStringLiteral("截至 3月15日"), QStringLiteral("年内累计 7")}));
}

TEST(HeatSnapshotTest, TheTooltipOpensAboveEarlyWeekdaysAndStaysInsideTheGrid)
{
    const HeatSnapshot snapshot(2026, {}, HeatmapGranularity::daily, dayAt(2026, 3, 7));
    const HeatTooltipPlacement wednesday = snapshot.tooltipPlacementOf(20, 2);
    EXPECT_FALSE(wednesday.below);
    // The edge lies 10 above the middle of the row's pitch; from Thursday on it lies 10 below
    // instead. The left side centres a tooltip 178 wide on the column, hence the 89.
    EXPECT_EQ(wednesday.edge, 16 * 2 + 15 + 8 - 10);
    EXPECT_EQ(wednesday.left, 16 * 20 + 16 + 8 - 89);
    const HeatTooltipPlacement thursday = snapshot.tooltipPlacementOf(0, 3);
    EXPECT_TRUE(thursday.below);
    EXPECT_EQ(thursday.edge, 16 * 3 + 15 + 8 + 10);
    // Centred it would start at 16 + 8 - 89 = -65, so it is held at 0; the last column is held at
    // the right edge in the same way.
    EXPECT_EQ(thursday.left, 0);
    EXPECT_EQ(snapshot.tooltipPlacementOf(snapshot.weeks() - 1, 0).left, snapshot.width() - 178);
    // Today's week about 11 from the right edge, within the scroll range.
    EXPECT_EQ(snapshot.autoScrollX(100), 16 * 9 - 100 + 40.0);
    // 16 * 9 - 300 + 40 is negative, and the scroll position does not go below 0.
    EXPECT_EQ(snapshot.autoScrollX(300), 0);
}
