/*
 * Paints a box shadow as a stack of translucent rounded rectangles. A changed shadow or radius
 * emits appearanceChanged, which the constructor ties to update(). The box is the item's area less
 * margin() on each side, so the item has to be larger than its box by that much.
 */
#include "design_system/shadow_paint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kRings = 8;
// The rings reach from this share of the blur inside the box edge to the same share outside.
constexpr qreal kReach = 0.75;

}  // namespace

ShadowPaint::ShadowPaint(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &ShadowPaint::appearanceChanged, this, [this] { update(); });
}

void ShadowPaint::setShadow(const BoxShadow &shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    emit appearanceChanged();
}

void ShadowPaint::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit appearanceChanged();
}

qreal ShadowPaint::margin() const
{
    // A blur of 16 with offsets 0 and 4 gives 12 + 4, plus 1 spare pixel: 17.
    return std::ceil(m_shadow.blur * kReach + qMax(std::abs(m_shadow.offsetX), std::abs(m_shadow.offsetY))) + 1;
}

void ShadowPaint::paint(QPainter *painter)
{
    if (m_shadow.blur <= 0 && m_shadow.offsetX == 0 && m_shadow.offsetY == 0)
        return;
    const qreal inset = margin();
    const QRectF box = QRectF(0, 0, width(), height())
                           .adjusted(inset, inset, -inset, -inset)
                           .translated(m_shadow.offsetX, m_shadow.offsetY);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const int rings = m_shadow.blur > 0 ? kRings : 1;
    QColor ringColor = m_shadow.color;
    ringColor.setAlphaF(m_shadow.color.alphaF() / static_cast<float>(rings));
    painter->setBrush(ringColor);
    for (int ring = 0; ring < rings; ++ring) {
        // Spreads run evenly from inside the edge to outside: a blur of 16 gives -10.5 to 10.5 in
        // steps of 3, so the overlap thins outwards.
        const qreal spread = rings == 1 ? 0 : m_shadow.blur * 2 * kReach * ((ring + 0.5) / rings - 0.5);
        const QRectF r = box.adjusted(-spread, -spread, spread, spread);
        const qreal corner = qMax<qreal>(0, m_radius + spread);
        painter->drawRoundedRect(r, corner, corner);
    }
}
