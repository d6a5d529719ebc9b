/*
 * Turns one year's daily activity into a heatmap grid of week columns and weekday rows, Monday
 * first. The constructor works out the week totals, running totals and month labels once, as of
 * the given time; the other methods answer from these and from the daily map. A cell's date is
 * counted from the first Monday, which ties colours, tooltips and positions to the same column and
 * row.
 */
#include "design_system/heat_snapshot.h"

#include <algorithm>
#include <cmath>

namespace {

QString monthDay(const QDate &date)
{
    return QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

const QString kWeekdays[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                             QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};

}  // namespace

// The Monday of the week holding 1 January, often in the year before: 1 January 2025 is a
// Wednesday (3), so it goes back two days to 30 December 2024.
QDate firstMondayOf(int year)
{
    const QDate first(year, 1, 1);
    return first.addDays(1 - first.dayOfWeek());
}

int dailyHeatLevel(int count)
{
    if (count <= 0)
        return 0;
    if (count == 1)
        return 1;
    if (count <= 3)
        return 2;
    if (count <= 6)
        return 3;
    return 4;
}

int weeklyHeatLevel(int count)
{
    if (count <= 0)
        return 0;
    // The steps at 7, 14 and 28 equal an average of one, two and four a day.
    if (count <= 6)
        return 1;
    if (count <= 13)
        return 2;
    if (count <= 27)
        return 3;
    return 4;
}

int cumulativeHeatLevel(int running, int yearTotal)
{
    if (running <= 0 || yearTotal <= 0)
        return 0;
    // Divided as double, since integers would give 0 below the full total. A share on a boundary
    // takes the higher level: 25 of 100 gives 2.
    const double share = double(running) / yearTotal;
    if (share < 0.25)
        return 1;
    if (share < 0.5)
        return 2;
    if (share < 0.75)
        return 3;
    return 4;
}

HeatSnapshot::HeatSnapshot(int year, const DayActivityMap &byDay, HeatmapGranularity granularity, const QDateTime &now)
    : m_year(year), m_byDay(byDay), m_granularity(granularity), m_firstMonday(firstMondayOf(year)), m_today(now.date())
{
    const QDate lastDay(year, 12, 31);
    // Tested before dividing, because integer division rounds towards zero and would put a day
    // shortly before the grid in column 0.
    m_todayWeek = m_today < m_firstMonday ? -1 : int(m_firstMonday.daysTo(m_today) / 7);
    // A leap year that starts on a Sunday touches 54 weeks, the upper limit; 2025 touches 53.
    m_weeks = std::clamp(std::max(int(m_firstMonday.daysTo(lastDay) / 7) + 1, m_todayWeek + 1), 1, 54);
    m_todayRow = m_today.dayOfWeek() - 1;

    m_weekTotals = QList<int>(m_weeks, 0);
    for (const DayActivity &day : byDay.days()) {
        const QDate date = day.date.date();
        // The first and last weeks can hold days of the neighbouring years; these and future days
        // stay out of the totals.
        if (date.year() != year || date > m_today)
            continue;
        const qint64 column = m_firstMonday.daysTo(date) / 7;
        if (column < 0 || column >= m_weeks)
            continue;
        m_weekTotals[column] += day.total();
    }
    int running = 0;
    // Weeks after today add 0 and so repeat the last running total. as_const keeps the loop from
    // detaching the list.
    for (int total : std::as_const(m_weekTotals)) {
        running += total;
        m_runningTotals.append(running);
    }
    m_yearTotal = running;

    int previous = -1;
    for (int month = 1; month <= 12; ++month) {
        // The label stands over the week holding the first of the month: 1 February 2025 is 33
        // days after the first Monday, so column 4.
        const int column = int(m_firstMonday.daysTo(QDate(year, month, 1)) / 7);
        if (column < 0 || column >= m_weeks || (previous >= 0 && column - previous < 2))
            continue;
        m_monthLabels.append({column, QStringLiteral("%1月").arg(month)});
        previous = column;
    }
}

QDate HeatSnapshot::dateOf(int column, int row) const
{
    return m_firstMonday.addDays(column * 7 + row);
}

// False for the neighbouring years' days in the outer columns and for days after today. levelOf()
// does not apply this test.
bool HeatSnapshot::inRange(int column, int row) const
{
    const QDate date = dateOf(column, row);
    return date.year() == m_year && date <= m_today;
}

int HeatSnapshot::activityOn(const QDate &date) const
{
    const std::optional<DayActivity> day = m_byDay.value(dayNumber(date));
    return day ? day->total() : 0;
}

int HeatSnapshot::levelOf(int column, int row) const
{
    if (column < 0 || column >= m_weeks)
        return 0;
    switch (m_granularity) {
    case HeatmapGranularity::daily:
        return dailyHeatLevel(activityOn(dateOf(column, row)));
    case HeatmapGranularity::weekly:
        // The row plays no part here or in the cumulative case, so a whole column shares one
        // level.
        return weeklyHeatLevel(m_weekTotals[column]);
    case HeatmapGranularity::cumulative:
        return cumulativeHeatLevel(m_runningTotals[column], m_yearTotal);
    }
    return 0;
}

HeatCell HeatSnapshot::cellAt(const QPointF &point) const
{
    // A point outside the grid snaps to the nearest column and row, so the result is a valid cell.
    const int column = std::clamp(int(std::floor((point.x() - kLeft) / kPitch)), 0, m_weeks - 1);
    const int row = std::clamp(int(std::floor((point.y() - kTop) / kPitch)), 0, 6);
    return {column, row};
}

HeatTooltipText HeatSnapshot::tooltipOf(int column, int row) const
{
    const QDate monday = dateOf(column, 0);
    const QDate sunday = dateOf(column, 6);
    switch (m_granularity) {
    case HeatmapGranularity::weekly:
        // Names the full week, even where some of its days lie outside the year and are not in the
        // total. value() gives 0 for a column out of range.
        return {monthDay(monday) + QStringLiteral(" ~ ") + monthDay(sunday),
                QStringLiteral("本周合计 %1").arg(m_weekTotals.value(column))};
    case HeatmapGranularity::cumulative:
        return {QStringLiteral("截至 ") + monthDay(sunday),
                QStringLiteral("年内累计 %1").arg(m_runningTotals.value(column))};
    case HeatmapGranularity::daily:
        break;
    }
    const QDate date = dateOf(column, row);
    const std::optional<DayActivity> day = m_byDay.value(dayNumber(date));
    return {monthDay(date) + QStringLiteral(" · 周") + kWeekdays[std::clamp(row, 0, 6)],
            QStringLiteral("新增 %1 · 完成 %2").arg(day ? day->created : 0).arg(day ? day->completed : 0)};
}

HeatTooltipPlacement HeatSnapshot::tooltipPlacementOf(int column, int row) const
{
    HeatTooltipPlacement placement;
    // Kept at 0 or more, since std::clamp needs its lower bound not to exceed the upper one when
    // the tooltip is wider than the grid.
    const qreal maxLeft = std::max<qreal>(0, width() - kTooltipWidth);
    placement.left = std::clamp(kPitch * column + kLeft + 8 - kTooltipWidth / 2, qreal(0), maxLeft);
    const qreal y = kPitch * row + kTop + 8;
    placement.below = y > 63.5;
    // The edge lies 10 from the anchor on the chosen side: a `y` of 70 gives 80, a `y` of 60 gives
    // 50.
    placement.edge = placement.below ? y + 10 : y - 10;
    return placement;
}

qreal HeatSnapshot::autoScrollX(qreal visibleWidth) const
{
    if (m_todayWeek < 0)
        return 0;
    const qreal maxScroll = std::max<qreal>(0, width() - visibleWidth);
    // Before clamping, this puts kPitch * m_todayWeek 40 short of the right end of the visible
    // width; early weeks clamp to 0.
    return std::clamp(kPitch * m_todayWeek - visibleWidth + 40, qreal(0), maxScroll);
}
