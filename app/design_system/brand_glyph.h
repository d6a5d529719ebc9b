#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The brand mark's glyph, filled from its outline (design_system/brand_glyph_outline.h) where
// a centred Text of the serif font at `pixelSize` would draw it. A Text would load the serif
// font file and give the window a glyph cache for this one character.
class BrandGlyph : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal pixelSize READ pixelSize WRITE setPixelSize NOTIFY appearanceChanged)

public:
    explicit BrandGlyph(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal pixelSize() const { return m_pixelSize; }
    void setPixelSize(qreal pixelSize);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    QColor m_color = Qt::white;
    qreal m_pixelSize = 20;
};
