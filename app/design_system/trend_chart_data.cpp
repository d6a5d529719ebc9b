/*
 * Turns per-day activity counts into a drawable body, and that body plus a size into positions.
 * buildTrendBody() lists the window's days, fills in their counts, picks daily bars or weekly
 * lines and fits the axis to the largest bucket; TrendGeometry then maps buckets and values to
 * plot coordinates. A TrendGeometry keeps its own copy of the body, so a new one is needed when
 * the body or the size changes.
 */
#include "design_system/trend_chart_data.h"

#include <algorithm>
#include <cmath>

QList<int> TrendAxis::labelValues() const
{
    QList<int> values;
    // An interval of 0 would never carry the value past the maximum, and the loop would not end.
    if (interval <= 0)
        return values;
    for (int value = interval; value <= maximum; value += interval)
        values.append(value);
    return values;
}

int niceInterval(qreal maxY)
{
    static constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500};
    for (int step : kSteps) {
        if (step >= maxY / 3)
            return step;
    }
    return 1000;
}

TrendAxis trendAxisFor(int largest)
{
    // The floor of 2 keeps a usable axis for tiny counts, and the factor leaves headroom above the
    // largest value. For 10 the maximum is 11.8, a third of which is 3.93, so the interval is 5
    // and the labels are 5 and 10.
    const qreal maximum = std::max(largest, 2) * 1.18;
    return {maximum, niceInterval(maximum)};
}

QList<QDateTime> trendDays(const QDateTime &now, int count)
{
    // Whole calendar days back from today, so that every entry is a local midnight even
    // where a day is not 24 hours long.
    const QDate today = now.date();
    QList<QDateTime> days;
    days.reserve(count);
    for (int i = 0; i < count; ++i)
        days.append(QDateTime(today.addDays(i - (count - 1)), QTime(0, 0)));
    return days;
}

QList<TrendBucket> trendDayBuckets(const QList<QDateTime> &days, const DayActivityMap &byDay)
{
    QList<TrendBucket> buckets;
    buckets.reserve(days.size());
    for (const QDateTime &day : days) {
        TrendBucket bucket{day};
        if (const std::optional<DayActivity> activity = byDay.value(dayNumber(day))) {
            bucket.created = activity->created;
            bucket.completed = activity->completed;
        }
        buckets.append(bucket);
    }
    return buckets;
}

QList<TrendBucket> aggregateWeeks(const QList<TrendBucket> &days)
{
    QList<TrendBucket> weeks;
    for (const TrendBucket &day : days) {
        const QDate date = day.start.date();
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday steps back 2 days, a
        // Sunday 6.
        const QDateTime monday(date.addDays(1 - date.dayOfWeek()), QTime(0, 0));
        // Only the last week is compared, so the days must come in date order; otherwise a week
        // could appear twice.
        if (!weeks.isEmpty() && weeks.last().start == monday) {
            weeks.last().created += day.created;
            weeks.last().completed += day.completed;
        } else {
            weeks.append({monday, day.created, day.completed});
        }
    }
    return weeks;
}

TrendBody buildTrendBody(const DayActivityMap &byDay, const QDateTime &now, TrendRange range,
                         TrendGranularity granularity, bool showAdded, bool showCompleted, qreal width)
{
    TrendBody body;
    body.showAdded = showAdded;
    body.showCompleted = showCompleted;
    const QList<TrendBucket> days = trendDayBuckets(trendDays(now, daysOf(range)), byDay);
    const bool anyActivity =
        std::any_of(days.begin(), days.end(), [](const TrendBucket &day) { return day.total() > 0; });
    // Returning here leaves the kind empty and the axis maximum 0. It also rules out an empty day
    // list before the division below.
    if ((!showAdded && !showCompleted) || !anyActivity)
        return body;

    const bool barsFit = width / days.size() >= kMinimumBarSlot;
    if (granularity == TrendGranularity::daily && barsFit) {
        body.kind = TrendBodyKind::bars;
        body.buckets = days;
        body.dense = days.size() > 7;
    } else {
        body.kind = TrendBodyKind::lines;
        body.buckets = aggregateWeeks(days);
    }
    // Both counts enter the scale even when one series is hidden, so hiding one leaves the axis as
    // it was.
    int largest = 0;
    for (const TrendBucket &bucket : body.buckets)
        largest = std::max(largest, bucket.total());
    body.axis = trendAxisFor(largest);
    return body;
}

