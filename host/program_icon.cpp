#include "program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The icon's picture is a resource of host_core (resources/brand_mark.svg); the glyph is an
// outline, so the icon looks the same whatever fonts the system has.
static void initProgramIconResource()
{
    Q_INIT_RESOURCE(host_icon);
}

const QList<int> &programIconSizes()
{
    static const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QImage programIconImage(int size)
{
    initProgramIconResource();
    QSvgRenderer renderer(QStringLiteral(":/ombrel/brand_mark.svg"));
    if (!renderer.isValid() || size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : programIconSizes()) {
        const QImage image = programIconImage(size);
        if (image.isNull())
            return QIcon();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
