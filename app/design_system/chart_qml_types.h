#pragma once

// The chart inputs as QML sees them: the activity value and the notifiers of the statistics
// page's trend and heatmap choices, which screens hand to the charts.

#include "core/reports/enum_choice.h"
#include "core/reports/trend_options.h"
#include "design_system/activity_days.h"

#include <QtQml/qqmlregistration.h>

struct ActivityDaysForeign
{
    Q_GADGET
    QML_FOREIGN(ActivityDays)
    QML_VALUE_TYPE(activityDays)
};

struct EnumChoiceNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(EnumChoiceNotifier)
    QML_NAMED_ELEMENT(EnumChoiceNotifier)
    QML_UNCREATABLE("Held by the provider container.")
};

struct TrendSeriesNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(TrendSeriesNotifier)
    QML_NAMED_ELEMENT(TrendSeriesNotifier)
    QML_UNCREATABLE("Held by the provider container.")
};
