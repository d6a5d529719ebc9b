#pragma once

#include "core/stats/activity_stats.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

// One year of activity laid out as the heatmap's grid: a column per week from the Monday on
// or before 1 January, a row per weekday (Monday on top). Built anew whenever an input
// changes; the canvas paints it and asks it what lies under the pointer. Pure.

struct HeatCell
{
    int column = 0;
    int row = 0;
    bool operator==(const HeatCell &) const = default;
};

// The texts of a square's tooltip.
struct HeatTooltipText
{
    QString title;
    QString detail;
    bool operator==(const HeatTooltipText &) const = default;
};

// Where the tooltip box of a square goes, in the grid's own coordinates.
struct HeatTooltipPlacement
{
    qreal left = 0;
    // Below the square: the box's top; above it: the box's bottom.
    qreal edge = 0;
    bool below = false;
};

// A month's name above its first column.
struct HeatMonthLabel
{
    int column = 0;
    QString text;
    bool operator==(const HeatMonthLabel &) const = default;
};

class HeatSnapshot
{
public:
    // Grid geometry: squares of 13 on a pitch of 16, after 16 of weekday labels on the left
    // and 15 of month labels on top.
    static constexpr qreal kCell = 13;
    static constexpr qreal kPitch = 16;
    static constexpr qreal kLeft = 16;
    static constexpr qreal kTop = 15;
    static constexpr qreal kHeight = kTop + 7 * kPitch;
    static constexpr qreal kTooltipWidth = 178;

    HeatSnapshot(int year, const DayActivityMap &byDay, HeatmapGranularity granularity, const QDateTime &now);

    int year() const { return m_year; }
    int weeks() const { return m_weeks; }
    QDate firstMonday() const { return m_firstMonday; }
    QDate today() const { return m_today; }
    HeatmapGranularity granularity() const { return m_granularity; }
    // Today's column, or -1 when today comes before the first column.
    int todayWeek() const { return m_todayWeek; }
    int todayRow() const { return m_todayRow; }
    const QList<int> &weekTotals() const { return m_weekTotals; }
    int yearTotal() const { return m_yearTotal; }
    const QList<HeatMonthLabel> &monthLabels() const { return m_monthLabels; }
    qreal width() const { return kPitch * m_weeks + kLeft; }

    QDate dateOf(int column, int row) const;
    // The date lies in the year and not after today: it has a colour and can be selected.
    bool inRange(int column, int row) const;
    // 0 (no activity) to 4.
    int levelOf(int column, int row) const;
    // The square that owns a point of the canvas; the margins belong to the nearest squares.
    HeatCell cellAt(const QPointF &point) const;
    HeatTooltipText tooltipOf(int column, int row) const;
    HeatTooltipPlacement tooltipPlacementOf(int column, int row) const;
    // Where the view scrolls on first display, for a visible width: today's week about 11
    // from the right edge.
    qreal autoScrollX(qreal visibleWidth) const;

private:
    int activityOn(const QDate &date) const;

    int m_year;
    DayActivityMap m_byDay;
    HeatmapGranularity m_granularity;
    QDate m_firstMonday;
    QDate m_today;
    int m_weeks = 1;
    int m_todayWeek = -1;
    int m_todayRow = 0;
    QList<int> m_weekTotals;
    QList<int> m_runningTotals;
    int m_yearTotal = 0;
    QList<HeatMonthLabel> m_monthLabels;
};

// The Monday on or before 1 January of the year.
QDate firstMondayOf(int year);
// The levels by count: a day's created + completed; a week's total; a running total's share
// of the year.
int dailyHeatLevel(int count);
int weeklyHeatLevel(int count);
int cumulativeHeatLevel(int running, int yearTotal);
