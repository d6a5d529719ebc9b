/*
 * Checks that encodeAvatarBase64 turns picture bytes into Base64 text of a square JPEG, and that
 * decodeAvatarBase64 turns such text back into bytes. The helpers draw pictures with known content
 * and pack them as PNG or JPEG in memory; a test passes those bytes to the encoder, then decodes
 * the result and looks at size, pixels or text length. PNG input is lossless, so the loss measured
 * comes from the avatar's own JPEG step. The choice of quality is also tested apart from real
 * pictures, through chooseAvatarText and a fake encoder that returns texts of set lengths.
 */
#include "core/files/avatar_image.h"
#include "support/picture_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The buffer writes into bytes without owning it, so bytes is declared first and outlives both the
// buffer and the writer. A quality of -1 leaves the choice to Qt's default for the format.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Three bands along the longer side: red, green (the central square), blue.
QImage bands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const bool wide = width >= height;
    const int side = std::min(width, height);
    // For 300x200 the side is 200 and the margin 50: red covers x 0 to 49, green 50 to 249 and
    // blue 250 to 299. The margin is a whole division, so an odd difference makes the blue band
    // one pixel wider than the red one.
    const int margin = (std::max(width, height) - side) / 2;
    // Red fills the whole picture first and the other two bands are painted over it, so this order
    // must stay.
    painter.fillRect(image.rect(), Qt::red);
    painter.fillRect(wide ? QRect(margin, 0, side, side) : QRect(0, margin, side, side), Qt::green);
    // The width and height given here reach past the picture's edge; the painter clips the rest,
    // so the blue band needs no exact size.
    painter.fillRect(wide ? QRect(margin + side, 0, width, height) : QRect(0, margin + side, width, height), Qt::blue);
    return image;
}

// Per-pixel colour noise around mid-grey; amplitude 128 spans the whole range.
QImage noise(int amplitude)
{
    QImage image(512, 512, QImage::Format_RGB32);
    // The fixed start value makes the same picture on each run, so the JPEG sizes that the tests
    // compare do not vary.
    quint32 state = 7;
    auto next = [&state] {
        // Unsigned overflow wraps by definition, which this generator relies on; a signed state
        // would make it undefined. The top byte is taken because the low bits of such a generator
        // repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return int((state >> 24) & 0xff) - 128;
    };
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            // next() gives -128 to 127. Amplitude 24 scales that to -24 to 23, so channels lie
            // between 104 and 151; amplitude 128 leaves it unscaled and gives 0 to 255.
            auto channel = [&] { return std::clamp(128 + next() * amplitude / 128, 0, 255); };
            // Separate declarators draw r, g and b in a fixed order. Calls placed directly in the
            // arguments of qRgb could run in another order with another compiler.
            const int r = channel(), g = channel(), b = channel();
            image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return image;
}

// The optional jpeg pointer receives the raw bytes before they are decoded, so a caller can search
// the stream itself for markers.
QImage decodedAvatar(const QString &text, QByteArray *jpeg = nullptr)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    if (jpeg)
        *jpeg = bytes;
    return QImage::fromData(bytes, "JPEG");
}

bool isGreen(QRgb pixel)
{
    // Pure green is 0, 255, 0; the wide limits leave room for what JPEG compression changes, while
    // red and blue still fail clearly.
    return qGreen(pixel) > 180 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

}  // namespace

TEST(AvatarImage, ABaselineJpegOfExactly512PixelsComesOut)
{
    const std::optional<QString> text = encodeAvatarBase64(encoded(bands(900, 700), "PNG"));
    ASSERT_TRUE(text);
    QByteArray jpeg;
    const QImage image = decodedAvatar(*text, &jpeg);
    EXPECT_EQ(image.size(), QSize(512, 512));
    // FF C0 marks a baseline frame and FF C2 a progressive one. The compressed data itself cannot
    // imitate them, since JPEG follows an FF data byte with a zero byte.
    EXPECT_TRUE(jpeg.contains(QByteArray("\xFF\xC0", 2))) << "no baseline frame";
    EXPECT_FALSE(jpeg.contains(QByteArray("\xFF\xC2", 2))) << "progressive frame";
    // fromBase64 skips characters outside the alphabet by default, so decoding alone would accept
    // line breaks in the text. Encoding the bytes again and comparing shows that the text holds
    // none.
    EXPECT_EQ(QByteArray::fromBase64(text->toLatin1()).toBase64(), text->toLatin1());
}

