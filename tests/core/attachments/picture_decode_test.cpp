#include "core/attachments/picture_decode.h"
#include "support/file_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A picture with detail everywhere (lines of many colours over a tinted ground), so that a
// scaled copy taken from the wrong place, turned the wrong way or averaged with wrong
// weights shows in its pixels.
QImage pictureDecodeDetailed(const QSize &size, int seed)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(seed * 47 % 360, 80, 220));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 24; ++i) {
        painter.setPen(QPen(QColor::fromHsv((seed * 31 + i * 29) % 360, 200, 140), std::max(2, size.width() / 80)));
        painter.drawLine(i * size.width() / 24, 0, size.width() - i * size.width() / 24, size.height());
    }
    painter.fillRect(QRect(0, 0, size.width() / 3, size.height() / 4), Qt::black);
    painter.end();
    return picture;
}

// The mean difference per colour channel of two pictures of one size; -1 for other sizes.
double pictureDecodeMeanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

struct PictureDecodeCase
{
    const char *name;
    const char *format;
    QSize size;
    QImageIOHandler::Transformations turn;
    QSize bound;
    QSize expected;
    // How far the result may be from the whole picture read and scaled by Qt, in mean levels
    // (Qt's smooth scaling only approaches an exact area average, and JPEG's own reduction
    // decodes its blocks at the smaller size; a picture taken from the wrong place or turned
    // the wrong way is tens of levels off).
    double within;
};

}  // namespace

// Read on the calling thread alone, a picture comes out at the size decodePictureWithin gives
// it, looking as the whole picture scaled down by Qt: for JPEG (reduced by its decoder, then
// averaged), for formats the reader cannot reduce, for bounds of a width, a height or both,
// for a photo the camera turned, and for one already within its bound.
TEST(PictureDecode, ReadOnThisThreadAPictureIsTheSizeAndLookOfTheWholePictureScaledDown)
{
    const QList<PictureDecodeCase> cases = {
        {"jpeg, width", "jpg", {1600, 1200}, QImageIOHandler::TransformationNone, {300, 0}, {300, 225}, 3.0},
        {"jpeg, just under half", "jpg", {1000, 800}, QImageIOHandler::TransformationNone, {499, 0}, {499, 399}, 3.0},
        {"jpeg turned a quarter",
         "jpg",
         {1200, 800},
         QImageIOHandler::TransformationRotate90,
         {300, 0},
         {300, 450},
         3.0},
        {"png, width", "png", {1000, 500}, QImageIOHandler::TransformationNone, {300, 0}, {300, 150}, 3.0},
        {"png, height", "png", {400, 1000}, QImageIOHandler::TransformationNone, {0, 250}, {100, 250}, 3.0},
        {"png, both", "png", {1000, 500}, QImageIOHandler::TransformationNone, {200, 200}, {200, 100}, 3.0},
        {"png within its bound", "png", {200, 150}, QImageIOHandler::TransformationNone, {300, 0}, {200, 150}, 0.0},
    };
    TempHome home;
    int seed = 0;
    for (const PictureDecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.filePath(QStringLiteral("picture-%1.%2").arg(++seed).arg(QLatin1String(c.format)));
        QImageWriter writer(path);
        writer.setQuality(95);
        writer.setTransformation(c.turn);
        ASSERT_TRUE(writer.write(pictureDecodeDetailed(c.size, seed))) << qPrintable(writer.errorString());

        const QImage read = decodePictureWithinOnThisThread(path, c.bound);
        EXPECT_EQ(read.size(), c.expected);
        EXPECT_EQ(read.size(), decodePictureWithin(path, c.bound).size());
        QImageReader whole(path);
        whole.setAutoTransform(true);
        const QImage reference = whole.read().scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = pictureDecodeMeanDifference(read, reference);
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.within);
    }
    EXPECT_TRUE(decodePictureWithinOnThisThread(home.filePath(QStringLiteral("missing.jpg")), QSize(300, 0)).isNull());
}

