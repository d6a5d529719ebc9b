/*
 * Turns a short list of dates and counts into a per-day activity map.
 */
#pragma once

#include "core/stats/activity_stats.h"

#include <QDate>

#include <initializer_list>

namespace fixtures {

struct DayCounts
{
    QDate date;
    int created = 0;
    int completed = 0;
};

// A per-day activity map with the given days.
inline DayActivityMap activityOf(std::initializer_list<DayCounts> days)
{
    DayActivityMap map;
    for (const DayCounts &day : days) {
        // Noon keeps the moment well away from both ends of the day.
        DayActivity &entry = map.entryFor(QDateTime(day.date, QTime(12, 0)));
        // Added rather than assigned, so rows sharing an entry accumulate.
        entry.created += day.created;
        entry.completed += day.completed;
    }
    return map;
}

}  // namespace fixtures