TEST(AvatarImage, TheCentralSquareIsCroppedFromWideAndTallImages)
{
    // One wide, one tall and one much wider picture, each with a short side below 512, so the
    // square is enlarged as well as cropped.
    for (QSize size : {QSize(300, 200), QSize(200, 300), QSize(1200, 500)}) {
        const std::optional<QString> text = encodeAvatarBase64(encoded(bands(size.width(), size.height()), "PNG"));
        ASSERT_TRUE(text);
        const QImage image = decodedAvatar(*text);
        ASSERT_EQ(image.size(), QSize(512, 512));
        // The corners tell a crop from a squeeze: 300x200 squeezed into 512x512 would have green
        // only from about x 85 to 426, leaving (3,3) red and (508,508) blue. The points stay three
        // pixels inside, clear of any blending at the edge.
        for (QPoint at : {QPoint(3, 3), QPoint(256, 256), QPoint(508, 508), QPoint(3, 508), QPoint(508, 3)})
            EXPECT_TRUE(isGreen(image.pixel(at)))
                << size.width() << "x" << size.height() << " at " << at.x() << "," << at.y();
    }
}

TEST(AvatarImage, APhotoThatFitsAtQuality80IsKeptAtThatQuality)
{
    // The picture is already 512x512 and PNG keeps it exactly, so the avatar text must be as long
    // as a direct JPEG encoding at quality 80. A scaling step or another quality would change the
    // length.
    const QImage quiet = noise(24);
    const std::optional<QString> text = encodeAvatarBase64(encoded(quiet, "PNG"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), encoded(quiet, "JPEG", 80).toBase64().size());
}

TEST(AvatarImage, ABusyPhotoIsEncodedAtALowerQualityWithinTheCap)
{
    const QImage busy = noise(128);
    // Makes sure that the picture really exceeds the cap at quality 80; otherwise the test would
    // pass without a lower quality being tried.
    ASSERT_GT(encoded(busy, "JPEG", 80).toBase64().size(), kAvatarMaxChars);
    const std::optional<QString> text = encodeAvatarBase64(encoded(busy, "PNG"));
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), kAvatarMaxChars);
    EXPECT_EQ(decodedAvatar(*text).size(), QSize(512, 512));
}

TEST(AvatarImage, QualitiesAreTriedInTurnAndQuality80WinsWhenNoneFits)
{
    struct Case
    {
        // Lengths of the text that the fake encoder returns at each quality.
        qsizetype at80, at66, at52;
        int expectedQuality;
        int expectedAsks;
    };
    // The cap itself still fits: in the second case 80 is one character over and 66 is exactly at
    // the cap, so 66 wins on the second ask. In the last case all three are over and the text of
    // quality 80 is returned after three asks, which means it was kept and not encoded again.
    const Case cases[] = {
        {100, 90, 80, 80, 1},
        {kAvatarMaxChars + 1, kAvatarMaxChars, 10, 66, 2},
        {kAvatarMaxChars + 3, kAvatarMaxChars + 2, kAvatarMaxChars, 52, 3},
        {kAvatarMaxChars + 3, kAvatarMaxChars + 2, kAvatarMaxChars + 1, 80, 3},
    };
    for (const Case &c : cases) {
        int asks = 0;
        const std::optional<QString> text = chooseAvatarText([&](int quality) {
            ++asks;
            const qsizetype size = quality == 80 ? c.at80 : quality == 66 ? c.at66 : c.at52;
            // The text starts with its quality and is padded with x to the wanted length, so the
            // first two characters of the result tell which attempt was chosen.
            return std::optional<QString>(QString::number(quality).leftJustified(size, QLatin1Char('x')));
        });
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->startsWith(QString::number(c.expectedQuality))) << c.expectedQuality;
        EXPECT_EQ(asks, c.expectedAsks);
    }
}

