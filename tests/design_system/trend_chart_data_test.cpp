#include "design_system/trend_chart_data.h"

#include "activity_fixture.h"

#include <gtest/gtest.h>

namespace {

using fixtures::activityOf;

// A Saturday.
const QDateTime kChartNow(QDate(2026, 3, 7), QTime(15, 30));

}  // namespace

TEST(TrendChartDataTest, TheAxisLeavesHeadroomAndSpacesAboutThreeGridLines)
{
    struct Case
    {
        int largest;
        qreal maximum;
        int interval;
        QList<int> labels;
    };
    const Case cases[] = {
        {0, 2.36, 1, {1, 2}},   {1, 2.36, 1, {1, 2}}, {2, 2.36, 1, {1, 2}},      {3, 3.54, 2, {2}},
        {10, 11.8, 5, {5, 10}}, {30, 35.4, 20, {20}}, {100, 118, 50, {50, 100}}, {2000, 2360, 1000, {1000, 2000}},
    };
    for (const Case &c : cases) {
        const TrendAxis axis = trendAxisFor(c.largest);
        EXPECT_NEAR(axis.maximum, c.maximum, 1e-9) << c.largest;
        EXPECT_EQ(axis.interval, c.interval) << c.largest;
        EXPECT_EQ(axis.labelValues(), c.labels) << c.largest;
    }
    EXPECT_EQ(niceInterval(3), 1);
    EXPECT_EQ(niceInterval(3.01), 2);
    EXPECT_EQ(niceInterval(1500), 500);
    EXPECT_EQ(niceInterval(1500.5), 1000);
}

TEST(TrendChartDataTest, TheWindowEndsTodayAndWeeksStartOnMonday)
{
    const QList<QDateTime> days = trendDays(kChartNow, 7);
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(days.last(), QDateTime(QDate(2026, 3, 7), QTime(0, 0)));

    const DayActivityMap byDay =
        activityOf({{QDate(2026, 3, 1), 2, 1}, {QDate(2026, 3, 2), 1, 0}, {QDate(2026, 3, 7), 0, 4}});
    const QList<TrendBucket> weeks = aggregateWeeks(trendDayBuckets(days, byDay));
    // Sunday 1 March closes the week of 23 February; the rest is the week of 2 March.
    EXPECT_EQ(weeks, (QList<TrendBucket>{{QDateTime(QDate(2026, 2, 23), QTime(0, 0)), 2, 1},
                                         {QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 1, 4}}));

    // A seven-day window from Monday to Sunday is one week; thirty days give five or six.
    const QDateTime sunday(QDate(2026, 3, 8), QTime(9, 0));
    EXPECT_EQ(aggregateWeeks(trendDayBuckets(trendDays(sunday, 7), {})).size(), 1);
    EXPECT_EQ(aggregateWeeks(trendDayBuckets(trendDays(kChartNow, 30), {})).size(), 5);
    EXPECT_EQ(aggregateWeeks(trendDayBuckets(trendDays(QDateTime(QDate(2026, 3, 2), QTime()), 30), {})).size(), 6);
}

TEST(TrendChartDataTest, TheBodyIsEmptyWithoutVisibleSeriesOrActivityInTheWindow)
{
    const DayActivityMap busy = activityOf({{QDate(2026, 3, 6), 3, 2}});
    // Activity before the window does not count.
    const DayActivityMap old = activityOf({{QDate(2026, 2, 1), 5, 5}});
    struct Case
    {
        const DayActivityMap *byDay;
        bool added;
        bool completed;
        TrendBodyKind kind;
    };
    const Case cases[] = {
        {&busy, false, false, TrendBodyKind::empty},
        {&old, true, true, TrendBodyKind::empty},
        {&busy, true, false, TrendBodyKind::bars},
        {&busy, false, true, TrendBodyKind::bars},
    };
    for (const Case &c : cases) {
        const TrendBody body =
            buildTrendBody(*c.byDay, kChartNow, TrendRange::last7, TrendGranularity::daily, c.added, c.completed, 300);
        EXPECT_EQ(body.kind, c.kind);
        EXPECT_EQ(body.buckets.isEmpty(), c.kind == TrendBodyKind::empty);
    }
}

