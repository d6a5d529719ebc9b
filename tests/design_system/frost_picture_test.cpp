#include "design_system/frost_picture.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// `small` scaled up to `size` as the renderer's linear filtering does it: each pixel's centre
// mapped into the small picture, the four nearest texels weighted, the edges repeated.
QImage frostScaledUpLinearly(const QImage &small, QSize size)
{
    QImage out(size, QImage::Format_RGB32);
    const double sx = double(small.width()) / size.width();
    const double sy = double(small.height()) / size.height();
    for (int y = 0; y < size.height(); ++y) {
        const double v = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(small.height() - 1));
        const int y0 = int(v);
        const int y1 = std::min(y0 + 1, small.height() - 1);
        const double fy = v - y0;
        for (int x = 0; x < size.width(); ++x) {
            const double u = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(small.width() - 1));
            const int x0 = int(u);
            const int x1 = std::min(x0 + 1, small.width() - 1);
            const double fx = u - x0;
            const auto channel = [&](int (*of)(QRgb)) {
                const double top = of(small.pixel(x0, y0)) * (1 - fx) + of(small.pixel(x1, y0)) * fx;
                const double bottom = of(small.pixel(x0, y1)) * (1 - fx) + of(small.pixel(x1, y1)) * fx;
                return int(std::lround(top * (1 - fy) + bottom * fy));
            };
            out.setPixel(x, y, qRgb(channel(qRed), channel(qGreen), channel(qBlue)));
        }
    }
    return out;
}

// Largest difference of one colour channel between two pictures of one size.
int frostLargestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The spread of the green channel over a picture (largest minus smallest level).
int frostGreenSpread(const QImage &picture)
{
    int low = 255;
    int high = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            low = std::min(low, qGreen(picture.pixel(x, y)));
            high = std::max(high, qGreen(picture.pixel(x, y)));
        }
    }
    return high - low;
}

// The desktop shell's frost: sigma 11, the palette's saturation, its tint.
FrostLook frostShellLook(const AppPalette &palette)
{
    return {11, palette.glassSaturation,
            palette.isDark() ? QColor::fromRgbF(0.07f, 0.09f, 0.13f, 0.42f) : QColor::fromRgbF(1, 1, 1, 0.34f)};
}

// `mesh` drawn over a page of `size` as a rasteriser shades it: each pixel's centre inside
// one triangle of its cell, the three corners' colours weighted by where it lies.
QImage frostMeshDrawn(const FrostMesh &mesh, QSize size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const FrostMesh::Point &a = mesh.points[mesh.triangles[t]];
        const FrostMesh::Point &b = mesh.points[mesh.triangles[t + 1]];
        const FrostMesh::Point &c = mesh.points[mesh.triangles[t + 2]];
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area == 0)
            continue;
        const int left = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int right = std::min(size.width() - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int top = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int bottom = std::min(size.height() - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const double px = x + 0.5;
                const double py = y + 0.5;
                const double wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const double wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const double wc = 1 - wa - wb;
                if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9)
                    continue;
                const auto channel = [&](int (*of)(QRgb)) {
                    return int(std::lround(wa * of(a.colour) + wb * of(b.colour) + wc * of(c.colour)));
                };
                out.setPixel(x, y, qRgb(channel(qRed), channel(qGreen), channel(qBlue)));
            }
        }
    }
    return out;
}
}  // namespace

