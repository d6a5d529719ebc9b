/*
 * Paints the chart's current body and tracks the bucket under the pointer. A new body from the
 * chart arrives in takeBody(), which sets the two ends of the transition, m_from and m_to; each
 * animation tick asks for a repaint, and paint() draws the mix that shownBody() returns. Hover and
 * tooltip work on m_to, the final body, so they do not drift while values move.
 */
#include "design_system/trend_plot.h"

#include "design_system/theme_data.h"
#include "design_system/trend_chart_state.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A font of `pixels` logical pixels on the painter's device, whatever its resolution.
qreal mix(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

}  // namespace

TrendPlot::TrendPlot(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // A QQuickItem takes neither hover events nor mouse buttons by default, so the handlers below
    // depend on these calls.
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_transition.setDuration(150);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setEasingCurve(QEasingCurve::Linear);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TrendPlot::setChart(TrendChartState *chart)
{
    if (chart == m_chart)
        return;
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart)
        connect(m_chart, &TrendChartState::bodyChanged, this, &TrendPlot::takeBody);
    // With both ends equal, even a transition still running shows the new chart's body at once.
    m_from = m_to = m_chart ? m_chart->body() : TrendBody();
    setHover(-1);
    emit chartChanged();
    update();
}

void TrendPlot::setPalette(const AppPalette &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit paletteChanged();
    update();
}

void TrendPlot::setGrow(qreal grow)
{
    if (grow == m_grow)
        return;
    // Only the rods use this factor; lines are drawn at full height whatever it is.
    m_grow = grow;
    emit growChanged();
    update();
}

void TrendPlot::takeBody()
{
    const TrendBody next = m_chart->body();
    // Values move only between bodies of the same shape; anything else is drawn afresh.
    const bool sameShape = next.kind == m_to.kind && next.buckets.size() == m_to.buckets.size();
    // Taken before m_to is replaced and the animation stopped, since shownBody() reads both. A
    // change during a transition thus continues from the values on screen instead of jumping.
    m_from = sameShape ? shownBody() : next;
    m_to = next;
    // start() does nothing on a running animation, so it is stopped first to begin again at 0.
    m_transition.stop();
    if (sameShape)
        m_transition.start();
    // The hovered index is kept while the new body still has such a bucket.
    setHover(m_hover < m_to.buckets.size() ? m_hover : -1);
    // Sent even when the index stays the same, because the tooltip's text and anchor share this
    // signal and depend on the new body.
    emit hoverChanged();
    update();
}

TrendBody TrendPlot::shownBody() const
{
    if (m_transition.state() != QAbstractAnimation::Running)
        return m_to;
    const qreal t = m_transition.currentValue().toReal();
    // Starting from the target means that dates, visible series and the label interval switch at
    // once; only the axis maximum and the counts move. A count going from 4 to 10 is 5.5 at a
    // quarter of the way and is rounded to 6.
    TrendBody body = m_to;
    body.axis.maximum = mix(m_from.axis.maximum, m_to.axis.maximum, t);
    for (qsizetype i = 0; i < body.buckets.size() && i < m_from.buckets.size(); ++i) {
        // Fractional counts exist only inside the transition; the geometry scales them.
        body.buckets[i].created = int(std::lround(mix(m_from.buckets[i].created, m_to.buckets[i].created, t)));
        body.buckets[i].completed = int(std::lround(mix(m_from.buckets[i].completed, m_to.buckets[i].completed, t)));
    }
    return body;
}

void TrendPlot::setHover(int index)
{
    if (index == m_hover)
        return;
    m_hover = index;
    emit hoverChanged();
}

QString TrendPlot::tooltipText() const
{
    if (m_hover < 0 || m_hover >= m_to.buckets.size())
        return {};
    const TrendBucket &bucket = m_to.buckets[m_hover];
    if (m_to.kind == TrendBodyKind::bars)
        return trendBarTooltip(bucket);
    QStringList lines;
    if (m_to.showAdded)
        lines.append(trendPointText(bucket.created));
    if (m_to.showCompleted)
        lines.append(trendPointText(bucket.completed));
    return lines.join(QLatin1Char('\n'));
}

QPointF TrendPlot::tooltipAnchor() const
{
    if (m_hover < 0 || m_hover >= m_to.buckets.size())
        return {};
    const TrendGeometry geometry(m_to, size());
    const TrendBucket &bucket = m_to.buckets[m_hover];
    // Only visible series count: with 3 created and 5 completed the anchor stands over 5, or over
    // 3 when completed is hidden.
    int top = 0;
    if (m_to.showAdded)
        top = std::max(top, bucket.created);
    if (m_to.showCompleted)
        top = std::max(top, bucket.completed);
    return {geometry.xOf(m_hover), geometry.yOf(top) - 8};
}

