/*
 * Paints the brand mark as a Quick item. A changed colour or size emits appearanceChanged, which
 * the constructor ties to update(), so the setters request no repaint themselves.
 */
#include "design_system/brand_glyph.h"

#include "design_system/brand_glyph_outline.h"

#include <QPainter>

#include <cmath>

BrandGlyph::BrandGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &BrandGlyph::appearanceChanged, this, [this] { update(); });
}

void BrandGlyph::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit appearanceChanged();
}

void BrandGlyph::setPixelSize(qreal pixelSize)
{
    if (qFuzzyCompare(m_pixelSize, pixelSize))
        return;
    m_pixelSize = pixelSize;
    emit appearanceChanged();
}

// A size that rounds to 0 is still drawn at 1 pixel.
void BrandGlyph::paint(QPainter *painter)
{
    // Whole pixel sizes, as the theme gives its fonts.
    paintBrandGlyph(*painter, QSizeF(width(), height()), qMax<qreal>(1, std::round(m_pixelSize)), m_color);
}