// The picture made at a fraction of the page's size and scaled up looks as one made at full
// size: the window sizes of the desktop shell, one not divisible by the fraction, both themes.
TEST(FrostPicture, AReducedPictureScaledUpEqualsTheFullSizeOne)
{
    struct Case
    {
        QSize page;
        AppPalette::Brightness brightness;
        int reduction;
    };
    const Case cases[] = {
        {{1440, 900}, AppPalette::Brightness::light, 4},
        {{1440, 900}, AppPalette::Brightness::dark, 4},
        {{1287, 803}, AppPalette::Brightness::light, 4},
        {{1287, 803}, AppPalette::Brightness::dark, 2},
    };
    for (const Case &c : cases) {
        const AppPalette &palette = AppPalette::of(c.brightness);
        const FrostLook look = frostShellLook(palette);
        const QImage full = frostPicture(palette, c.page, look, 1);
        const QImage reduced = frostPicture(palette, c.page, look, c.reduction);
        const QString what = QStringLiteral("%1x%2 %3 at 1/%4")
                                 .arg(c.page.width())
                                 .arg(c.page.height())
                                 .arg(palette.isDark() ? "dark" : "light")
                                 .arg(c.reduction);
        ASSERT_EQ(full.size(), c.page) << what.toStdString();
        ASSERT_EQ(reduced.size(), frostPictureSize(c.page, c.reduction)) << what.toStdString();
        EXPECT_EQ(reduced.size(), QSize((c.page.width() + c.reduction - 1) / c.reduction,
                                        (c.page.height() + c.reduction - 1) / c.reduction))
            << what.toStdString();
        // The page shows its gradient and halos (not a flat or empty picture).
        EXPECT_GE(frostGreenSpread(full), 8) << what.toStdString();
        EXPECT_LE(frostLargestDifference(frostScaledUpLinearly(reduced, c.page), full), 2) << what.toStdString();
    }
}

// The tint lies over the frost once, as a rectangle of its colour blended on top would.
TEST(FrostPicture, TheTintLiesOverTheFrostOnce)
{
    const AppPalette &palette = AppPalette::light();
    const QSizeF page(800, 500);
    const QImage bare = frostPicture(palette, page, {11, palette.glassSaturation, Qt::transparent}, 4);
    for (const QColor &tint : {frostShellLook(AppPalette::light()).tint, frostShellLook(AppPalette::dark()).tint,
                               QColor(200, 30, 60, 140)}) {
        const QImage tinted = frostPicture(palette, page, {11, palette.glassSaturation, tint}, 4);
        ASSERT_EQ(tinted.size(), bare.size());
        const double a = tint.alphaF();
        int largest = 0;
        for (int y = 0; y < bare.height(); ++y) {
            for (int x = 0; x < bare.width(); ++x) {
                const QRgb under = bare.pixel(x, y);
                const QRgb seen = tinted.pixel(x, y);
                const auto off = [&](int tintLevel, int underLevel, int seenLevel) {
                    return std::abs(seenLevel - (tintLevel * a + underLevel * (1 - a)));
                };
                largest = std::max({largest, int(std::ceil(off(tint.red(), qRed(under), qRed(seen)))),
                                    int(std::ceil(off(tint.green(), qGreen(under), qGreen(seen)))),
                                    int(std::ceil(off(tint.blue(), qBlue(under), qBlue(seen))))});
            }
        }
        EXPECT_LE(largest, 1) << tint.name(QColor::HexArgb).toStdString();
    }
}

// The blur: a Gaussian cut at twice its deviation, each axis on its own, the edges repeated
// (a flat picture stays flat up to its border).
TEST(FrostPicture, TheBlurSpreadsALineAsAGaussianAndKeepsAFlatPictureFlat)
{
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(qRgb(90, 160, 220));
    EXPECT_EQ(frostLargestDifference(gaussianBlurredPicture(flat, 3, 3), flat), 0);

    // A white column on black, blurred across by sigma 3 and not at all downwards.
    QImage line(41, 9, QImage::Format_RGB32);
    line.fill(Qt::black);
    for (int y = 0; y < line.height(); ++y)
        line.setPixel(20, y, qRgb(255, 255, 255));
    const QImage blurred = gaussianBlurredPicture(line, 3, 0);
    double total = 0;
    for (int d = -6; d <= 6; ++d)
        total += std::exp(-d * d / 18.0);
    for (int y : {0, 4, 8}) {
        for (int d = -10; d <= 10; ++d) {
            const int expected = std::abs(d) <= 6 ? int(std::lround(255 * std::exp(-d * d / 18.0) / total)) : 0;
            const int seen = qRed(blurred.pixel(20 + d, y));
            EXPECT_LE(std::abs(seen - expected), 1) << "at " << d << " from the line, row " << y;
        }
    }
}

