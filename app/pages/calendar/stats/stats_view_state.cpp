#include "pages/calendar/stats/stats_view_state.h"

#include "core/stats/activity_stats.h"
#include "core/utils/date_utils.h"
#include "design_system/category_style.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

QVariantMap cell(const QString &key, int value, const QString &label, const QVariant &extra = {},
                 const QString &extraName = QStringLiteral("sub"))
{
    QVariantMap map{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    map.insert(extraName, extra.isValid() ? extra : QVariant(QString()));
    return map;
}

// The mini bars' heights: 2 each without any items, else each count's share of the largest
// of 14, at least 2.
QVariantList barHeights(const QList<int> &buckets)
{
    const int largest = buckets.isEmpty() ? 0 : *std::max_element(buckets.cbegin(), buckets.cend());
    QVariantList heights;
    for (int count : buckets)
        heights.append(largest == 0 ? 2.0 : std::clamp(double(count) / largest * 14.0, 2.0, 14.0));
    return heights;
}

QVariantMap domainRow(const DomainCardData &card)
{
    const std::optional<QString> category = taskCategoryOfDomain(card.key);
    const bool isTask = category.has_value();
    QString icon;
    QColor color;
    if (isTask) {
        const CategoryStyle style = CategoryStyle::of(*category);
        icon = style.icon;
        color = style.color;
    } else if (card.key == QStringLiteral("cabinet")) {
        icon = QStringLiteral("folder_copy");
        color = QColor(0xD9, 0x82, 0x0A);
    } else {
        icon = QStringLiteral("menu_book");
        color = QColor(0x30, 0xB1, 0x5C);
    }
    QString unitLine;
    QString subLine;
    if (isTask) {
        unitLine = card.unit + QStringLiteral(" · 累计");
        subLine = QStringLiteral("办结 %1 · 在办 %2").arg(card.done).arg(card.total - card.done);
    } else if (card.key == QStringLiteral("cabinet")) {
        unitLine = card.unit + QStringLiteral(" · 在柜");
        subLine = QStringLiteral("本月新增 %1 份").arg(card.thisMonth);
    } else {
        unitLine = card.unit + QStringLiteral(" · 在库");
        subLine = QStringLiteral("模板 %1 套 · 沉淀 %2 条").arg(card.templates).arg(card.total - card.templates);
    }
    const double rate = card.doneRate();
    return {{QStringLiteral("key"), card.key},
            {QStringLiteral("title"), card.title},
            {QStringLiteral("isTask"), isTask},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("color"), color},
            {QStringLiteral("total"), card.total},
            {QStringLiteral("unitLine"), unitLine},
            {QStringLiteral("subLine"), subLine},
            {QStringLiteral("rate"), rate},
            // The nearest whole percent, halves away from zero.
            {QStringLiteral("percentText"), QString::number(std::lround(rate * 100)) + QLatin1Char('%')},
            {QStringLiteral("badgeText"),
             isTask && card.inHand() > 0 ? QStringLiteral("在办 %1").arg(card.inHand()) : QString()},
            {QStringLiteral("bars"), barHeights(card.weekly.value_or(QList<int>()))},
            {QStringLiteral("latestDate"), card.latest ? fmtMd(card.latest->first) + QLatin1Char(' ') : QString()},
            {QStringLiteral("latestTitle"), card.latest ? card.latest->second : QStringLiteral("暂无记录")}};
}

}  // namespace

StatsViewState::StatsViewState(QObject *parent) : QObject(parent), m_domainRows({"key", "card"})
{
    setInputs({}, {}, QDate::currentDate().year(), {}, QDateTime::currentDateTime());
}

void StatsViewState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void StatsViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    for (ProviderNotifier *input : std::initializer_list<ProviderNotifier *>{
             &providers.tasks().taskStatsProvider(), &providers.calendar().activityStatsProvider(),
             &providers.calendar().activityYearProvider(), &providers.calendar().domainCardsProvider()}) {
        connect(input, &ProviderNotifier::changed, this, &StatsViewState::scheduleRefresh, Qt::UniqueConnection);
    }
    connect(providers.calendar().heatmapGranularityProvider(), &EnumChoiceNotifier::stateChanged, this,
            &StatsViewState::granularityChanged);
    refresh();
    emit granularityChanged();
}

// One change of the tasks reaches the view through several providers at once: the view
// reads them all once, after the last has said so.
void StatsViewState::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &StatsViewState::refresh, Qt::QueuedConnection);
}

void StatsViewState::refresh()
{
    m_refreshQueued = false;
    if (!m_providers)
        return;
    ProviderContainer &p = *m_providers;
    setInputs(p.tasks().taskStatsProvider().value(), p.calendar().activityStatsProvider().value(),
              p.calendar().activityYearProvider().value(), p.calendar().domainCardsProvider().value(),
              p.foundation().nowProvider());
}

