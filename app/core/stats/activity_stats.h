#pragma once

#include "core/db/tasks_table.h"
#include "core/models/enums.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// How active the user has been: tasks registered and completed per calendar day, the
// busiest day and the runs of active days, for the metrics row, the heatmap and the trend
// chart of the statistics page. Pure.

// The display mode of the activity heatmap; starts as `daily`.
enum class HeatmapGranularity { daily, weekly, cumulative };

template<>
struct EnumValues<HeatmapGranularity>
{
    static constexpr std::array all{HeatmapGranularity::daily, HeatmapGranularity::weekly,
                                    HeatmapGranularity::cumulative};
};

QString nameOf(HeatmapGranularity granularity);
// "每日", "每周", "累计".
QString labelOf(HeatmapGranularity granularity);

// The integer day number year * 10000 + month * 100 + day of the local date (20260305):
// the key of the per-day activity. Not the "YYYY-MM-DD" text of dayKey.
int dayNumber(const QDate &date);
int dayNumber(const QDateTime &date);

// The activity of one calendar day.
struct DayActivity
{
    // Local midnight of the day.
    QDateTime date;
    // Tasks created that day.
    int created = 0;
    // Done tasks completed that day.
    int completed = 0;

    int total() const { return created + completed; }
    bool operator==(const DayActivity &) const = default;
};

// The days with activity by day number, kept in the order each day was first met.
class DayActivityMap
{
public:
    // The day's entry, made with the day's local midnight on first use.
    DayActivity &entryFor(const QDateTime &time);

    // The entry of a day number, or nothing for a day without activity.
    std::optional<DayActivity> value(int dayNumber) const;
    bool contains(int dayNumber) const { return m_index.contains(dayNumber); }
    // The entries in the order first met.
    const QList<DayActivity> &days() const { return m_days; }
    qsizetype size() const { return m_days.size(); }
    bool isEmpty() const { return m_days.isEmpty(); }

    bool operator==(const DayActivityMap &other) const { return m_days == other.m_days; }

private:
    QList<DayActivity> m_days;
    QHash<int, qsizetype> m_index;
};

struct ActivityStats
{
    int totalTasks = 0;
    int doneTasks = 0;
    // The day with the largest created + completed; the later day between equal totals.
    std::optional<DayActivity> busiestDay;
    // Consecutive active days ending today, or yesterday when today has none yet.
    int currentStreak = 0;
    int longestStreak = 0;
    DayActivityMap byDay;

    bool operator==(const ActivityStats &) const = default;
};

// The activity of all tasks outside the recycle bin at the local time `now`.
ActivityStats computeActivityStats(const std::vector<Task> &tasks, const QDateTime &now);
