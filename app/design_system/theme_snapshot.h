#pragma once

#include "app_export.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A still picture of its window, shown over the scene while a theme change fades in: the
// root takes it just before the new colours are applied and fades it out. It never takes
// input, and it is hidden whenever it holds no picture (and then keeps no window-sized texture).
class LEDRA_APP_EXPORT ThemeSnapshot : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ThemeSnapshot(QQuickItem *parent = nullptr);

    // Draws the window as it looks now, shows the picture at full opacity and returns
    // true; false (and nothing shown) when the item has no window or the grab fails.
    Q_INVOKABLE bool capture();
    // Hides the item and drops the picture.
    Q_INVOKABLE void release();

    void paint(QPainter *painter) override;

private:
    void holdNoTexture();

    QImage m_image;
};
