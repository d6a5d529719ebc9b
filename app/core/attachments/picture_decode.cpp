#include "core/attachments/picture_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QtPlugin>

#include <algorithm>
#include <cmath>
#include <vector>

// HEIF pictures read like the others (heif_picture_reader.h): the core's own image plugin is
// registered wherever pictures are decoded.
Q_IMPORT_PLUGIN(HeifPicturePlugin)

namespace {

// The size the reader's picture is read at to lie within `bound` (see decodePictureWithin), in
// the picture's own orientation in the file; invalid when it is read at its own size.
QSize pictureSizeWithin(QImageReader &reader, const QSize &bound, bool cover)
{
    const QSize size = reader.size();
    if (!size.isValid() || (bound.width() <= 0 && bound.height() <= 0))
        return {};
    // The scaled size is applied before the turn: a quarter turn swaps the bound.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize fit = turned ? bound.transposed() : bound;
    double scale = 1;
    if (cover && fit.width() > 0 && fit.height() > 0) {
        scale = std::min(1.0, std::max(double(fit.width()) / size.width(), double(fit.height()) / size.height()));
    } else {
        if (fit.width() > 0)
            scale = std::min(scale, double(fit.width()) / size.width());
        if (fit.height() > 0)
            scale = std::min(scale, double(fit.height()) / size.height());
    }
    if (scale >= 1)
        return {};
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

// The reader's picture within `bound` (see decodePictureWithin).
QImage readWithin(QImageReader &reader, const QSize &bound, bool cover)
{
    reader.setAutoTransform(true);
    if (!pictureSizeAllowed(reader))
        return {};
    if (const QSize size = pictureSizeWithin(reader, bound, cover); size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

}  // namespace

bool pictureSizeAllowed(QImageReader &reader)
{
    const QSize size = reader.size();
    return !size.isValid() || qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

QImage decodePictureWithin(const QString &path, const QSize &bound, bool cover)
{
    QImageReader reader(path);
    return readWithin(reader, bound, cover);
}

QImage decodePictureBytesWithin(const QByteArray &bytes, const QSize &bound, bool cover)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readWithin(reader, bound, cover);
}

qreal pictureReadZoom(qreal zoom)
{
    if (!(zoom > 1))
        return 1;
    return std::exp2(std::ceil(std::log2(std::min(zoom, 1024.0))));
}

QSize shownPictureBound(const QSizeF &box, qreal zoom, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const auto stepped = [](qreal length) {
        return length > 0 ? std::ceil(length / kShownPictureStep) * kShownPictureStep : 0.0;
    };
    QSizeF bound = QSizeF(stepped(box.width()), stepped(box.height())) * pictureReadZoom(zoom);
    const qreal longest = std::max(bound.width(), bound.height()) * ratio;
    if (longest > kMaxShownPictureSide)
        bound *= kMaxShownPictureSide / longest;
    // Rounded down (past the error of the scaling), so that the screen's pixels stay within
    // the longest side.
    const auto side = [](qreal length) { return std::max(1, int(std::floor(length + 1e-6))); };
    return QSize(side(bound.width()), side(bound.height()));
}

bool pictureShowsMoreWithin(const QSize &bound, const QSize &readBound, const QSizeF &read)
{
    const bool larger = bound.width() > readBound.width() || bound.height() > readBound.height();
    // A pixel's leeway for the rounding of the size read.
    const bool reduced = read.width() >= readBound.width() - 1 || read.height() >= readBound.height() - 1;
    return larger && reduced && !read.isEmpty();
}

namespace {

// What each new pixel along one side takes from the old ones: `count` consecutive old
// pixels from `first`, by the weights at `weight` in the spans' list (summing to one).
struct AreaSpan
{
    int first = 0;
    int count = 0;
    size_t weight = 0;
};

struct AreaSpans
{
    std::vector<AreaSpan> spans;
    std::vector<float> weights;
};

AreaSpans areaSpansOf(int from, int to)
{
    AreaSpans result;
    result.spans.resize(to);
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step;
        const double end = std::min(double(from), start + step);
        AreaSpan &span = result.spans[i];
        span.first = int(start);
        span.weight = result.weights.size();
        for (int k = span.first; k < from && k < end; ++k) {
            const double covered = std::min(end, double(k + 1)) - std::max(start, double(k));
            result.weights.push_back(float(covered / step));
            ++span.count;
        }
    }
    return result;
}

}  // namespace

QImage areaAverageScaled(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const QSize target(std::min(size.width(), image.width()), std::min(size.height(), image.height()));
    // Converting a format of a large picture spreads over Qt's painting threads too; photos
    // come as 32-bit RGB and need none.
    const bool keeps = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = keeps ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (target == source.size())
        return source;
    const AreaSpans across = areaSpansOf(source.width(), target.width());
    const AreaSpans down = areaSpansOf(source.height(), target.height());
    // Each old row is averaged across once, four channels a pixel, and kept while the new
    // rows that take from it are made (the rows down overlap by at most one old row).
    const size_t rowLength = size_t(target.width()) * 4;
    const auto averagedAcross = [&](int y, float *out) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (const AreaSpan &span : across.spans) {
            float a = 0, r = 0, g = 0, b = 0;
            const QRgb *pixels = line + span.first;
            const float *weights = across.weights.data() + span.weight;
            for (int k = 0; k < span.count; ++k) {
                const QRgb pixel = pixels[k];
                const float w = weights[k];
                a += w * float(qAlpha(pixel));
                r += w * float(qRed(pixel));
                g += w * float(qGreen(pixel));
                b += w * float(qBlue(pixel));
            }
            *out++ = a;
            *out++ = r;
            *out++ = g;
            *out++ = b;
        }
    };
    std::vector<float> kept(rowLength);
    int keptRow = -1;
    std::vector<float> row(rowLength);
    QImage scaled(target, source.format());
    scaled.setDevicePixelRatio(source.devicePixelRatio());
    scaled.setDotsPerMeterX(source.dotsPerMeterX());
    scaled.setDotsPerMeterY(source.dotsPerMeterY());
    const auto level = [](float value) { return int(std::clamp(value + 0.5f, 0.0f, 255.0f)); };
    std::vector<float> sum(size_t(target.width()) * 4);
    for (int y = 0; y < target.height(); ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const AreaSpan &span = down.spans[y];
        for (int k = 0; k < span.count; ++k) {
            const int y0 = span.first + k;
            const float *in = kept.data();
            if (y0 != keptRow) {
                const bool last = k + 1 == span.count;
                // The last old row of a new row may start the next one: keep it.
                averagedAcross(y0, last ? kept.data() : row.data());
                if (last)
                    keptRow = y0;
                in = last ? kept.data() : row.data();
            }
            const float w = down.weights[span.weight + size_t(k)];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += w * in[i];
        }
        auto *line = reinterpret_cast<QRgb *>(scaled.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const float *p = sum.data() + size_t(x) * 4;
            line[x] = qRgba(level(p[1]), level(p[2]), level(p[3]), level(p[0]));
        }
    }
    return scaled;
}

QImage decodePictureWithinOnThisThread(const QString &path, const QSize &bound)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!pictureSizeAllowed(reader))
        return {};
    const QSize size = reader.size();
    const QSize wanted = pictureSizeWithin(reader, bound, false);
    if (!wanted.isValid())
        return reader.read();
    // The largest reduction the decoder makes by itself that still leaves at least the size
    // wanted; asked for exactly, the reader scales nothing further.
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        for (const int reduction : {8, 4, 2}) {
            const QSize reduced((size.width() + reduction - 1) / reduction,
                                (size.height() + reduction - 1) / reduction);
            if (reduced.width() >= wanted.width() && reduced.height() >= wanted.height()) {
                reader.setScaledSize(reduced);
                break;
            }
        }
    }
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QImage read = reader.read();
    if (read.isNull())
        return read;
    return areaAverageScaled(read, turned ? wanted.transposed() : wanted);
}
