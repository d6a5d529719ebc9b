#pragma once

#include "app_export.h"
#include "core/stats/activity_stats.h"
#include "core/stats/domain_stats.h"
#include "providers/provider_value.h"

#include <QList>

#include <memory>

class DutyRosterStore;
class HeatmapGranularityNotifier;
class ProviderFoundation;
class ReportProviders;
class TaskProviders;
class TrendGranularityNotifier;
class TrendRangeNotifier;
class TrendSeriesNotifier;

// The calendar's statistics and the duty roster: the activity and the cockpit cards over the
// live tasks, the trend chart's and the heatmap's choices, and this device's roster. Over the
// foundation's preferences, clock and "now", the task providers and the report providers'
// document templates.
class LEDRA_APP_EXPORT CalendarProviders
{
public:
    CalendarProviders(ProviderFoundation &foundation, TaskProviders &tasks, ReportProviders &reports);
    ~CalendarProviders();
    CalendarProviders(const CalendarProviders &) = delete;
    CalendarProviders &operator=(const CalendarProviders &) = delete;

    // The activity of the live tasks at the foundation's "now"; computed once per change of
    // the tasks.
    ComputedProvider<ActivityStats> &activityStatsProvider();
    // The latest year with activity, never before the year of "now".
    ComputedProvider<int> &activityYearProvider();
    // The six cockpit cards over the live tasks, all attachments and the document templates
    // (the four built-in ones counted while those load).
    ComputedProvider<QList<DomainCardData>> &domainCardsProvider();
    // The trend chart's and the heatmap's choices, held for the run.
    TrendRangeNotifier *trendRangeProvider();
    TrendGranularityNotifier *trendGranularityProvider();
    TrendSeriesNotifier *trendSeriesProvider();
    HeatmapGranularityNotifier *heatmapGranularityProvider();
    // The duty roster of this device, read from the preferences on first use.
    DutyRosterStore &dutyRosterProvider();

private:
    ProviderFoundation &m_foundation;
    TaskProviders &m_tasks;
    ReportProviders &m_reports;
    std::unique_ptr<ComputedProvider<ActivityStats>> m_activityStats;
    std::unique_ptr<ComputedProvider<int>> m_activityYear;
    std::unique_ptr<ComputedProvider<QList<DomainCardData>>> m_domainCards;
    std::unique_ptr<TrendRangeNotifier> m_trendRange;
    std::unique_ptr<TrendGranularityNotifier> m_trendGranularity;
    std::unique_ptr<TrendSeriesNotifier> m_trendSeries;
    std::unique_ptr<HeatmapGranularityNotifier> m_heatmapGranularity;
    std::unique_ptr<DutyRosterStore> m_dutyRoster;
};