void TrendPlot::hoverMoveEvent(QHoverEvent *event)
{
    // Only the horizontal position matters, so pointing above a short rod still selects its
    // bucket.
    setHover(TrendGeometry(m_to, size()).bucketAt(event->position().x()));
}

void TrendPlot::hoverLeaveEvent(QHoverEvent *)
{
    setHover(-1);
}

void TrendPlot::mousePressEvent(QMouseEvent *event)
{
    setHover(TrendGeometry(m_to, size()).bucketAt(event->position().x()));
}

void TrendPlot::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The index stays, but the anchor is computed from the item's size and has moved.
    if (m_hover >= 0)
        emit hoverChanged();
}

void TrendPlot::paint(QPainter *painter)
{
    const TrendBody body = shownBody();
    if (body.kind == TrendBodyKind::empty)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const TrendGeometry geometry(body, size());
    const QRectF plot = geometry.plot();

    // Grid lines every interval; labels at each line above the axis minimum.
    painter->setPen(QPen(m_palette.hairline, 1));
    // Ends because niceInterval() returns at least 1, which is also the default interval.
    for (int value = 0; value <= body.axis.maximum; value += body.axis.interval) {
        // Half a pixel centres the 1 wide pen on a pixel row for a sharp line: 41.3 becomes 41.5
        // and covers 41 to 42.
        const qreal y = std::round(geometry.yOf(value)) + 0.5;
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter->setFont(paintedTextFont(painter, 8.5, 400));
    painter->setPen(m_palette.inkTertiary);
    for (int value : body.axis.labelValues()) {
        const QRectF box(0, geometry.yOf(value) - 8, plot.left() - 4, 16);
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }
    // Dense bars are labelled at 0, 5, 10 and so on; otherwise each bucket gets its label.
    for (int i = 0; i < body.buckets.size(); i += body.labelEvery()) {
        const QRectF box(geometry.xOf(i) - 20, plot.bottom() + 4, 40, TrendGeometry::kBottomReserve - 4);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, trendBucketLabel(body.buckets[i]));
    }

    if (body.kind == TrendBodyKind::bars) {
        painter->setPen(Qt::NoPen);
        for (int i = 0; i < body.buckets.size(); ++i) {
            const QList<QRectF> rods = geometry.rodsOf(i, m_grow);
            for (int r = 0; r < rods.size(); ++r) {
                const QRectF &rod = rods[r];
                if (rod.height() <= 0)
                    continue;
                // A rod does not carry its series. rodsOf() puts created first when it is visible,
                // so the first rod is completed only when created is hidden.
                const bool created = body.showAdded && r == 0;
                painter->setBrush(created ? m_palette.primary : m_palette.success);
                // Rounded top corners, square bottom.
                const qreal radius = std::min({3.0, rod.height(), rod.width() / 2});
                QPainterPath path;
                // The two shapes overlap, and the default odd-even rule would leave that overlap
                // unfilled. The plain rectangle starts one radius below the top and squares off
                // the lower corners.
                path.setFillRule(Qt::WindingFill);
                path.addRoundedRect(rod, radius, radius);
                path.addRect(rod.adjusted(0, radius, 0, 0));
                painter->drawPath(path);
            }
        }
        return;
    }

    // Lines: created first, then completed, each with its shaded area and its dots.
    const auto drawLine = [&](bool created, const QColor &color) {
        QPolygonF points;
        for (int i = 0; i < body.buckets.size(); ++i) {
            const TrendBucket &bucket = body.buckets[i];
            points.append(QPointF(geometry.xOf(i), geometry.yOf(created ? bucket.created : bucket.completed)));
        }
        // first() and last() below need at least one point.
        if (points.isEmpty())
            return;
        QPainterPath area;
        // The outline goes from the baseline up to the first point, along the line and back down
        // under the last, so the shading ends at the bottom of the plot.
        area.moveTo(points.first().x(), plot.bottom());
        for (const QPointF &point : points)
            area.lineTo(point);
        area.lineTo(points.last().x(), plot.bottom());
        area.closeSubpath();
        painter->setPen(Qt::NoPen);
        painter->setBrush(withOpacity(color, 0.07));
        painter->drawPath(area);
        QPen pen(color, 2.2);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(points);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        // Drawn after the line so that the dots cover its joints.
        for (const QPointF &point : points)
            painter->drawEllipse(point, 2.6, 2.6);
    };
    if (body.showAdded)
        drawLine(true, m_palette.primary);
    // Painted second, so completed lies on top where the two lines cross.
    if (body.showCompleted)
        drawLine(false, m_palette.success);
}
