#include "design_system/paint_image.h"

#include <QFontMetricsF>
#include <QPainter>

#include <thread>

#include <gtest/gtest.h>

namespace {

const BoxShadow kGlow{QColor::fromRgba(0x80ff0000), 0, 0, 6};

// The provider's part of an image source: what follows "image://ledrapaint/".
QString idOf(const QUrl &source)
{
    const QString prefix = QStringLiteral("image://%1/").arg(QLatin1String(kPaintImageProvider));
    const QString text = source.toString();
    return text.startsWith(prefix) ? text.mid(prefix.size()) : QString();
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

}  // namespace

TEST(ShadowImage, ALongBoxStretchesANinePatchAndAShortOneHasItsOwnImage)
{
    // Margin: 6 * 0.75 rounded up, plus one. The nine-patch border adds the depth inside the
    // box where the shadow still changes (the inner rings reach 4.5 in, deeper than the
    // corner's 4), rounded up, and one.
    const int margin = 6;
    const int border = margin + 5 + 1;
    struct Case
    {
        const char *what;
        QSizeF box;
        bool openTop, openBottom;
        int left, right, top, bottom;
    };
    const Case cases[] = {
        {"a card", {300, 80}, false, false, border, border, border, border},
        {"a dot", {9, 9}, false, false, 0, 0, 0, 0},
        {"a long thin line", {200, 2}, false, false, border, border, 0, 0},
        {"a piece of a line that goes on below", {2, 60}, false, true, 0, 0, border, 0},
        {"a piece in the middle of a line", {2, 60}, true, true, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const ShadowImage image = shadowImage(kGlow, 4, c.box, c.openTop, c.openBottom);
        EXPECT_FALSE(image.source.isEmpty()) << c.what;
        EXPECT_EQ(image.margin, margin) << c.what;
        EXPECT_EQ(image.left, c.left) << c.what;
        EXPECT_EQ(image.right, c.right) << c.what;
        EXPECT_EQ(image.top, c.top) << c.what;
        EXPECT_EQ(image.bottom, c.bottom) << c.what;
    }
}

TEST(ShadowImage, EqualShadowsShareOneImageAndNoShadowHasNone)
{
    EXPECT_EQ(shadowImage(kGlow, 4, {300, 80}).source, shadowImage(kGlow, 4, {120, 40}).source);
    EXPECT_NE(shadowImage(kGlow, 4, {300, 80}).source, shadowImage(kGlow, 5, {300, 80}).source);
    EXPECT_NE(shadowImage(kGlow, 4, {9, 9}).source, shadowImage(kGlow, 4, {11, 11}).source);

    EXPECT_TRUE(shadowImage({QColor::fromRgba(0x80ff0000), 0, 0, 0}, 4, {300, 80}).source.isEmpty());
    EXPECT_TRUE(shadowImage({Qt::transparent, 0, 0, 6}, 4, {300, 80}).source.isEmpty());
    EXPECT_TRUE(shadowImage(kGlow, 4, {0, 80}).source.isEmpty());
}

TEST(ShadowImage, TheImageIsDensestInsideTheBoxAndClearAtItsEdges)
{
    const ShadowImage dot = shadowImage(kGlow, 4.5, {9, 9});
    const QImage image = renderPaintImage(idOf(dot.source));
    ASSERT_EQ(image.size(), QSize(9 + 2 * 6, 9 + 2 * 6));
    // Never denser than the shadow's own alpha, and plainly there.
    EXPECT_LE(alphaAt(image, 10, 10), 0x80);
    EXPECT_GE(alphaAt(image, 10, 10), 0x40);
    EXPECT_EQ(alphaAt(image, 0, 0), 0);
    EXPECT_EQ(alphaAt(image, 10, 0), 0);
    // The blur fades out across the box edge.
    EXPECT_GT(alphaAt(image, 10, 5), 0);
    EXPECT_LT(alphaAt(image, 10, 5), alphaAt(image, 10, 10));
}

// The image laid over a box of `size` the way BorderImage lays it: corners as they are, the
// middle row and column repeated.
QImage stretched(const QImage &patch, const ShadowImage &image, QSize size)
{
    QImage out(size, patch.format());
    const auto source = [](int at, int length, int patchLength, int before, int after) {
        // Without borders the image is the box's own, scaled to it.
        if (before == 0 && after == 0)
            return at * patchLength / length;
        if (at < before)
            return at;
        if (at >= length - after)
            return patchLength - (length - at);
        return before;
    };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            out.setPixel(x, y,
                         patch.pixel(source(x, size.width(), patch.width(), image.left, image.right),
                                     source(y, size.height(), patch.height(), image.top, image.bottom)));
        }
    }
    return out;
}

