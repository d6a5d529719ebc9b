/*
 * Checks the choices behind the statistics page and the values derived from its inputs. The
 * notifiers hold one picked value or a set of visible series, while StatisticsState takes tasks
 * and a template count and recomputes its figures from them. An input set to nullopt stands for
 * data that is still loading. Signal spies count the notifications.
 */
#include "core/reports/statistics_state.h"
#include "core/reports/trend_options.h"
#include "report_rows.h"
#include "support/qt_printers.h"
#include "report_dates.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

Task createdAt(qint64 id, const char *when)
{
    return taskRow({.id = id, .createdAt = localAt(when)});
}

// Relies on the card with the template count being the last one in the list.
const DomainCardData &knowledgeCard(const StatisticsState &state)
{
    return state.domainCards().last();
}

}  // namespace

TEST(TrendOptions, SwitchesStartAtTheirFirstValueAndTakeTheUsersPick)
{
    TrendRangeNotifier range;
    TrendGranularityNotifier granularity;
    HeatmapGranularityNotifier heatmap;
    EXPECT_EQ(range.state(), TrendRange::last7);
    EXPECT_EQ(granularity.state(), TrendGranularity::daily);
    EXPECT_EQ(heatmap.state(), HeatmapGranularity::daily);
    EXPECT_EQ(range.labels(), (QStringList{u8("近 7 日"), u8("近 30 日")}));
    EXPECT_EQ(heatmap.labels(), (QStringList{u8("每日"), u8("每周"), u8("累计")}));

    QSignalSpy changes(&heatmap, &EnumChoiceNotifier::stateChanged);
    heatmap.setState(HeatmapGranularity::cumulative);
    // Three labels mean indexes 0 to 2. Index 7 neither changes the value nor sends a signal, so
    // the spy stays at 1.
    heatmap.setIndex(7);  // outside: ignored
    EXPECT_EQ(heatmap.state(), HeatmapGranularity::cumulative);
    EXPECT_EQ(heatmap.label(), u8("累计"));
    EXPECT_EQ(changes.count(), 1);
    range.setIndex(1);
    EXPECT_EQ(daysOf(range.state()), 30);
    EXPECT_EQ(labelOf(TrendGranularity::weekly), u8("每周"));
}

TEST(TrendOptions, TogglingASeriesTwiceGivesTheFirstSetAgainAndBothMayBeHidden)
{
    TrendSeriesNotifier series;
    const QList<TrendSeries> both{TrendSeries::added, TrendSeries::completed};
    EXPECT_EQ(series.visible(), both);
    series.toggle(TrendSeries::added);
    EXPECT_EQ(series.visible(), QList<TrendSeries>{TrendSeries::completed});
    series.toggle(TrendSeries::completed);
    EXPECT_TRUE(series.visible().isEmpty());
    // The series come back in the opposite order, completed first, yet visible() lists added
    // first: the order does not depend on the toggling.
    series.toggleCompleted();
    series.toggleAdded();
    EXPECT_EQ(series.visible(), both);
    EXPECT_EQ(labelOf(TrendSeries::completed), u8("完成"));
}

TEST(StatisticsState, TheHeatmapYearIsTheLatestYearWithActivityAndAtLeastNowsYear)
{
    struct Case
    {
        std::vector<Task> tasks;
        int year;
    };
    // With no tasks the year is that of now. A latest year of 2025 is raised to 2026, while 2028
    // lies ahead of now and is kept.
    const Case cases[] = {
        {{}, 2026},
        {{createdAt(1, "2024-05-01 09:00"), createdAt(2, "2025-05-01 09:00")}, 2026},
        {{createdAt(1, "2024-05-01 09:00"), createdAt(2, "2028-01-01 09:00")}, 2028},
    };
    for (const Case &c : cases) {
        StatisticsState state(kNow);
        state.setTasks(c.tasks);
        EXPECT_EQ(state.activityYear(), c.year);
        // The free function must agree with the state object for the same tasks.
        EXPECT_EQ(activityYearOf(computeActivityStats(c.tasks, kNow), kNow), c.year);
    }
}

TEST(StatisticsState, DerivedValuesFollowTheirInputsAndCountBuiltInTemplatesWhileLoading)
{
    StatisticsState state(kNow);
    QSignalSpy changes(&state, &StatisticsState::changed);
    // No count has been set yet, so the four built-in templates are counted.
    EXPECT_EQ(knowledgeCard(state).templates, 4);
    EXPECT_EQ(state.activityStats().totalTasks, 0);

    state.setTasks(std::vector<Task>{createdAt(1, "2026-03-04 09:00"), createdAt(2, "2026-03-05 09:00")});
    EXPECT_EQ(state.activityStats().totalTasks, 2);
    state.setDocTemplateCount(7);
    EXPECT_EQ(knowledgeCard(state).templates, 7);
    state.setDocTemplateCount(std::nullopt);
    EXPECT_EQ(knowledgeCard(state).templates, 4);
    state.setTasks(std::nullopt);
    EXPECT_EQ(state.activityStats().totalTasks, 0);
    // One signal for each of the four setter calls, those that go back to nullopt included.
    EXPECT_EQ(changes.count(), 4);
}