// The mesh of a reduced picture, shaded between its points, looks as the frost made at full
// size (and so as the reduced picture scaled up): every pixel of the page is covered, the
// edges and sizes not divisible by the fraction included, in both themes.
TEST(FrostPicture, TheMeshOfTheReducedPictureLooksAsTheFullSizeFrost)
{
    struct Case
    {
        QSize page;
        AppPalette::Brightness brightness;
    };
    const Case cases[] = {
        {{1440, 900}, AppPalette::Brightness::light},
        {{1440, 900}, AppPalette::Brightness::dark},
        {{1287, 803}, AppPalette::Brightness::light},
        {{1366, 768}, AppPalette::Brightness::dark},
    };
    for (const Case &c : cases) {
        const AppPalette &palette = AppPalette::of(c.brightness);
        const FrostLook look = frostShellLook(palette);
        const QImage full = frostPicture(palette, c.page, look, 1);
        const QImage reduced = frostPicture(palette, c.page, look, 4);
        const FrostMesh mesh = frostMesh(reduced, c.page, kFrostMeshWidest);
        const QString what = QStringLiteral("%1x%2 %3")
                                 .arg(c.page.width())
                                 .arg(c.page.height())
                                 .arg(palette.isDark() ? "dark" : "light");
        ASSERT_EQ(mesh.points.size(), size_t(mesh.columns) * size_t(mesh.rows)) << what.toStdString();
        ASSERT_EQ(mesh.triangles.size(), size_t(mesh.columns - 1) * size_t(mesh.rows - 1) * 6) << what.toStdString();
        // Far fewer points than texels: the point of the mesh.
        EXPECT_LT(mesh.points.size() * 40, size_t(reduced.width()) * size_t(reduced.height())) << what.toStdString();
        // Drawn black where no triangle covers a pixel, which the frost never is.
        const QImage drawn = frostMeshDrawn(mesh, c.page);
        EXPECT_LE(frostLargestDifference(drawn, full), 2) << what.toStdString();
    }
}

// A picture too large for 16-bit indexes at the asked step gets the closest evenly spaced
// lines that fit, the page's edge lines counted (255 lines of texels fit, 257 with the edges do
// not); the mesh still spans the whole page, with the picture's corner colours at the page's
// corners. Any step asked for is safe.
TEST(FrostPicture, AMeshTooLargeForItsIndexesWidensItsStep)
{
    QImage picture(255, 255, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(0, 0, qRgb(200, 0, 0));
    picture.setPixel(254, 254, qRgb(0, 200, 0));
    const FrostMesh mesh = frostMesh(picture, QSizeF(1020, 1020), 1);
    ASSERT_FALSE(mesh.points.empty());
    EXPECT_LE(mesh.points.size(), size_t(0x10000));
    // Every second texel: the closest spacing that fits.
    EXPECT_EQ(mesh.columns, 130);
    EXPECT_EQ(mesh.rows, 130);
    for (quint16 index : mesh.triangles)
        ASSERT_LT(index, mesh.points.size());
    const FrostMesh::Point &first = mesh.points.front();
    const FrostMesh::Point &last = mesh.points.back();
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(last.x, 1020);
    EXPECT_EQ(last.y, 1020);
    EXPECT_EQ(first.colour, qRgb(200, 0, 0));
    EXPECT_EQ(last.colour, qRgb(0, 200, 0));

    // As wide as the picture allows: lines only where the corner texels bend it.
    const FrostMesh widest = frostMesh(picture, QSizeF(1020, 1020), std::numeric_limits<int>::max());
    EXPECT_LE(widest.columns, 6);
    EXPECT_EQ(widest.points.size(), size_t(widest.columns) * size_t(widest.rows));
    EXPECT_EQ(widest.points.back().x, 1020);
    EXPECT_EQ(widest.points.back().colour, qRgb(0, 200, 0));
    EXPECT_TRUE(frostMesh(QImage(), QSizeF(100, 100), 4).points.empty());
    EXPECT_TRUE(frostMesh(picture, QSizeF(), 4).points.empty());
}
