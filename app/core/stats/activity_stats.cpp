#include "core/stats/activity_stats.h"

#include "core/utils/date_utils.h"

#include <algorithm>

namespace {

bool hasActivity(const DayActivityMap &byDay, const QDate &date)
{
    const std::optional<DayActivity> day = byDay.value(dayNumber(date));
    return day && day->total() >= 1;
}

std::optional<DayActivity> busiestDayOf(const DayActivityMap &byDay)
{
    std::optional<DayActivity> best;
    for (const DayActivity &day : byDay.days()) {
        if (day.total() < 1)
            continue;
        if (!best || day.total() > best->total() || (day.total() == best->total() && day.date > best->date))
            best = day;
    }
    return best;
}

int longestStreakOf(const DayActivityMap &byDay)
{
    QList<QDate> activeDays;
    for (const DayActivity &day : byDay.days()) {
        if (day.total() >= 1)
            activeDays << day.date.date();
    }
    std::sort(activeDays.begin(), activeDays.end());
    int longest = 0;
    int run = 0;
    std::optional<QDate> previous;
    for (const QDate &day : activeDays) {
        run = previous && previous->addDays(1) == day ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = day;
    }
    return longest;
}

int currentStreakOf(const DayActivityMap &byDay, const QDateTime &now)
{
    QDate day = now.date();
    if (!hasActivity(byDay, day))
        day = day.addDays(-1);
    int streak = 0;
    while (hasActivity(byDay, day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

}  // namespace

QString nameOf(HeatmapGranularity granularity)
{
    switch (granularity) {
    case HeatmapGranularity::daily:
        return QStringLiteral("daily");
    case HeatmapGranularity::weekly:
        return QStringLiteral("weekly");
    case HeatmapGranularity::cumulative:
        return QStringLiteral("cumulative");
    }
    return {};
}

QString labelOf(HeatmapGranularity granularity)
{
    switch (granularity) {
    case HeatmapGranularity::daily:
        return QStringLiteral("每日");
    case HeatmapGranularity::weekly:
        return QStringLiteral("每周");
    case HeatmapGranularity::cumulative:
        return QStringLiteral("累计");
    }
    return {};
}

int dayNumber(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

int dayNumber(const QDateTime &date)
{
    return dayNumber(date.date());
}

DayActivity &DayActivityMap::entryFor(const QDateTime &time)
{
    const int key = dayNumber(time);
    auto found = m_index.constFind(key);
    if (found == m_index.constEnd()) {
        found = m_index.insert(key, m_days.size());
        m_days.append(DayActivity{startOfDay(time), 0, 0});
    }
    return m_days[*found];
}

std::optional<DayActivity> DayActivityMap::value(int dayNumber) const
{
    const auto found = m_index.constFind(dayNumber);
    if (found == m_index.constEnd())
        return std::nullopt;
    return m_days[*found];
}

ActivityStats computeActivityStats(const std::vector<Task> &tasks, const QDateTime &now)
{
    ActivityStats stats;
    for (const Task &task : tasks) {
        ++stats.byDay.entryFor(task.createdAt()).created;
        if (task.status() == TaskStatus::done) {
            ++stats.doneTasks;
            if (task.completedAt())
                ++stats.byDay.entryFor(*task.completedAt()).completed;
        }
    }
    stats.totalTasks = int(tasks.size());
    stats.busiestDay = busiestDayOf(stats.byDay);
    stats.longestStreak = longestStreakOf(stats.byDay);
    stats.currentStreak = currentStreakOf(stats.byDay, now);
    return stats;
}