TEST(AvatarImage, BytesThatAreNoImageGiveNothing)
{
    EXPECT_EQ(encodeAvatarBase64(QByteArray()), std::nullopt);
    EXPECT_EQ(encodeAvatarBase64("not an image at all"), std::nullopt);
}

TEST(AvatarImage, DecodingGivesTheBytesOfValidBase64Only)
{
    // Blanks and line breaks around the text are dropped before decoding, but a blank inside it
    // makes it invalid, as does text of blanks alone. Failure is nullopt, not an empty byte array.
    EXPECT_EQ(decodeAvatarBase64(QStringLiteral("  aGVsbG8=\n")), QByteArray("hello"));
    for (const char *bad : {"", "    ", "abc$", "aGVs bG8=", "头像"})
        EXPECT_EQ(decodeAvatarBase64(QString::fromUtf8(bad)), std::nullopt) << bad;
}

// A fine checkerboard shrunk to half its size: a smooth scaling averages it to mid-grey, where
// picking every other pixel (nearest neighbour) would give a plain black or white square.
TEST(AvatarImage, ALargerPictureIsScaledSmoothly)
{
    // Twice the avatar's side, so each avatar pixel stands for a block of two black and two white
    // pixels, whose average is about 127. The limits of 90 and 165 lie around that value.
    QImage board(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    const std::optional<QString> text = encodeAvatarBase64(encoded(board, "PNG"));
    ASSERT_TRUE(text);
    const QImage avatar = decodedAvatar(*text);
    ASSERT_EQ(avatar.size(), QSize(kAvatarSide, kAvatarSide));
    for (const QPoint at : {QPoint(10, 10), QPoint(256, 256), QPoint(300, 17), QPoint(501, 480)}) {
        const int grey = qGray(avatar.pixel(at));
        EXPECT_GT(grey, 90) << at.x() << "," << at.y();
        EXPECT_LT(grey, 165) << at.x() << "," << at.y();
    }
}

// A phone's 48-megapixel photo, which Qt refuses to read whole, still becomes the avatar: its
// central square, read no larger than the avatar needs.
TEST(AvatarImage, APhonesLargePhotoBecomesTheAvatar)
{
    const QByteArray photo = gradientPhotoJpeg(QSize(8000, 6000));
    // Confirms the precondition: at four bytes a pixel, 8000x6000 needs 192 million bytes. If Qt
    // read it whole, the test would no longer show that the encoder reads a reduced part.
    ASSERT_TRUE(QImage::fromData(photo).isNull()) << "read whole, the photo passes Qt's allowance";
    const std::optional<QString> text = encodeAvatarBase64(photo);
    ASSERT_TRUE(text);
    const QImage avatar = decodedAvatar(*text);
    ASSERT_EQ(avatar.size(), QSize(kAvatarSide, kAvatarSide));
    // The central square of the gradient: red runs from an eighth to seven eighths across it.
    EXPECT_NEAR(qRed(avatar.pixel(0, 256)), 255 / 8, 12);
    // The central square is 6000 wide and starts at x 1000, so it spans 1000/8000 to 7000/8000 of
    // the gradient, or red from about 31 to 223. Nothing is cut from the height, so green keeps
    // its full range from 0 to 255. The tolerance of 12 allows for scaling and JPEG loss.
    EXPECT_NEAR(qRed(avatar.pixel(511, 256)), 255 * 7 / 8, 12);
    EXPECT_NEAR(qGreen(avatar.pixel(256, 0)), 0, 12);
    EXPECT_NEAR(qGreen(avatar.pixel(256, 511)), 255, 12);
}