TEST(ShadowImage, TheStretchedNinePatchIsTheShadowOfTheWholeBox)
{
    struct Case
    {
        const char *what;
        BoxShadow shadow;
        qreal radius;
        QSizeF box;
    };
    const Case cases[] = {
        {"a glow", kGlow, 4, {60, 40}},
        {"a dropped shadow", {QColor::fromRgba(0x33000000), 0, 8, 18}, 15, {200, 90}},
        {"a glowing line", kGlow, 2, {2, 60}},
    };
    for (const Case &c : cases) {
        const ShadowImage image = shadowImage(c.shadow, c.radius, c.box);
        const QImage patch = renderPaintImage(idOf(image.source));
        ASSERT_FALSE(patch.isNull()) << c.what;
        const QSize size = (c.box + QSizeF(2 * image.margin, 2 * image.margin)).toSize();
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        QPainter painter(&whole);
        paintShadow(painter, c.shadow, c.radius, QRectF(QPointF(image.margin, image.margin), c.box));
        painter.end();
        const QImage laid = stretched(patch, image, size);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                worst = qMax(worst, qAbs(qAlpha(laid.pixel(x, y)) - qAlpha(whole.pixel(x, y))));
        }
        EXPECT_LE(worst, 2) << c.what;
    }
}

TEST(ShadowImage, AnOpenEndLooksLikeTheMiddleOfTheLine)
{
    const ShadowImage piece = shadowImage(kGlow, 2, {2, 60}, true, false);
    const QImage image = renderPaintImage(idOf(piece.source));
    ASSERT_FALSE(image.isNull());
    const int middle = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(image.pixel(x, 0), image.pixel(x, middle)) << x;
        EXPECT_EQ(alphaAt(image, x, image.height() - 1), 0) << x;
    }
}

TEST(GradientDiscImage, ADiscRunsFromItsFirstColourToItsLastAndIsClearOutside)
{
    const QUrl source = gradientDiscImage({{Qt::red, Qt::blue}, {}, {-1, -1}, {1, 1}, false}, 11);
    const QImage image = renderPaintImage(idOf(source));
    // Drawn at twice its size.
    ASSERT_EQ(image.size(), QSize(22, 22));
    EXPECT_EQ(alphaAt(image, 0, 0), 0);
    EXPECT_EQ(alphaAt(image, 21, 21), 0);
    const QColor upperLeft = image.pixelColor(6, 6);
    const QColor lowerRight = image.pixelColor(15, 15);
    EXPECT_EQ(upperLeft.alpha(), 255);
    EXPECT_GT(upperLeft.red(), upperLeft.blue());
    EXPECT_GT(lowerRight.blue(), lowerRight.red());
}

TEST(GradientBoxImage, ABoxRunsCornerToCornerWithRoundCornersAndEqualBoxesShareOneImage)
{
    const QUrl source = gradientBoxImage({{Qt::red, Qt::blue}, {}, {-1, -1}, {1, 1}, false}, QSizeF(32, 20), 6);
    EXPECT_EQ(source, gradientBoxImage({{Qt::red, Qt::blue}, {}, {-1, -1}, {1, 1}, false}, QSizeF(32, 20), 6));
    const QImage image = renderPaintImage(idOf(source));
    // Drawn at twice its size.
    ASSERT_EQ(image.size(), QSize(64, 40));
    // Round corners, opaque inside.
    EXPECT_EQ(alphaAt(image, 0, 0), 0);
    EXPECT_EQ(alphaAt(image, 63, 39), 0);
    EXPECT_EQ(alphaAt(image, 32, 0), 255);
    // Red at the top left, blue at the bottom right, both along the diagonal.
    const QColor upperLeft = image.pixelColor(8, 8);
    const QColor lowerRight = image.pixelColor(55, 31);
    const QColor upperRight = image.pixelColor(55, 8);
    const QColor lowerLeft = image.pixelColor(8, 31);
    EXPECT_GT(upperLeft.red(), 2 * upperLeft.blue());
    EXPECT_GT(lowerRight.blue(), 2 * lowerRight.red());
    // The other two corners are mixtures: the gradient is diagonal, not across or down.
    for (const QColor &mixed : {upperRight, lowerLeft}) {
        EXPECT_GT(mixed.red(), 60) << mixed.name().toStdString();
        EXPECT_GT(mixed.blue(), 60) << mixed.name().toStdString();
    }
    EXPECT_TRUE(gradientBoxImage({{Qt::red, Qt::blue}, {}, {-1, -1}, {1, 1}, false}, QSizeF(0, 20), 6).isEmpty());
}

