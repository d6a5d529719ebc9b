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
    QLinearGradient gradient(w * (1 + page.begin.x()) / 2, h * (1 + page.begin.y()) / 2, w * (1 + page.end.x()) / 2,
                             h * (1 + page.end.y()) / 2);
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
    std::vector<float> channels =
        frostBlurred(frostChannelsOf(paintedPageBackground(palette, pageSize, size)), size,
                     look.sigma * size.width() / pageSize.width(), look.sigma * size.height() / pageSize.height());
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

namespace {

// The texels the mesh's lines pass through along one axis of a picture of `size` (its
// columns, or with `acrossRows` its rows) with `channels` (frostChannelsOf): the first and the
// last, and between them lines as far apart as `widest` texels where every line of the picture
// across them is straight to within `tolerance` (of a channel's full range) between them,
// closer where it bends (around a halo's centre).
std::vector<int> frostMeshTexels(const std::vector<float> &channels, QSize size, bool acrossRows, int widest,
                                 float tolerance)
{
    const int extent = acrossRows ? size.height() : size.width();
    const int lines = acrossRows ? size.width() : size.height();
    const size_t alongStep = acrossRows ? size_t(size.width()) * 3 : 3;
    const size_t lineStep = acrossRows ? 3 : size_t(size.width()) * 3;
    const auto straight = [&](int from, int to) {
        for (int line = 0; line < lines; ++line) {
            const float *base = channels.data() + size_t(line) * lineStep;
            const float *first = base + size_t(from) * alongStep;
            const float *last = base + size_t(to) * alongStep;
            for (int between = from + 1; between < to; ++between) {
                const float *texel = base + size_t(between) * alongStep;
                const float t = float(between - from) / float(to - from);
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(texel[c] - (first[c] + (last[c] - first[c]) * t)) > tolerance)
                        return false;
                }
            }
        }
        return true;
    };
    // The furthest next line is searched by halves: a longer span bends at least as far
    // wherever the picture curves one way, and where it does not, a shorter span is chosen.
    std::vector<int> texels{0};
    for (int from = 0; from < extent - 1;) {
        int to = from + 1;
        int beyond = std::min(extent - 1, from + widest) + 1;
        while (beyond - to > 1) {
            const int middle = (to + beyond) / 2;
            if (straight(from, middle))
                to = middle;
            else
                beyond = middle;
        }
        texels.push_back(to);
        from = to;
    }
    return texels;
}

// Texels `step` apart along an axis of `extent` texels, its first and last among them.
std::vector<int> evenMeshTexels(int extent, int step)
{
    std::vector<int> texels{0};
    for (int texel = 0; texel < extent - 1;) {
        texel = std::min(extent - 1, texel + step);
        texels.push_back(texel);
    }
    return texels;
}

// The lines of one axis over a page `length` long: its start, the centres of `texels` in a
// picture of `extent` texels, its end.
std::vector<float> frostMeshLines(const std::vector<int> &texels, int extent, qreal length)
{
    std::vector<float> lines;
    lines.reserve(texels.size() + 2);
    lines.push_back(0);
    for (int texel : texels)
        lines.push_back(float((texel + 0.5) * length / extent));
    lines.push_back(float(length));
    return lines;
}

}  // namespace

FrostMesh frostMesh(const QImage &picture, QSizeF pageSize, int widest)
{
    FrostMesh mesh;
    if (picture.isNull() || pageSize.isEmpty())
        return mesh;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const std::vector<float> channels = frostChannelsOf(rgb);
    widest = std::clamp(widest, 1, std::max(rgb.width(), rgb.height()));
    // One level: the picture's own rounding. Less would follow its steps texel by texel.
    constexpr float kStraightWithin = 1.01f / 255.f;
    std::vector<int> texelColumns = frostMeshTexels(channels, rgb.size(), false, widest, kStraightWithin);
    std::vector<int> texelRows = frostMeshTexels(channels, rgb.size(), true, widest, kStraightWithin);
    // Too many points for 16-bit indexes (a picture far larger than any screen's): evenly
    // spaced lines, the closest that fit (the page's two edge lines count on each axis).
    const auto tooMany = [&] { return (texelColumns.size() + 2) * (texelRows.size() + 2) > 0xffff; };
    for (int even = 1; tooMany(); even *= 2) {
        texelColumns = evenMeshTexels(rgb.width(), even);
        texelRows = evenMeshTexels(rgb.height(), even);
    }
    const std::vector<float> xs = frostMeshLines(texelColumns, rgb.width(), pageSize.width());
    const std::vector<float> ys = frostMeshLines(texelRows, rgb.height(), pageSize.height());
    mesh.columns = int(xs.size());
    mesh.rows = int(ys.size());
    mesh.points.reserve(size_t(mesh.columns) * size_t(mesh.rows));
    for (int row = 0; row < mesh.rows; ++row) {
        // The page's edges take the colour of the texels nearest to them.
        const int texelRow = texelRows[size_t(std::clamp(row - 1, 0, int(texelRows.size()) - 1))];
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(texelRow));
        for (int column = 0; column < mesh.columns; ++column) {
            const int texelColumn = texelColumns[size_t(std::clamp(column - 1, 0, int(texelColumns.size()) - 1))];
            mesh.points.push_back({xs[size_t(column)], ys[size_t(row)], line[texelColumn] | 0xff000000u});
        }
    }
    mesh.triangles.reserve(size_t(mesh.columns - 1) * size_t(mesh.rows - 1) * 6);
    for (int row = 0; row + 1 < mesh.rows; ++row) {
        for (int column = 0; column + 1 < mesh.columns; ++column) {
            const auto topLeft = quint16(row * mesh.columns + column);
            const auto topRight = quint16(topLeft + 1);
            const auto bottomLeft = quint16(topLeft + mesh.columns);
            const auto bottomRight = quint16(bottomLeft + 1);
            mesh.triangles.insert(mesh.triangles.end(),
                                  {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
        }
    }
    return mesh;
}
