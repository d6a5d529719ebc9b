#pragma once

#include <QQuickImageProvider>

// Draws the shared images named by paint_image.h (shadows, gradient discs). The engine's
// pixmap cache keeps each one, so every item showing the same image shares its texture.
class PaintImageProvider : public QQuickImageProvider
{
public:
    PaintImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Adds the provider to the engine unless it has one already.
    static void install(QQmlEngine *engine);
};