// The average takes each old pixel by the share of it under the new one: two-by-two checks
// halve to their mean, a flat picture stays flat at any ratio, see-through parts stay
// premultiplied, and a size larger than the picture never enlarges it.
TEST(PictureDecode, TheAreaAverageWeighsEachOldPixelByItsShareOfTheNewOne)
{
    QImage checks(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < checks.height(); ++y)
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage halved = areaAverageScaled(checks, QSize(32, 24));
    ASSERT_EQ(halved.size(), QSize(32, 24));
    EXPECT_EQ(halved.format(), QImage::Format_RGB32);
    for (const QPoint at : {QPoint(0, 0), QPoint(31, 23), QPoint(13, 7)})
        EXPECT_EQ(qRed(halved.pixel(at)), 128) << at.x() << "," << at.y();

    // Two black old pixels then four white ones, made four new ones (a new pixel takes one and
    // a half old ones): the second new pixel takes half a black one and a whole white one.
    QImage edge(6, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            edge.setPixel(x, y, x < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QImage edgeScaled = areaAverageScaled(edge, QSize(4, 1));
    ASSERT_EQ(edgeScaled.size(), QSize(4, 1));
    const int expectedLevels[] = {0, 170, 255, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(qRed(edgeScaled.pixel(x, 0)), expectedLevels[x]) << x;

    QImage flat(1000, 750, QImage::Format_RGB32);
    flat.fill(qRgb(200, 100, 50));
    const QImage scaledFlat = areaAverageScaled(flat, QSize(888, 666));
    ASSERT_EQ(scaledFlat.size(), QSize(888, 666));
    for (const QPoint at : {QPoint(0, 0), QPoint(887, 665), QPoint(443, 300)})
        EXPECT_EQ(scaledFlat.pixel(at), qRgb(200, 100, 50));

    QImage seeThrough(4, 2, QImage::Format_ARGB32_Premultiplied);
    seeThrough.fill(Qt::transparent);
    seeThrough.setPixel(0, 0, qRgba(200, 0, 0, 255));
    seeThrough.setPixel(0, 1, qRgba(200, 0, 0, 255));
    const QImage blended = areaAverageScaled(seeThrough, QSize(2, 1));
    EXPECT_EQ(blended.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(blended.pixel(0, 0), qRgba(100, 0, 0, 128));
    EXPECT_EQ(blended.pixel(1, 0), qRgba(0, 0, 0, 0));

    EXPECT_EQ(areaAverageScaled(checks, QSize(100, 100)).size(), checks.size());
    EXPECT_TRUE(areaAverageScaled(QImage(), QSize(10, 10)).isNull());
}

// A picture of more pixels than the limit is refused from its header by both readers: read
// scaled down for a thumbnail, it would keep a thread busy in proportion to all its pixels
// (and a 60000 x 60000 one for most of a minute).
TEST(PictureDecode, APictureOfMorePixelsThanTheLimitIsNotDecoded)
{
    TempHome home;
    const QString path = home.filePath(QStringLiteral("huge.png"));
    // 121 million pixels, a million more than the limit.
    const QSize size(11'000, 11'000);
    ASSERT_GT(qint64(size.width()) * size.height(), kMaxPicturePixels);
    writeFile(path, blankPng(size));
    ASSERT_EQ(QImageReader(path).size(), size);
    EXPECT_TRUE(decodePictureWithin(path, QSize(160, 160), true).isNull());
    EXPECT_TRUE(decodePictureWithinOnThisThread(path, QSize(160, 0)).isNull());
}

// A phone's 48-megapixel photo, which Qt refuses to read whole, is read within a viewer's
// bound (from a file or from memory, fitted or covering), never whole.
TEST(PictureDecode, APhonesLargePhotoIsReadWithinItsBound)
{
    TempHome home;
    const QByteArray jpeg = gradientPhotoJpeg(QSize(8000, 6000));
    const QString path = home.filePath(QStringLiteral("phone.jpg"));
    writeFile(path, jpeg);
    ASSERT_TRUE(QImageReader(path).read().isNull()) << "read whole, the photo passes Qt's allowance";

    const PictureBoundCase cases[] = {
        {"the longest side", {kMaxShownPictureSide, kMaxShownPictureSide}, false, {4096, 3072}},
        {"a wide window", {1420, 830}, false, {1107, 830}},
        {"a thumbnail, covered", {160, 160}, true, {213, 160}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(decodePictureWithin(path, c.bound, c.cover).size(), c.expected) << c.name;
        const QImage fromMemory = decodePictureBytesWithin(jpeg, c.bound, c.cover);
        EXPECT_EQ(fromMemory.size(), c.expected) << c.name;
        // The gradient survives: red grows across, green down.
        EXPECT_LT(qRed(fromMemory.pixel(2, 2)), qRed(fromMemory.pixel(fromMemory.width() - 3, 2))) << c.name;
        EXPECT_LT(qGreen(fromMemory.pixel(2, 2)), qGreen(fromMemory.pixel(2, fromMemory.height() - 3))) << c.name;
    }
    EXPECT_TRUE(decodePictureBytesWithin(QByteArray("no picture"), QSize(100, 100)).isNull());
}

// A viewer reads its picture within its box (rounded up to the step) at the zoom rounded up to
// a power of two, on the screen's pixels no longer than kMaxShownPictureSide, and never within
// nothing (which would read it whole).
TEST(PictureDecode, AViewerReadsWithinItsBoxAtTheZoomAndWithinTheLongestSide)
{
    const struct
    {
        QSizeF box;
        qreal zoom;
        qreal ratio;
        QSize bound;
    } cases[] = {
        {{1280, 768}, 1, 1, {1280, 768}},
        {{1420, 830}, 1, 1, {1536, 1024}},
        {{1300, 780}, 1, 1, {1536, 1024}},
        {{1420, 830}, 0.5, 1, {1536, 1024}},
        {{1420, 830}, 1.5, 1, {3072, 2048}},
        {{1420, 830}, 2, 1, {3072, 2048}},
        // Four times is past the longest side: brought down to it.
        {{1420, 830}, 3, 1, {4096, 2730}},
        {{1420, 830}, 8, 1, {4096, 2730}},
        // Twice the screen's pixels: half as many of the view's own.
        {{1420, 830}, 1, 2, {1536, 1024}},
        {{1420, 830}, 2, 2, {2048, 1365}},
        {{380, 600}, 5, 1, {2730, 4096}},
        {{0, 0}, 1, 1, {1, 1}},
        {{400, 0}, 2, 1, {1024, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownPictureBound(c.box, c.zoom, c.ratio), c.bound)
            << c.box.width() << "x" << c.box.height() << " at " << c.zoom << ", ratio " << c.ratio;

    EXPECT_EQ(pictureReadZoom(1), 1);
    EXPECT_EQ(pictureReadZoom(1.01), 2);
    EXPECT_EQ(pictureReadZoom(4), 4);
    EXPECT_EQ(pictureReadZoom(5), 8);
}

// A sharper copy is read only when its bound is larger and the copy shown was brought down to
// its own bound: a picture smaller than the box has nothing more to show.
TEST(PictureDecode, ASharperCopyIsReadOnlyWhenThePictureHasMoreToShow)
{
    const struct
    {
        const char *name;
        QSize bound;
        QSize readBound;
        QSizeF read;
        bool more;
    } cases[] = {
        {"large photo, zoomed", {2840, 1660}, {1420, 830}, {1107, 830}, true},
        {"panorama, zoomed", {2840, 1660}, {1420, 830}, {1420, 142}, true},
        {"rounded a pixel short", {2840, 1660}, {1420, 830}, {1106, 829.4}, true},
        {"small picture, zoomed", {2840, 1660}, {1420, 830}, {640, 480}, false},
        {"not zoomed", {1420, 830}, {1420, 830}, {1107, 830}, false},
        {"nothing read yet", {2840, 1660}, {1420, 830}, {0, 0}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pictureShowsMoreWithin(c.bound, c.readBound, c.read), c.more) << c.name;
}
