#include "design_system/theme_snapshot.h"

#include <QPainter>
#include <QQuickWindow>

ThemeSnapshot::ThemeSnapshot(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setVisible(false);
    setEnabled(false);
    setAcceptedMouseButtons(Qt::NoButton);
    holdNoTexture();
}

void ThemeSnapshot::holdNoTexture()
{
    // A painted item is painted into a texture of its size even while it is hidden: without
    // this, a window-sized picture of nothing would be kept for the whole run.
    setTextureSize(QSize(1, 1));
}

bool ThemeSnapshot::capture()
{
    QQuickWindow *win = window();
    if (!win)
        return false;
    // grabWindow renders the scene as it stands, synchronously, so the picture shows the
    // colours from before the change that is about to happen (and a fade still under way).
    QImage image = win->grabWindow();
    if (image.isNull())
        return false;
    m_image = std::move(image);
    // Back to a texture of the item's size.
    setTextureSize(QSize());
    setOpacity(1);
    setVisible(true);
    update();
    return true;
}

void ThemeSnapshot::release()
{
    setVisible(false);
    m_image = QImage();
    holdNoTexture();
    update();
}

void ThemeSnapshot::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // The picture covers the whole window; the item is laid over the window's content.
    painter->drawImage(QRectF(QPointF(0, 0), QSizeF(m_image.size()) / m_image.devicePixelRatio()), m_image);
}