TEST(TrendChartDataTest, OnlyCompletedVisibleOverCreationsStillScalesTheAxisByBothCounts)
{
    const DayActivityMap byDay = activityOf({{QDate(2026, 3, 5), 10, 0}});
    const TrendBody body =
        buildTrendBody(byDay, kChartNow, TrendRange::last7, TrendGranularity::daily, false, true, 300);
    ASSERT_EQ(body.kind, TrendBodyKind::bars);
    EXPECT_EQ(body.axis, trendAxisFor(10));
    const TrendGeometry geometry(body, QSizeF(300, 180));
    const QList<QRectF> rods = geometry.rodsOf(4);
    ASSERT_EQ(rods.size(), 1);
    EXPECT_EQ(rods.first().height(), 0);
}

TEST(TrendChartDataTest, ANarrowWindowFallsBackToWeeklyLines)
{
    const DayActivityMap byDay = activityOf({{QDate(2026, 3, 6), 1, 1}});
    struct Case
    {
        TrendRange range;
        TrendGranularity granularity;
        qreal width;
        TrendBodyKind kind;
        bool dense;
    };
    const Case cases[] = {
        {TrendRange::last30, TrendGranularity::daily, 270, TrendBodyKind::bars, true},
        {TrendRange::last30, TrendGranularity::daily, 269.9, TrendBodyKind::lines, false},
        {TrendRange::last7, TrendGranularity::daily, 63, TrendBodyKind::bars, false},
        {TrendRange::last7, TrendGranularity::daily, 62.9, TrendBodyKind::lines, false},
        {TrendRange::last7, TrendGranularity::weekly, 1000, TrendBodyKind::lines, false},
    };
    for (const Case &c : cases) {
        const TrendBody body = buildTrendBody(byDay, kChartNow, c.range, c.granularity, true, true, c.width);
        EXPECT_EQ(body.kind, c.kind) << c.width;
        EXPECT_EQ(body.dense, c.dense) << c.width;
    }
}

TEST(TrendChartDataTest, WeeklyLinesScaleByTheLargestWeek)
{
    const DayActivityMap byDay =
        activityOf({{QDate(2026, 3, 2), 4, 3}, {QDate(2026, 3, 3), 2, 1}, {QDate(2026, 2, 27), 1, 0}});
    const TrendBody body =
        buildTrendBody(byDay, kChartNow, TrendRange::last30, TrendGranularity::weekly, true, true, 600);
    ASSERT_EQ(body.kind, TrendBodyKind::lines);
    EXPECT_EQ(body.axis, trendAxisFor(10));
    EXPECT_EQ(trendBucketLabel(body.buckets.first()), QStringLiteral("02-02"));
    EXPECT_EQ(trendBucketLabel(body.buckets.last()), QStringLiteral("03-02"));
}

TEST(TrendChartDataTest, RodsStandSideBySideCentredOnTheirDay)
{
    const DayActivityMap byDay = activityOf({{QDate(2026, 3, 7), 2, 1}});
    const TrendBody body =
        buildTrendBody(byDay, kChartNow, TrendRange::last7, TrendGranularity::daily, true, true, 304);
    const TrendGeometry geometry(body, QSizeF(304, 180));
    EXPECT_EQ(geometry.plot(), QRectF(24, 0, 280, 162));
    const QList<QRectF> rods = geometry.rodsOf(6);
    ASSERT_EQ(rods.size(), 2);
    EXPECT_EQ(rods[0].width(), 7);
    EXPECT_DOUBLE_EQ(rods[1].left() - rods[0].right(), 2.5);
    EXPECT_DOUBLE_EQ((rods[0].left() + rods[1].right()) / 2, geometry.xOf(6));
    // Heights follow the counts over the axis maximum of the day's sum 3 (3.54), scaled by
    // the grow-in.
    EXPECT_NEAR(rods[0].height(), 162 * 2 / 3.54, 1e-9);
    EXPECT_NEAR(geometry.rodsOf(6, 0.5)[1].height(), 162 * 0.5 / 3.54, 1e-9);
    EXPECT_EQ(geometry.bucketAt(geometry.xOf(3) + 5), 3);
    EXPECT_EQ(geometry.bucketAt(10), -1);
}

TEST(TrendChartDataTest, TooltipsAndTheEmptyDashes)
{
    EXPECT_EQ(trendBarTooltip({QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 3, 0}),
              QStringLiteral("03-05\n新增 3 · 完成 0"));
    EXPECT_EQ(trendPointText(4), QStringLiteral("4"));
    EXPECT_EQ(trendPointText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(dashStarts(96), (QList<qreal>{16, 27, 38, 49, 60, 71}));
}
