/*
 * Prepares an attachment's bytes for upload, shrinking pictures that are over the size limit.
 * prepareUploadBytes decodes once, then trades quality and finally size for fewer bytes;
 * sizeWithinEdge does the arithmetic for each resize. Failures fall back to the bytes as given.
 */
#include "core/sync/upload_bytes.h"

#include "core/attachments/picture_decode.h"
#include "core/sync/upload_rules.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace {

QImage resizeToEdge(const QImage &image, int edge)
{
    const QSize target = sizeWithinEdge(image.size(), edge);
    if (target == image.size())
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray jpegOf(const QImage &image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // The result of save is not looked at; callers take an empty array as an encoder failure.
    image.save(&buffer, "JPG", quality);
    return out;
}

}  // namespace

QSize sizeWithinEdge(const QSize &size, int edge)
{
    const int width = size.width();
    const int height = size.height();
    if (width <= edge && height <= edge)
        return size;
    // The longer side sets the scale: 4000 x 3000 with edge 1600 gives 0.4 and so 1600 x 1200.
    const double scale = width >= height ? double(edge) / width : double(edge) / height;
    // The lower bound keeps thin images from vanishing: 10000 x 2 with edge 1600 would round the
    // height 0.32 down to 0, and gets 1.
    const auto side = [edge, scale](int length) { return qBound(1, int(std::round(length * scale)), edge); };
    return {side(width), side(height)};
}

PreparedUpload prepareUploadBytes(const QByteArray &bytes, const QString &name)
{
    const QString ext = uploadableExtOf(name);
    const bool image = ext == QLatin1String("jpg") || ext == QLatin1String("png") || ext == QLatin1String("webp");
    if (!image || bytes.size() <= kUploadLimitBytes)
        return {bytes, ext};
    // Read no larger than it is sent: a phone's photo read whole passes what Qt allows one
    // picture.
    const QImage decoded = decodePictureBytesWithin(bytes, QSize(1600, 1600));
    if (decoded.isNull())
        return {bytes, ext};
    const QImage scaled = resizeToEdge(decoded, 1600);
    for (const int quality : {80, 60, 40}) {
        QByteArray jpeg = jpegOf(scaled, quality);
        if (!jpeg.isEmpty() && jpeg.size() <= kUploadLimitBytes)
            return {std::move(jpeg), QStringLiteral("jpg")};
    }
    // Scaled from the decoded image, not from the 1600 pixel one, so the picture is not resampled
    // twice here.
    QByteArray last = jpegOf(resizeToEdge(decoded, 1280), 40);
    // An encoder failure leaves the file as it is: too large, so it stays local.
    if (last.isEmpty())
        return {bytes, ext};
    return {std::move(last), QStringLiteral("jpg")};
}
