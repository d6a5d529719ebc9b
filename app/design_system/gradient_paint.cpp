#include "design_system/gradient_paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

GradientPaint::GradientPaint(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &GradientPaint::appearanceChanged, this, [this] { update(); });
}

template<class T>
void GradientPaint::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
}

void GradientPaint::setColors(const QList<QColor> &colors)
{
    assign(m_colors, colors);
}

void GradientPaint::setStops(const QList<qreal> &stops)
{
    assign(m_stops, stops);
}

void GradientPaint::setBegin(QPointF begin)
{
    assign(m_begin, begin);
}

void GradientPaint::setEnd(QPointF end)
{
    assign(m_end, end);
}

void GradientPaint::setRadial(bool radial)
{
    assign(m_radial, radial);
}

void GradientPaint::setRadius(qreal radius)
{
    assign(m_radius, radius);
}

void GradientPaint::paint(QPainter *painter)
{
    if (m_colors.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    const auto pointAt = [&box](QPointF alignment) {
        return QPointF(box.center().x() + alignment.x() * box.width() / 2,
                       box.center().y() + alignment.y() * box.height() / 2);
    };
    QGradientStops gradientStops;
    const qsizetype count = m_colors.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qreal at = m_stops.size() == count ? m_stops[i] : (count == 1 ? 0 : qreal(i) / (count - 1));
        gradientStops.append({qBound<qreal>(0, at, 1), m_colors[i]});
    }

    QBrush brush;
    if (m_radial) {
        QRadialGradient gradient(box.center(), qMin(box.width(), box.height()) / 2);
        gradient.setStops(gradientStops);
        brush = QBrush(gradient);
    } else {
        QLinearGradient gradient(pointAt(m_begin), pointAt(m_end));
        gradient.setStops(gradientStops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    if (m_radial)
        painter->drawEllipse(box);
    else if (m_radius > 0)
        painter->drawRoundedRect(box, m_radius, m_radius);
    else
        painter->fillRect(box, brush);
}
