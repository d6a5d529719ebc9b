#include "providers/calendar_providers.h"

#include "core/calendar/duty_roster_store.h"
#include "core/reports/statistics_state.h"
#include "core/reports/trend_options.h"
#include "core/rules/doc_templates.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"
#include "providers/report_providers.h"
#include "providers/task_providers.h"

CalendarProviders::CalendarProviders(ProviderFoundation &foundation, TaskProviders &tasks, ReportProviders &reports)
    : m_foundation(foundation), m_tasks(tasks), m_reports(reports)
{
}

CalendarProviders::~CalendarProviders() = default;

ComputedProvider<ActivityStats> &CalendarProviders::activityStatsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    return computedSlot<ActivityStats>(
        m_activityStats,
        [this, &tasks] { return computeActivityStats(tasks.valueOrEmpty(), m_foundation.nowProvider()); },
        {&tasks, &m_foundation.nowNotifier()});
}

ComputedProvider<int> &CalendarProviders::activityYearProvider()
{
    ComputedProvider<ActivityStats> &stats = activityStatsProvider();
    return computedSlot<int>(m_activityYear,
                             [this, &stats] { return activityYearOf(stats.value(), m_foundation.nowProvider()); },
                             {&stats, &m_foundation.nowNotifier()});
}

ComputedProvider<QList<DomainCardData>> &CalendarProviders::domainCardsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    StreamProvider<std::vector<Attachment>> &attachments = m_tasks.allAttachmentsProvider();
    StreamProvider<QList<DocTemplate>> &templates = m_reports.docTemplatesProvider();
    return computedSlot<QList<DomainCardData>>(
        m_domainCards,
        [this, &tasks, &attachments, &templates] {
            const QList<DocTemplate> *loaded = templates.latest();
            const int templateCount = int(loaded ? loaded->size() : builtinDocTemplates().size());
            return computeDomainCards(tasks.valueOrEmpty(), attachments.valueOrEmpty(), m_foundation.nowProvider(),
                                      templateCount);
        },
        {&tasks, &attachments, &templates, &m_foundation.nowNotifier()});
}

TrendRangeNotifier *CalendarProviders::trendRangeProvider()
{
    return plainSlot(m_trendRange);
}

TrendGranularityNotifier *CalendarProviders::trendGranularityProvider()
{
    return plainSlot(m_trendGranularity);
}

TrendSeriesNotifier *CalendarProviders::trendSeriesProvider()
{
    return plainSlot(m_trendSeries);
}

HeatmapGranularityNotifier *CalendarProviders::heatmapGranularityProvider()
{
    return plainSlot(m_heatmapGranularity);
}

DutyRosterStore &CalendarProviders::dutyRosterProvider()
{
    if (!m_dutyRoster) {
        m_dutyRoster = std::make_unique<DutyRosterStore>(m_foundation.prefsProvider(), m_foundation.clock(),
                                                         [this] { return m_foundation.nowProvider().date(); });
    }
    return *m_dutyRoster;
}
