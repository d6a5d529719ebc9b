#include "design_system/brand_glyph_outline.h"
#include "design_system/surface_tokens.h"
#include "design_system/theme_data.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The pixels of `image` at least half covered.
QRect brandGlyphInkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QImage brandGlyphCanvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The three sizes of the mark: its side and the glyph's pixel size.
const BrandMarkSize kBrandGlyphSizes[] = {BrandMarkSize::s30, BrandMarkSize::s36, BrandMarkSize::s72};

}  // namespace

// The outline drawn at each size of the mark covers the same pixels as the serif font's own
// glyph placed the way a centred Text places it (its line's height and advance, rounded up
// and centred on whole pixels). Needs the font that the outline was taken from.
TEST(BrandGlyphOutline, CoversWhatTheSerifFontDrawsAtEachSizeOfTheMark)
{
    QFont font;
    font.setFamilies(brandGlyphFontFamilies());
    font.setWeight(QFont::Bold);
    font.setPixelSize(40);
    if (QFontInfo(font).family() != QStringLiteral("Noto Serif CJK SC") || QFontInfo(font).weight() < QFont::Bold)
        GTEST_SKIP() << "Noto Serif CJK SC Bold is not installed; the brand glyph resolves to "
                     << QFontInfo(font).family().toStdString();

    for (const BrandMarkSize size : kBrandGlyphSizes) {
        const BrandMarkMetrics metrics = brandMarkMetrics(size);
        SCOPED_TRACE(metrics.side);
        font.setPixelSize(int(metrics.glyphSize));
        const QFontMetricsF fontMetrics(font);
        const QString glyph = brandMarkGlyph();

        QImage fromFont = brandGlyphCanvas(int(metrics.side));
        {
            QPainter painter(&fromFont);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(font);
            painter.setPen(Qt::white);
            const double boxWidth = std::ceil(fontMetrics.horizontalAdvance(glyph));
            const double boxHeight = std::ceil(fontMetrics.ascent() + fontMetrics.descent());
            const QPointF origin(std::round((metrics.side - boxWidth) / 2),
                                 std::round((metrics.side - boxHeight) / 2) + fontMetrics.ascent());
            EXPECT_NEAR(origin.x(), brandGlyphOrigin(QSizeF(metrics.side, metrics.side), metrics.glyphSize).x(), 0.01);
            EXPECT_NEAR(origin.y(), brandGlyphOrigin(QSizeF(metrics.side, metrics.side), metrics.glyphSize).y(), 0.01);
            painter.drawText(origin, glyph);
        }
        QImage fromOutline = brandGlyphCanvas(int(metrics.side));
        {
            QPainter painter(&fromOutline);
            paintBrandGlyph(painter, QSizeF(metrics.side, metrics.side), metrics.glyphSize, Qt::white);
        }

        const QRect fontInk = brandGlyphInkOf(fromFont);
        const QRect outlineInk = brandGlyphInkOf(fromOutline);
        ASSERT_FALSE(outlineInk.isEmpty());
        // The font's rasteriser may hint the stems by up to a pixel.
        EXPECT_LE(std::abs(fontInk.left() - outlineInk.left()), 1);
        EXPECT_LE(std::abs(fontInk.right() - outlineInk.right()), 1);
        EXPECT_LE(std::abs(fontInk.top() - outlineInk.top()), 1);
        EXPECT_LE(std::abs(fontInk.bottom() - outlineInk.bottom()), 1);
        // Inside the mark, with its margins even to a pixel.
        EXPECT_TRUE(QRect(0, 0, int(metrics.side), int(metrics.side)).contains(outlineInk));
        EXPECT_LE(std::abs(outlineInk.left() - (int(metrics.side) - 1 - outlineInk.right())), 2);

        // Pixel by pixel: most of the ink is where the font puts it (the font's rasteriser
        // hints its stems, which moves their edges by part of a pixel).
        double difference = 0;
        double coverage = 0;
        for (int y = 0; y < fromFont.height(); ++y) {
            for (int x = 0; x < fromFont.width(); ++x) {
                difference += std::abs(qAlpha(fromFont.pixel(x, y)) - qAlpha(fromOutline.pixel(x, y)));
                coverage += qAlpha(fromFont.pixel(x, y));
            }
        }
        EXPECT_LT(difference / coverage, 0.35);
    }
}

// A larger pixel size scales the outline about the pen position, and the glyph stays centred
// in boxes of other shapes.
TEST(BrandGlyphOutline, ScalesWithThePixelSizeAndStaysCentredInAnyBox)
{
    const QRectF at20 = brandGlyphOutline(20).boundingRect();
    const QRectF at40 = brandGlyphOutline(40).boundingRect();
    EXPECT_NEAR(at40.left(), 2 * at20.left(), 1e-9);
    EXPECT_NEAR(at40.top(), 2 * at20.top(), 1e-9);
    EXPECT_NEAR(at40.width(), 2 * at20.width(), 1e-9);
    EXPECT_NEAR(at40.height(), 2 * at20.height(), 1e-9);
    // Nearly an em wide and tall, above and a little below the baseline.
    EXPECT_GT(at20.width(), 18);
    EXPECT_LE(at20.width(), 20);
    EXPECT_LT(at20.top(), -16);
    EXPECT_GT(at20.bottom(), 0);

    for (const QSizeF box : {QSizeF(36, 36), QSizeF(80, 36), QSizeF(36, 80)}) {
        const QPointF origin = brandGlyphOrigin(box, 20);
        const QRectF ink = at20.translated(origin);
        EXPECT_NEAR(ink.center().x(), box.width() / 2, 1.0) << box.width() << "x" << box.height();
        EXPECT_NEAR(ink.center().y(), box.height() / 2, 2.0) << box.width() << "x" << box.height();
    }
}
