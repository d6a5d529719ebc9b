/*
 * Supplies the labels and day counts of the trend choices and keeps one visibility flag per
 * series. Toggling flips a flag and emits visibleChanged; visible() then rebuilds its list from
 * the flags, in declaration order.
 */
#include "core/reports/trend_options.h"

QString labelOf(TrendRange range)
{
    return range == TrendRange::last30 ? QStringLiteral("近 30 日") : QStringLiteral("近 7 日");
}

int daysOf(TrendRange range)
{
    return range == TrendRange::last30 ? 30 : 7;
}

QString labelOf(TrendGranularity granularity)
{
    return granularity == TrendGranularity::weekly ? QStringLiteral("每周") : QStringLiteral("每日");
}

QString labelOf(TrendSeries series)
{
    return series == TrendSeries::completed ? QStringLiteral("完成") : QStringLiteral("新增");
}

QList<TrendSeries> TrendSeriesNotifier::visible() const
{
    QList<TrendSeries> series;
    for (TrendSeries value : EnumValues<TrendSeries>::all) {
        if (isVisible(value))
            series.append(value);
    }
    return series;
}

bool TrendSeriesNotifier::isVisible(TrendSeries series) const
{
    return series == TrendSeries::added ? m_added : m_completed;
}

void TrendSeriesNotifier::toggle(TrendSeries series)
{
    // A reference, so that the flip below writes to the member. With both flags off, visible()
    // returns an empty list.
    bool &flag = series == TrendSeries::added ? m_added : m_completed;
    flag = !flag;
    emit visibleChanged();
}
