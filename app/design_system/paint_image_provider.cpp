/*
 * Serves images to QML by drawing each requested id with renderPaintImage and reporting the drawn
 * size.
 */
#include "design_system/paint_image_provider.h"

#include "design_system/paint_image.h"

#include <QQmlEngine>

QImage PaintImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    QImage image = renderPaintImage(id);
    if (size)
        *size = image.size();
    return image;
}

void PaintImageProvider::install(QQmlEngine *engine)
{
    const QString name = QString::fromLatin1(kPaintImageProvider);
    // addImageProvider hands the new provider to the engine, which deletes it.
    if (engine && !engine->imageProvider(name))
        engine->addImageProvider(name, new PaintImageProvider);
}