QString trendBucketLabel(const TrendBucket &bucket)
{
    return bucket.start.toString(QStringLiteral("MM-dd"));
}

QString trendBarTooltip(const TrendBucket &bucket)
{
    return QStringLiteral("%1\n新增 %2 · 完成 %3")
        .arg(trendBucketLabel(bucket))
        .arg(bucket.created)
        .arg(bucket.completed);
}

QString trendPointText(qreal value)
{
    if (value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

TrendGeometry::TrendGeometry(const TrendBody &body, const QSizeF &size)
    : m_body(body), m_plot(kLeftReserve, 0, std::max<qreal>(0, size.width() - kLeftReserve),
                           std::max<qreal>(0, size.height() - kBottomReserve))
{
}

qreal TrendGeometry::yOf(qreal value) const
{
    if (m_body.axis.maximum <= 0)
        return m_plot.bottom();
    // Screen y grows downwards, so the height is taken off the bottom edge: 5 of 10 on a plot 100
    // high lies 50 above it. The clamp pins values outside the axis to the plot's edges.
    return m_plot.bottom() - m_plot.height() * std::clamp<qreal>(value / m_body.axis.maximum, 0, 1);
}

qreal TrendGeometry::xOf(int index) const
{
    const qsizetype count = m_body.buckets.size();
    if (count <= 0)
        return m_plot.center().x();
    if (m_body.kind == TrendBodyKind::lines) {
        if (count == 1)
            return m_plot.center().x();
        // On a plot 300 wide, five points lie 68 apart. A single point has returned above, since
        // count - 1 would be 0.
        const qreal span = m_plot.width() - 2 * kLineInset;
        return m_plot.left() + kLineInset + span * index / (count - 1);
    }
    const qreal slot = m_plot.width() / count;
    return m_plot.left() + slot * (index + 0.5);
}

QList<QRectF> TrendGeometry::rodsOf(int index, qreal grow) const
{
    QList<QRectF> rods;
    if (index < 0 || index >= m_body.buckets.size())
        return rods;
    const TrendBucket &bucket = m_body.buckets[index];
    QList<int> values;
    if (m_body.showAdded)
        values.append(bucket.created);
    if (m_body.showCompleted)
        values.append(bucket.completed);
    const qreal width = m_body.dense ? 3.5 : 7;
    const qreal gap = m_body.dense ? 1.5 : 2.5;
    // Two rods make a group 16.5 wide, or 8.5 when dense; a single visible series is centred on
    // its own.
    const qreal groupWidth = values.size() * width + (values.size() - 1) * gap;
    qreal left = xOf(index) - groupWidth / 2;
    for (int value : values) {
        const qreal top = yOf(value * grow);
        rods.append(QRectF(left, top, width, m_plot.bottom() - top));
        left += width + gap;
    }
    return rods;
}

int TrendGeometry::bucketAt(qreal x) const
{
    const qsizetype count = m_body.buckets.size();
    if (count == 0 || x < m_plot.left() || x > m_plot.right())
        return -1;
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        // Strictly less, so a position halfway between two buckets goes to the left one.
        if (std::abs(xOf(i) - x) < std::abs(xOf(nearest) - x))
            nearest = i;
    }
    return nearest;
}

QList<qreal> dashStarts(qreal width)
{
    QList<qreal> starts;
    const qreal centre = width / 2;
    // A width of 96 gives starts at 16, 27, 38, 49, 60 and 71.
    for (qreal start = centre - 32; start < centre + 32; start += 11)
        starts.append(start);
    return starts;
}
