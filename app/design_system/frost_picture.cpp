#include "design_system/frost_picture.h"

#include "design_system/paint_image.h"
#include "design_system/surface_tokens.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The blur's kernel reaches twice its deviation, as the GPU blur cuts it.
constexpr double kFrostReach = 2;

// One halo of AppPageBackground.qml: a square at `square` filled from its centre with `color`,
// clear from 0.65 of its half side on.
void paintFrostHalo(QPainter &painter, const QRectF &square, const QColor &color)
{
    QRadialGradient gradient(square.center(), std::min(square.width(), square.height()) / 2);
    QColor clear = color;
    clear.setAlphaF(0);
    gradient.setColorAt(0, color);
    gradient.setColorAt(0.65, clear);
    painter.fillRect(square, gradient);
}

// The picture's colour channels as floats (0..1), three per pixel.
std::vector<float> frostChannelsOf(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<float> channels(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    float *out = channels.data();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            *out++ = float(qRed(line[x])) / 255.f;
            *out++ = float(qGreen(line[x])) / 255.f;
            *out++ = float(qBlue(line[x])) / 255.f;
        }
    }
    return channels;
}

int frostLevelOf(float channel)
{
    return int(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

QImage frostPictureOf(const std::vector<float> &channels, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const float *in = channels.data();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x, in += 3)
            line[x] = qRgb(frostLevelOf(in[0]), frostLevelOf(in[1]), frostLevelOf(in[2]));
    }
    return picture;
}

// One pass of the blur along lines of `count` pixels `step` channels apart, `lines` of them
// `lineStep` channels apart.
void frostBlurPass(const std::vector<float> &in, std::vector<float> &out, int count, size_t step, int lines,
                   size_t lineStep, const std::vector<float> &weights)
{
    const int radius = int(weights.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const float *source = in.data() + size_t(line) * lineStep;
        float *target = out.data() + size_t(line) * lineStep;
        for (int i = 0; i < count; ++i) {
            float r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                const float *pixel = source + size_t(std::clamp(i + k, 0, count - 1)) * step;
                const float weight = weights[size_t(k + radius)];
                r += weight * pixel[0];
                g += weight * pixel[1];
                b += weight * pixel[2];
            }
            float *written = target + size_t(i) * step;
            written[0] = r;
            written[1] = g;
            written[2] = b;
        }
    }
}

std::vector<float> frostBlurred(std::vector<float> channels, QSize size, double sigmaX, double sigmaY)
{
    std::vector<float> across(channels.size());
    const size_t rowChannels = size_t(size.width()) * 3;
    frostBlurPass(channels, across, size.width(), 3, size.height(), rowChannels, gaussianWeights(sigmaX, kFrostReach));
    frostBlurPass(across, channels, size.height(), rowChannels, size.width(), 3, gaussianWeights(sigmaY, kFrostReach));
    return channels;
}

}  // namespace

QImage paintedPageBackground(const AppPalette &palette, QSizeF pageSize, QSize pixels)
{
    QImage picture(pixels, QImage::Format_RGB32);
    if (picture.isNull() || pageSize.isEmpty())
        return {};
    QPainter painter(&picture);
    painter.scale(pixels.width() / pageSize.width(), pixels.height() / pageSize.height());
    const qreal w = pageSize.width();
    const qreal h = pageSize.height();
    const PageGradient &page = palette.pageGradient;
    // `begin` and `end` are alignments of the page.
    QLinearGradient gradient(w * (1 + page.begin.x()) / 2, h * (1 + page.begin.y()) / 2,
                             w * (1 + page.end.x()) / 2, h * (1 + page.end.y()) / 2);
    gradient.setColorAt(0, page.first);
    gradient.setColorAt(page.middleStop, page.middle);
    gradient.setColorAt(1, page.last);
    painter.fillRect(QRectF(0, 0, w, h), gradient);
    paintFrostHalo(painter, pageHaloPrimaryRect(pageSize), palette.haloPrimary);
    paintFrostHalo(painter, pageHaloWarmRect(pageSize), palette.haloWarm);
    return picture;
}

QImage gaussianBlurredPicture(const QImage &picture, double sigmaX, double sigmaY)
{
    if (picture.isNull())
        return {};
    return frostPictureOf(frostBlurred(frostChannelsOf(picture), picture.size(), sigmaX, sigmaY), picture.size());
}

QSize frostPictureSize(QSizeF pageSize, int reduction)
{
    reduction = std::max(1, reduction);
    return {std::max(1, int(std::ceil(pageSize.width() / reduction))),
            std::max(1, int(std::ceil(pageSize.height() / reduction)))};
}

QImage frostPicture(const AppPalette &palette, QSizeF pageSize, const FrostLook &look, int reduction)
{
    if (pageSize.isEmpty())
        return {};
    const QSize size = frostPictureSize(pageSize, reduction);
    std::vector<float> channels = frostBlurred(frostChannelsOf(paintedPageBackground(palette, pageSize, size)), size,
                                               look.sigma * size.width() / pageSize.width(),
                                               look.sigma * size.height() / pageSize.height());
    // The saturation boost (the colour matrix of an opaque colour), then the tint over it.
    const std::array<double, 20> m = saturateMatrix(look.saturation);
    const float tintAlpha = float(look.tint.alphaF());
    const float tint[3] = {float(look.tint.redF()) * tintAlpha, float(look.tint.greenF()) * tintAlpha,
                           float(look.tint.blueF()) * tintAlpha};
    for (size_t i = 0; i < channels.size(); i += 3) {
        const float r = channels[i];
        const float g = channels[i + 1];
        const float b = channels[i + 2];
        for (size_t c = 0; c < 3; ++c) {
            const double *row = m.data() + c * 5;
            const float shifted = std::clamp(float(row[0] * r + row[1] * g + row[2] * b + row[3]), 0.f, 1.f);
            channels[i + c] = tint[c] + shifted * (1 - tintAlpha);
        }
    }
    return frostPictureOf(channels, size);
}
