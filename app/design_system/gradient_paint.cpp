/*
 * Paints a gradient that is described by properties. Each setter goes through assign(), whose
 * signal schedules a repaint through the connection made in the constructor; paint() then hands
 * the current fields to paintGradient().
 */
#include "design_system/gradient_paint.h"

#include "design_system/paint_image.h"

GradientPaint::GradientPaint(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &GradientPaint::appearanceChanged, this, [this] { update(); });
}

// Setting an equal value emits nothing, which saves a repaint and ends binding loops. The field is
// stored before the signal, so handlers already read the new value.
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
    paintGradient(*painter, QRectF(0, 0, width(), height()), {m_colors, m_stops, m_begin, m_end, m_radial}, m_radius);
}
