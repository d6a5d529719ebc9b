/*
 * Holds the inputs of the statistics page and rebuilds its derived values from them. Each setter
 * replaces one input and calls recompute, which refreshes everything before emitting changed, so
 * listeners read one consistent set.
 */
#include "core/reports/statistics_state.h"

#include "core/rules/doc_templates.h"

#include <algorithm>
#include <utility>

int activityYearOf(const ActivityStats &stats, const QDateTime &now)
{
    // Starting from now's year covers an empty day list: now in 2026 with activity only in 2025
    // gives 2026.
    int year = now.date().year();
    for (const DayActivity &day : stats.byDay.days())
        year = std::max(year, day.date.date().year());
    return year;
}

StatisticsState::StatisticsState(const QDateTime &now, QObject *parent) : QObject(parent), m_now(now)
{
    recompute();
}

void StatisticsState::setTasks(std::optional<std::vector<Task>> tasks)
{
    m_tasks = tasks ? std::move(*tasks) : std::vector<Task>();
    recompute();
}

void StatisticsState::setAttachments(std::optional<std::vector<Attachment>> attachments)
{
    m_attachments = attachments ? std::move(*attachments) : std::vector<Attachment>();
    recompute();
}

void StatisticsState::setDocTemplateCount(std::optional<int> count)
{
    m_templateCount = count;
    recompute();
}

void StatisticsState::recompute()
{
    m_stats = computeActivityStats(m_tasks, m_now);
    // Must follow the line above, because the year is read from the fresh m_stats.
    m_year = activityYearOf(m_stats, m_now);
    m_cards =
        computeDomainCards(m_tasks, m_attachments, m_now, m_templateCount.value_or(int(builtinDocTemplates().size())));
    emit changed();
}
