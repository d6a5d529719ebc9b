// The statistics view's texts from the shared statistics values: the cells, the cockpit
// cards and the heat map's year line; where a cockpit card leads in the desktop shell.
#include "core/stats/activity_stats.h"
#include "core/stats/domain_stats.h"
#include "core/tasks/timeline.h"
#include "pages/calendar/stats/stats_view_state.h"
#include "pages/shell/desktop/desktop_state.h"
#include "providers/container_fixture.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDateTime kStatsNow = localAt("2026-03-06 10:00");

Task meeting(qint64 id, bool done, const char *created)
{
    TasksCompanion fields{.id = id, .name = u8("周例会"), .category = u8("会议")};
    fields.status = done ? TaskStatus::done : TaskStatus::progress;
    fields.createdAt = localAt(created);
    fields.updatedAt = localAt(created);
    if (done)
        fields.completedAt = localAt("2026-03-05 16:00");
    return taskRow(fields);
}

QVariantMap domainOf(const StatsViewState &state, const QString &key)
{
    for (const QVariant &row : state.domains()) {
        if (row.toMap().value(QStringLiteral("key")) == key)
            return row.toMap();
    }
    return {};
}

void show(StatsViewState &state, const std::vector<Task> &tasks, const std::vector<Attachment> &files = {})
{
    const ActivityStats activity = computeActivityStats(tasks, kStatsNow);
    state.setInputs(computeStats(tasks, kStatsNow), activity, 2026, computeDomainCards(tasks, files, kStatsNow, 4),
                    kStatsNow);
}

TEST(StatsViewState, WithoutDataEveryCountIsZeroAndEveryCardSaysSo)
{
    StatsViewState state;
    show(state, {});
    ASSERT_EQ(state.domains().size(), 6);
    const QVariantMap peak = state.metricCells().at(1).toMap();
    EXPECT_EQ(peak.value(QStringLiteral("key")).toString(), QStringLiteral("stats_metric_peak"));
    EXPECT_EQ(peak.value(QStringLiteral("value")).toInt(), 0);
    EXPECT_EQ(peak.value(QStringLiteral("sub")).toString(), QString());

    const QVariantMap meetings = domainOf(state, QStringLiteral("meeting"));
    EXPECT_EQ(meetings.value(QStringLiteral("percentText")).toString(), QStringLiteral("0%"));
    EXPECT_EQ(meetings.value(QStringLiteral("rate")).toDouble(), 0.0);
    EXPECT_EQ(meetings.value(QStringLiteral("badgeText")).toString(), QString());
    for (const QVariant &row : state.domains()) {
        EXPECT_EQ(row.toMap().value(QStringLiteral("latestTitle")).toString(), QStringLiteral("暂无记录"));
        EXPECT_EQ(row.toMap().value(QStringLiteral("latestDate")).toString(), QString());
    }
    // The knowledge card still counts the templates; the cabinet's bars stand 2 high.
    const QVariantMap knowledge = domainOf(state, QStringLiteral("knowledge"));
    EXPECT_EQ(knowledge.value(QStringLiteral("total")).toInt(), 4);
    EXPECT_EQ(knowledge.value(QStringLiteral("subLine")).toString(), QStringLiteral("模板 4 套 · 沉淀 0 条"));
    EXPECT_EQ(knowledge.value(QStringLiteral("unitLine")).toString(), QStringLiteral("条 · 在库"));
    EXPECT_EQ(domainOf(state, QStringLiteral("cabinet")).value(QStringLiteral("bars")).toList(),
              (QVariantList{2.0, 2.0, 2.0, 2.0, 2.0}));
    EXPECT_EQ(state.yearTotalText(), QStringLiteral("2026 年共 0 项活动"));
}

TEST(StatsViewState, ATaskDomainShowsItsDoneShareAndWhatIsStillInHand)
{
    StatsViewState state;
    show(state, {meeting(1, true, "2026-03-02 09:00"), meeting(2, true, "2026-03-03 09:00"),
                 meeting(3, false, "2026-03-05 09:00")});
    QVariantMap meetings = domainOf(state, QStringLiteral("meeting"));
    EXPECT_EQ(meetings.value(QStringLiteral("percentText")).toString(), QStringLiteral("67%"));
    EXPECT_EQ(meetings.value(QStringLiteral("subLine")).toString(), QStringLiteral("办结 2 · 在办 1"));
    EXPECT_EQ(meetings.value(QStringLiteral("badgeText")).toString(), QStringLiteral("在办 1"));
    EXPECT_EQ(meetings.value(QStringLiteral("unitLine")).toString(), QStringLiteral("场 · 累计"));
    EXPECT_EQ(meetings.value(QStringLiteral("latestDate")).toString(), QStringLiteral("03-05 "));
    // The busiest day: two completions and a new task on the 5th.
    const QVariantMap peak = state.metricCells().at(1).toMap();
    EXPECT_EQ(peak.value(QStringLiteral("value")).toInt(), 3);
    EXPECT_EQ(peak.value(QStringLiteral("sub")).toString(), QStringLiteral("3月5日"));
    EXPECT_EQ(state.yearTotalText(), QStringLiteral("2026 年共 5 项活动"));
    EXPECT_EQ(state.activeCells().at(0).toMap().value(QStringLiteral("value")).toInt(), 1);

    show(state, {meeting(1, true, "2026-03-02 09:00"), meeting(2, true, "2026-03-03 09:00")});
    meetings = domainOf(state, QStringLiteral("meeting"));
    EXPECT_EQ(meetings.value(QStringLiteral("percentText")).toString(), QStringLiteral("100%"));
    EXPECT_EQ(meetings.value(QStringLiteral("badgeText")).toString(), QString());
}

TEST(StatsViewState, TheHeatmapGranularityStartsDailyAndFollowsTheSwitch)
{
    StatsViewState state;
    EXPECT_EQ(state.heatmapGranularity(), 0);
    EXPECT_EQ(state.heatmapLabels(),
              (QStringList{QStringLiteral("每日"), QStringLiteral("每周"), QStringLiteral("累计")}));
    state.setHeatmapGranularity(2);
    EXPECT_EQ(state.heatmapGranularity(), 2);
    state.setHeatmapGranularity(7);
    EXPECT_EQ(state.heatmapGranularity(), 2);
}

class StatsViewOnTheDesktopTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        state.attach(*container);
    }

    StatsViewState state;
};

TEST_F(StatsViewOnTheDesktopTest, ACockpitCardLeadsToItsPlaceInTheShell)
{
    DesktopState &desktop = DesktopState::of(*container);
    desktop.section.set(DesktopSection::dataStats);
    ASSERT_TRUE(desktop.layout.state().midCollapsed);
    state.openDomainOnDesktop(QStringLiteral("meeting"));
    EXPECT_EQ(container->taskList().categoryFilterProvider()->categoryText(), QStringLiteral("会议"));
    EXPECT_EQ(desktop.section.value(), DesktopSection::workbench);
    EXPECT_FALSE(desktop.layout.state().midCollapsed);

    state.openDomainOnDesktop(QStringLiteral("cabinet"));
    EXPECT_EQ(desktop.section.value(), DesktopSection::cabinet);
    state.openDomainOnDesktop(QStringLiteral("knowledge"));
    EXPECT_EQ(desktop.section.value(), DesktopSection::knowledge);
    // A card that leads nowhere leaves the shell where it is.
    state.openDomainOnDesktop(QStringLiteral("weather"));
    EXPECT_EQ(desktop.section.value(), DesktopSection::knowledge);
}

}  // namespace