// The picker card's label shadow: a soft copy of the glyphs, spread past them by the blur,
// never denser than its colour, the same image for the same label.
TEST(TextShadowImage, TheShadowIsASoftCopyOfTheGlyphsSpreadByItsBlur)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(23);
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const BoxShadow soft{QColor::fromRgba(0x38000000), 0, 2, 6};
    const BoxShadow sharp{QColor::fromRgba(0x38000000), 0, 2, 0};
    const QUrl source = textShadowImage(QStringLiteral("08"), font, soft);
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(textShadowImage(QStringLiteral("08"), font, soft), source);
    EXPECT_NE(textShadowImage(QStringLiteral("09"), font, soft), source);
    EXPECT_TRUE(textShadowImage(QString(), font, soft).isEmpty());

    const QImage image = renderPaintImage(idOf(source));
    const QImage crisp = renderPaintImage(idOf(textShadowImage(QStringLiteral("08"), font, sharp)));
    ASSERT_FALSE(image.isNull());
    ASSERT_FALSE(crisp.isNull());
    // Drawn at twice the size: the text's box and the margin on every side.
    QFont doubled = font;
    doubled.setPixelSize(46);
    doubled.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const qreal margin = 2 * textShadowMargin(soft);
    EXPECT_NEAR(image.width(), QFontMetricsF(doubled).horizontalAdvance(QStringLiteral("08")) + 2 * margin, 1.5);
    EXPECT_NEAR(image.height(), QFontMetricsF(doubled).height() + 2 * margin, 1.5);

    const auto densest = [](const QImage &picture) {
        int most = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                most = qMax(most, alphaAt(picture, x, y));
        return most;
    };
    // Never past the colour's own alpha; the sharp copy reaches it inside the strokes, the
    // blurred one is softer.
    EXPECT_LE(densest(image), 0x38);
    EXPECT_GE(densest(crisp), 0x36);
    EXPECT_LT(densest(image), densest(crisp));
    EXPECT_GT(densest(image), 0x08);
    // Clear at the image's edge; above the digits' tops, where the sharp copy has nothing,
    // the blur reaches.
    const auto rowAlpha = [](const QImage &picture, int y) {
        int most = 0;
        for (int x = 0; x < picture.width(); ++x)
            most = qMax(most, alphaAt(picture, x, y));
        return most;
    };
    EXPECT_LE(rowAlpha(image, 0), 1);
    EXPECT_LE(rowAlpha(image, image.height() - 1), 1);
    int crispTop = 0;
    while (crispTop < crisp.height() && rowAlpha(crisp, crispTop) == 0)
        ++crispTop;
    ASSERT_LT(crispTop, crisp.height());
    const int softTop = crispTop + int(margin - 2 * textShadowMargin(sharp));
    EXPECT_EQ(rowAlpha(crisp, crispTop - 4), 0);
    EXPECT_GT(rowAlpha(image, softTop - 4), 0);
}

// A page opened again asks for its labels' shadows again, from the UI thread or the engine's
// picture loader: each is blurred once and handed out as the same picture.
TEST(TextShadowImage, AShadowAskedForAgainFromAnyThreadIsTheSamePicture)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(23);
    font.setWeight(QFont::ExtraBold);
    const BoxShadow soft{QColor::fromRgba(0x38000000), 0, 2, 6};
    const QString id = idOf(textShadowImage(QStringLiteral("会议"), font, soft));
    const QImage first = renderPaintImage(id);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(renderPaintImage(id).cacheKey(), first.cacheKey());
    QImage fromWorker;
    std::thread([&] { fromWorker = renderPaintImage(id); }).join();
    EXPECT_EQ(fromWorker.cacheKey(), first.cacheKey());
    // Another text, font or shadow is a picture of its own.
    const QImage other = renderPaintImage(idOf(textShadowImage(QStringLiteral("日程"), font, soft)));
    ASSERT_FALSE(other.isNull());
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    const BoxShadow sharp{QColor::fromRgba(0x38000000), 0, 2, 0};
    const QImage crisp = renderPaintImage(idOf(textShadowImage(QStringLiteral("会议"), font, sharp)));
    ASSERT_FALSE(crisp.isNull());
    EXPECT_NE(crisp.cacheKey(), first.cacheKey());
    EXPECT_NE(crisp, first);
}

TEST(PaintImage, AMalformedSourceDrawsNothing)
{
    for (const char *id :
         {"", "shadow", "shadow/80ff0000,0,0,6", "shadow/zz,0,0,6,4,9,9,0", "shadow/80ff0000,0,0,6,4,0,9,0",
          "shadow/80ff0000,0,0,6,4,99999,9,0", "disc/ff0000,ff,-1,-1,1,1", "box/ff0000,ff,-1,-1,1,1,10,10",
          "box/ff0000,ff,-1,-1,1,1,0,10,2", "box/ff0000,ff,-1,-1,1,1,10,10,-2", "ring/1,2,3",
          "textshadow/38000000,6,23,800,1,,", "textshadow/38000000,6,9999,800,1,,3038",
          "textshadow/zz,6,23,800,1,00,3038", "textshadow/38000000,6,0,800,1,00,3038"})
        EXPECT_TRUE(renderPaintImage(QString::fromLatin1(id)).isNull()) << id;
}
