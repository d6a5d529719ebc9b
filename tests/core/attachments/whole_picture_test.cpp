// Whether bytes hold a whole picture: Qt shows what it can of a JPEG cut short or a WebP
// missing its end and says nothing, so these are told by their structure; a PNG with broken
// data fails its own checks.
#include "core/attachments/whole_picture.h"

#include "support/file_fixtures.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// A picture with some detail, so that its data is more than a few bytes.
QByteArray detailedPicture(const char *format, bool progressive = false)
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

TEST(WholePicture, OnlyPicturesWithAllTheirDataCount)
{
    const QByteArray png = detailedPicture("png");
    const QByteArray jpeg = detailedPicture("jpeg");
    const QByteArray webp = detailedPicture("webp");
    // The PNG's signature and header chunk (33 bytes), then data that is not its own.
    const QByteArray brokenPng = png.left(33) + QByteArray(png.size() - 33, 'x');
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool whole;
    };
    const Case cases[] = {
        {"png", png, true},
        {"jpeg", jpeg, true},
        {"progressive jpeg", detailedPicture("jpeg", true), true},
        {"webp", webp, true},
        {"jpeg with bytes after its end", jpeg + QByteArray(100, '\0'), true},
        {"png header with broken data", brokenPng, false},
        {"png cut in half", png.left(png.size() / 2), false},
        {"jpeg cut in half", jpeg.left(jpeg.size() / 2), false},
        {"jpeg without its end marker", jpeg.chopped(2), false},
        {"jpeg header then junk", jpeg.left(jpeg.size() / 4) + QByteArray(jpeg.size(), 'x'), false},
        {"webp cut short", webp.chopped(10), false},
        {"nothing", QByteArray(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pictureDecodesWhole(c.bytes), c.whole) << c.name;
}

TEST(WholePicture, AJpegsSegmentsAndScansAreWalkedToItsEndMarker)
{
    const QByteArray jpeg = detailedPicture("jpeg", true);
    ASSERT_TRUE(jpegReachesItsEnd(jpeg));
    // Every cut short of the end marker leaves the walk short of it.
    for (qsizetype size = 2; size < jpeg.size() - 1; size += 97)
        EXPECT_FALSE(jpegReachesItsEnd(jpeg.left(size))) << size;
    // A segment that says it is longer than what follows, and a reserved marker.
    EXPECT_FALSE(jpegReachesItsEnd(QByteArray::fromHex("FFD8FFE0FFFF0000FFD9")));
    EXPECT_FALSE(jpegReachesItsEnd(QByteArray::fromHex("FFD8FF02FFD9")));
    EXPECT_TRUE(jpegReachesItsEnd(QByteArray::fromHex("FFD8FFFE00046161FFD9")));
}

}  // namespace
