#pragma once

#include "design_system/app_palette.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A soft box shadow, painted the same way by every scene-graph backend (the software one
// included): stacked translucent rounded rectangles whose alphas add up to the shadow's
// alpha inside the box and fade out across the blur. The item must reach `margin` beyond the
// box on every side so that the blur and the offset fit inside it.
class ShadowPaint : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BoxShadow shadow READ shadow WRITE setShadow NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY appearanceChanged)

public:
    explicit ShadowPaint(QQuickItem *parent = nullptr);

    BoxShadow shadow() const { return m_shadow; }
    void setShadow(const BoxShadow &shadow);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    // How far the shadow can reach beyond its box.
    qreal margin() const;

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    BoxShadow m_shadow;
    qreal m_radius = 0;
};
