#pragma once

#include "core/stats/activity_stats.h"
#include "core/reports/enum_choice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The choices of the trend chart and the activity heatmap on the statistics page. Held in
// memory for the run; each starts afresh at the next start.

// The chart's window.
enum class TrendRange { last7, last30 };
// The chart's bucket size.
enum class TrendGranularity { daily, weekly };
// The chart's series: tasks created, tasks completed.
enum class TrendSeries { added, completed };

template<>
struct EnumValues<TrendRange>
{
    static constexpr std::array all{TrendRange::last7, TrendRange::last30};
};
template<>
struct EnumValues<TrendGranularity>
{
    static constexpr std::array all{TrendGranularity::daily, TrendGranularity::weekly};
};
template<>
struct EnumValues<TrendSeries>
{
    static constexpr std::array all{TrendSeries::added, TrendSeries::completed};
};

// "近 7 日", "近 30 日".
QString labelOf(TrendRange range);
// 7, 30.
int daysOf(TrendRange range);
// "每日", "每周".
QString labelOf(TrendGranularity granularity);
// "新增", "完成".
QString labelOf(TrendSeries series);

// Starts at last7.
class TrendRangeNotifier final : public EnumNotifier<TrendRange>
{
public:
    explicit TrendRangeNotifier(QObject *parent = nullptr) : EnumNotifier(TrendRange::last7, parent) {}
};

// Starts at daily.
class TrendGranularityNotifier final : public EnumNotifier<TrendGranularity>
{
public:
    explicit TrendGranularityNotifier(QObject *parent = nullptr) : EnumNotifier(TrendGranularity::daily, parent) {}
};

// Starts at daily.
class HeatmapGranularityNotifier final : public EnumNotifier<HeatmapGranularity>
{
public:
    explicit HeatmapGranularityNotifier(QObject *parent = nullptr) : EnumNotifier(HeatmapGranularity::daily, parent) {}
};

// The visible series of the trend chart; both at first. Both may be hidden.
class TrendSeriesNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool addedVisible READ addedVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool completedVisible READ completedVisible NOTIFY visibleChanged)

public:
    using QObject::QObject;

    // The visible series in declaration order.
    QList<TrendSeries> visible() const;
    bool isVisible(TrendSeries series) const;
    bool addedVisible() const { return isVisible(TrendSeries::added); }
    bool completedVisible() const { return isVisible(TrendSeries::completed); }

    // Shows a hidden series, hides a visible one.
    void toggle(TrendSeries series);
    Q_INVOKABLE void toggleAdded() { toggle(TrendSeries::added); }
    Q_INVOKABLE void toggleCompleted() { toggle(TrendSeries::completed); }

signals:
    void visibleChanged();

private:
    bool m_added = true;
    bool m_completed = true;
};
