#pragma once

#include "core/reports/trend_options.h"
#include "core/stats/activity_stats.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What the trend chart card shows for its window: the buckets (days or weeks) with their
// counts, the value axis and whether there is anything to draw at all. Pure, so that the
// axis arithmetic, the week buckets and the fallbacks are tested without a window.

// One bar group or one line point: a day, or a week starting on its Monday.
struct TrendBucket
{
    // Local midnight of the day, or of the week's Monday.
    QDateTime start;
    int created = 0;
    int completed = 0;

    int total() const { return created + completed; }
    bool operator==(const TrendBucket &) const = default;
};

// The value axis: from 0 to `maximum`, a grid line and a label every `interval`.
struct TrendAxis
{
    qreal maximum = 0;
    int interval = 1;

    // The labelled values: every multiple of the interval above 0 up to the maximum.
    QList<int> labelValues() const;
    bool operator==(const TrendAxis &) const = default;
};

enum class TrendBodyKind { empty, bars, lines };

struct TrendBody
{
    TrendBodyKind kind = TrendBodyKind::empty;
    // Days for bars, weeks for lines; empty for the empty state.
    QList<TrendBucket> buckets;
    TrendAxis axis;
    bool showAdded = true;
    bool showCompleted = true;
    // More than seven bars: narrower rods and a day label every five days.
    bool dense = false;

    // Every how many buckets the bottom axis has a label.
    int labelEvery() const { return kind == TrendBodyKind::bars && dense ? 5 : 1; }
    bool operator==(const TrendBody &) const = default;
};

// The first step of 1, 2, 5, 10, 20, 50, 100, 200, 500 that is at least maxY / 3; 1000 when
// none is. About three grid lines.
int niceInterval(qreal maxY);
// The axis over buckets whose largest created + completed is `largest`: maximum
// max(largest, 2) × 1.18.
TrendAxis trendAxisFor(int largest);

// The `count` days ending with the day of `now`, oldest first, each at local midnight.
QList<QDateTime> trendDays(const QDateTime &now, int count);
// The activity of each day, a zero entry for a day without any.
QList<TrendBucket> trendDayBuckets(const QList<QDateTime> &days, const DayActivityMap &byDay);
// The days summed into weeks from Monday to Sunday, in order; the first and the last week
// may be partial.
QList<TrendBucket> aggregateWeeks(const QList<TrendBucket> &days);

// Bars need at least this much width per day; a narrower window shows weekly lines.
inline constexpr qreal kMinimumBarSlot = 9;

// The body for the window: the empty state when no series is visible or the window has no
// activity; weekly lines when asked for or when `width` is too narrow for bars; else bars.
TrendBody buildTrendBody(const DayActivityMap &byDay, const QDateTime &now, TrendRange range,
                         TrendGranularity granularity, bool showAdded, bool showCompleted, qreal width);

// The "MM-DD" label of a bucket.
QString trendBucketLabel(const TrendBucket &bucket);
// The bars' tooltip: the day, then both counts, whatever series are visible.
QString trendBarTooltip(const TrendBucket &bucket);
// A point's value as a whole number, with one decimal when it is not whole.
QString trendPointText(qreal value);

// Where things go inside a chart of a given size.
class TrendGeometry
{
public:
    // Space for the value labels on the left and the bucket labels below.
    static constexpr qreal kLeftReserve = 24;
    static constexpr qreal kBottomReserve = 18;
    // The lines' first and last points stay this far inside the plot.
    static constexpr qreal kLineInset = 14;

    TrendGeometry(const TrendBody &body, const QSizeF &size);

    QRectF plot() const { return m_plot; }
    // The vertical position of a value of the axis.
    qreal yOf(qreal value) const;
    // The centre of bar group or line point `index`.
    qreal xOf(int index) const;
    // The rods of a bar group, created first then completed, for the visible series;
    // `grow` (0 to 1) scales their heights.
    QList<QRectF> rodsOf(int index, qreal grow = 1) const;
    // The bucket under a horizontal position, or -1 outside the plot.
    int bucketAt(qreal x) const;

private:
    TrendBody m_body;
    QRectF m_plot;
};

// The dashed line of the empty state: the left ends of the dashes on a canvas of that width.
QList<qreal> dashStarts(qreal width);
