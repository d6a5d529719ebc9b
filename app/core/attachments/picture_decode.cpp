#include "core/attachments/picture_decode.h"

#include <QImageReader>

#include <cmath>

QImage decodePictureWithin(const QString &path, const QSize &bound, bool cover)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && (bound.width() > 0 || bound.height() > 0)) {
        // The scaled size is applied before the turn: a quarter turn swaps the bound.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        QSize fit = turned ? bound.transposed() : bound;
        double scale = 1;
        if (cover && fit.width() > 0 && fit.height() > 0) {
            scale = std::min(1.0, std::max(double(fit.width()) / size.width(), double(fit.height()) / size.height()));
        } else {
            if (fit.width() > 0)
                scale = std::min(scale, double(fit.width()) / size.width());
            if (fit.height() > 0)
                scale = std::min(scale, double(fit.height()) / size.height());
        }
        if (scale < 1) {
            size = QSize(std::max(1, int(std::lround(size.width() * scale))),
                         std::max(1, int(std::lround(size.height() * scale))));
            reader.setScaledSize(size);
        }
    }
    return reader.read();
}
