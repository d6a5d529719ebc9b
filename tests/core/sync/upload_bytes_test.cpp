/*
 * Checks how a file's bytes are made ready for upload: within the limit they pass through
 * untouched, and an image above it is scaled to a longer side of 1600 pixels and encoded as JPEG.
 * What cannot be re-encoded keeps its bytes and its extension. The fixtures build real PNG and
 * JPEG data in memory, and results are read back with Qt's decoders rather than judged by their
 * extension alone.
 */
#include "core/sync/upload_bytes.h"

#include "core/sync/upload_rules.h"
#include "support/picture_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// A PNG just over the upload limit: stored without compression, 3 bytes a pixel.
QByteArray oversizedPng()
{
    QImage image(3200, 2400, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x)
            image.setPixelColor(x, y, QColor(200, 40, 40));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 turns PNG compression off. The pixels alone then take 3200 * 2400 * 3 =
    // 23,040,000 bytes, where areas of flat colour would otherwise shrink to very little.
    image.save(&buffer, "PNG", 100);
    return bytes;
}

QByteArray smallPng()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(SizeWithinEdge, bringsTheLongerSideDownToTheEdgeAndRoundsTheOther)
{
    // A longer side already at the edge leaves the size unchanged. In the last case the short side
    // would be 1 * (1600 / 100000) = 0.016, which rounds to 0, so it is held at 1 to keep the
    // image from vanishing.
    const struct
    {
        QSize in;
        int edge;
        QSize out;
    } cases[] = {
        {{1600, 900}, 1600, {1600, 900}},
        {{800, 1600}, 1600, {800, 1600}},
        {{3200, 2400}, 1600, {1600, 1200}},
        {{2400, 3200}, 1600, {1200, 1600}},
        {{3000, 3000}, 1280, {1280, 1280}},
        // 1601 * (1600 / 3201) = 800.25; 1000 * (1600 / 3199) = 500.16 ...
        {{3201, 1601}, 1600, {1600, 800}},
        // 3 * (1600 / 9600) = 0.5 rounds away from zero.
        {{9600, 3}, 1600, {1600, 1}},
        {{100000, 1}, 1600, {1600, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sizeWithinEdge(c.in, c.edge), c.out) << c.in.width() << "x" << c.in.height();
}

TEST(PrepareUploadBytes, sendsFilesWithinTheLimitUnchangedInTheirOwnFormat)
{
    const QByteArray png = smallPng();
    // The capital extension shows that ext is normalised to lower case while the bytes stay the
    // same.
    const PreparedUpload prepared = prepareUploadBytes(png, QStringLiteral("scan.PNG"));
    EXPECT_EQ(prepared.bytes, png);
    EXPECT_EQ(prepared.ext, QStringLiteral("png"));
}

TEST(PrepareUploadBytes, reencodesAnOversizedImageAsJpegWithinSixteenHundredPixels)
{
    const QByteArray png = oversizedPng();
    // Guards the fixture: at or below the limit the PNG would pass through and the test would miss
    // re-encoding.
    ASSERT_GT(png.size(), kUploadLimitBytes);
    const PreparedUpload prepared = prepareUploadBytes(png, QStringLiteral("photo.png"));
    EXPECT_EQ(prepared.ext, QStringLiteral("jpg"));
    EXPECT_LE(prepared.bytes.size(), kUploadLimitBytes);
    // QBuffer wants a non-const array, but the reader only reads from it. QImageReader opens the
    // device itself when it is not yet open.
    QBuffer buffer(const_cast<QByteArray *>(&prepared.bytes));
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(1600, 1200));
}

// A phone's 48-megapixel photo past the limit, which Qt refuses to read whole, is sent as a
// JPEG within 1600 pixels like any other (bytes after a JPEG's end take it past the limit).
TEST(PrepareUploadBytes, reencodesAPhonesLargePhotoPastTheLimit)
{
    // Padding by the whole limit takes the file past it however small the JPEG is. Decoded at four
    // bytes a pixel, 8000 * 6000 comes to 192,000,000 bytes.
    const QByteArray photo = gradientPhotoJpeg(QSize(8000, 6000)) + QByteArray(int(kUploadLimitBytes), '\0');
    ASSERT_TRUE(QImage::fromData(photo).isNull()) << "read whole, the photo passes Qt's allowance";
    const PreparedUpload prepared = prepareUploadBytes(photo, QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(prepared.ext, QStringLiteral("jpg"));
    EXPECT_LE(prepared.bytes.size(), kUploadLimitBytes);
    EXPECT_EQ(QImage::fromData(prepared.bytes).size(), QSize(1600, 1200));
}

TEST(PrepareUploadBytes, leavesOversizedPdfsAndUndecodableImagesAsTheyAre)
{
    // A run of x matches no image format, so broken.jpg passes the extension check and then fails
    // to decode.
    const QByteArray big(int(kUploadLimitBytes) + 10, 'x');
    for (const char *name : {"report.pdf", "broken.jpg"}) {
        const PreparedUpload prepared = prepareUploadBytes(big, QString::fromUtf8(name));
        EXPECT_EQ(prepared.bytes.size(), big.size()) << name;
        EXPECT_EQ(prepared.ext, uploadableExtOf(QString::fromUtf8(name))) << name;
    }
}

}  // namespace