void StatsViewState::setInputs(const TaskStats &taskStats, const ActivityStats &activity, int year,
                               const QList<DomainCardData> &cards, const QDateTime &now)
{
    const QVariantList activeBefore = m_activeCells;
    const QVariantList metricsBefore = m_metricCells;
    const QVariantList domainsBefore = m_domains;
    const ActivityDays byDayBefore = m_byDay;
    const QDateTime nowBefore = m_now;
    const int yearBefore = m_year;
    m_activeCells = {cell(QStringLiteral("stats_active_in_progress"), taskStats.inProgress, QStringLiteral("进行中"),
                          QStringLiteral("ink"), QStringLiteral("color")),
                     cell(QStringLiteral("stats_active_due_today"), taskStats.dueToday, QStringLiteral("今日到期"),
                          QStringLiteral("green"), QStringLiteral("color")),
                     cell(QStringLiteral("stats_active_overdue"), taskStats.overdue, QStringLiteral("已超期"),
                          QStringLiteral("red"), QStringLiteral("color")),
                     cell(QStringLiteral("stats_active_done_this_week"), taskStats.doneThisWeek,
                          QStringLiteral("本周办结"), QStringLiteral("green"), QStringLiteral("color"))};

    const std::optional<DayActivity> &peak = activity.busiestDay;
    const QString peakSub =
        peak ? QStringLiteral("%1月%2日").arg(peak->date.date().month()).arg(peak->date.date().day()) : QString();
    m_metricCells = {
        cell(QStringLiteral("stats_metric_total_tasks"), activity.totalTasks, QStringLiteral("累计任务数")),
        cell(QStringLiteral("stats_metric_peak"), peak ? peak->total() : 0, QStringLiteral("单日峰值"), peakSub),
        cell(QStringLiteral("stats_metric_total_done"), activity.doneTasks, QStringLiteral("累计办结数")),
        cell(QStringLiteral("stats_metric_current_streak"), activity.currentStreak, QStringLiteral("当前连续天数")),
        cell(QStringLiteral("stats_metric_longest_streak"), activity.longestStreak, QStringLiteral("最长连续天数"))};

    m_domains.clear();
    QList<QVariantMap> rows;
    for (const DomainCardData &card : cards) {
        const QVariantMap row = domainRow(card);
        m_domains.append(row);
        rows.append({{QStringLiteral("key"), card.key}, {QStringLiteral("card"), row}});
    }
    m_domainRows.setRows(rows);

    m_byDay = ActivityDays{activity.byDay};
    m_now = now;
    m_year = year;
    int yearTotal = 0;
    for (const DayActivity &day : activity.byDay.days()) {
        if (day.date.date().year() == year)
            yearTotal += day.total();
    }
    m_yearTotalText = QStringLiteral("%1 年共 %2 项活动").arg(year).arg(yearTotal);
    // The cards are made again only when something they show changed.
    if (m_activeCells != activeBefore || m_metricCells != metricsBefore || m_domains != domainsBefore
        || !(m_byDay == byDayBefore) || m_now != nowBefore || m_year != yearBefore)
        emit changed();
}

int StatsViewState::heatmapGranularity() const
{
    return m_providers ? m_providers->calendar().heatmapGranularityProvider()->index() : m_ownGranularity.index();
}

void StatsViewState::setHeatmapGranularity(int index)
{
    if (m_providers) {
        m_providers->calendar().heatmapGranularityProvider()->setIndex(index);
        return;
    }
    const int before = m_ownGranularity.index();
    m_ownGranularity.setIndex(index);
    if (m_ownGranularity.index() != before)
        emit granularityChanged();
}

QStringList StatsViewState::heatmapLabels() const
{
    return m_ownGranularity.labels();
}

EnumChoiceNotifier *StatsViewState::trendRange() const
{
    return m_providers ? m_providers->calendar().trendRangeProvider() : nullptr;
}

EnumChoiceNotifier *StatsViewState::trendGranularity() const
{
    return m_providers ? m_providers->calendar().trendGranularityProvider() : nullptr;
}

TrendSeriesNotifier *StatsViewState::trendSeries() const
{
    return m_providers ? m_providers->calendar().trendSeriesProvider() : nullptr;
}

bool StatsViewState::openDomain(const QString &key)
{
    if (!m_providers)
        return false;
    if (const std::optional<QString> category = taskCategoryOfDomain(key)) {
        m_providers->taskList().categoryFilterProvider()->set(*category);
        TabIndexNotifier::of(*m_providers).setIndex(0);
        return true;
    }
    if (key == QStringLiteral("cabinet")) {
        m_providers->shell().navigator()->push(QStringLiteral("/cabinet"));
    } else if (key == QStringLiteral("knowledge")) {
        m_providers->shell().navigator()->push(QStringLiteral("/knowledge"));
    }
    return false;
}

void StatsViewState::openDomainOnDesktop(const QString &key)
{
    if (!m_providers)
        return;
    DesktopState &desktop = DesktopState::of(*m_providers);
    if (const std::optional<QString> category = taskCategoryOfDomain(key)) {
        m_providers->taskList().categoryFilterProvider()->set(*category);
        desktop.section.set(DesktopSection::workbench);
    } else if (key == QStringLiteral("cabinet")) {
        desktop.section.set(DesktopSection::cabinet);
    } else if (key == QStringLiteral("knowledge")) {
        desktop.section.set(DesktopSection::knowledge);
    }
}
