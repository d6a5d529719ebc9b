#pragma once

#include "core/stats/activity_stats.h"

#include <QMetaType>
#include <QObject>

// The per-day activity as one value that QML can hand on from a screen's state to the trend
// chart and the heatmap.
struct ActivityDays
{
    Q_GADGET

public:
    DayActivityMap map;

    bool operator==(const ActivityDays &) const = default;
};

Q_DECLARE_METATYPE(ActivityDays)
