// HEIC photos, made here with libheif's own encoder, read through the pictures' one decoding
// path: by name and by their bytes alone, within a bound, turned as the file says, from the
// file's thumbnail when that is large enough, and taken as an avatar.
#include "core/attachments/picture_decode.h"
#include "core/attachments/whole_picture.h"
#include "core/files/avatar_image.h"
#include "support/file_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A photo-like picture: red grows across, green down, and a black block in the top left
// corner, so that a picture read turned, mirrored or from the wrong place shows it.
QImage heifGradient(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + 180 * x / size.width(), 40 + 180 * y / size.height(), 120));
    }
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 4, size.height() / 4), Qt::black);
    return picture;
}

heif_image *heifImageOf(const QImage &picture)
{
    heif_image *image = nullptr;
    heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            uint8_t *out = plane + y * stride + 3 * x;
            out[0] = uint8_t(qRed(pixel));
            out[1] = uint8_t(qGreen(pixel));
            out[2] = uint8_t(qBlue(pixel));
        }
    }
    return image;
}

// The picture as a HEIC file (HEVC by x265, the encoder libheif is built with on Debian),
// stored turned by `orientation` (the file's irot/imir boxes), with a thumbnail of
// `thumbnail` fitted into `thumbnailBox` when given.
QByteArray heicOf(const QImage &picture, heif_orientation orientation = heif_orientation_normal,
                  const QImage &thumbnail = QImage(), int thumbnailBox = 0)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoding_options *options = heif_encoding_options_alloc();
        options->image_orientation = orientation;
        heif_image *image = heifImageOf(picture);
        heif_image_handle *handle = nullptr;
        if (heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok) {
            if (!thumbnail.isNull()) {
                heif_image *small = heifImageOf(thumbnail);
                heif_context_encode_thumbnail(context, small, handle, encoder, options, thumbnailBox, nullptr);
                heif_image_release(small);
            }
            heif_writer writer{1, [](heif_context *, const void *data, size_t size, void *to) {
                                   static_cast<QByteArray *>(to)->append(static_cast<const char *>(data),
                                                                         qsizetype(size));
                                   return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                               }};
            heif_context_write(context, &writer, &bytes);
            heif_image_handle_release(handle);
        }
        heif_image_release(image);
        heif_encoding_options_free(options);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return bytes;
}

// The mean colour of a rectangle of the picture, as r, g, b levels.
QColor meanOf(const QImage &image, const QRect &area)
{
    qint64 r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
        }
    }
    const qint64 n = qint64(area.width()) * area.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool near(const QColor &a, const QColor &b, int within = 12)
{
    return std::abs(a.red() - b.red()) <= within && std::abs(a.green() - b.green()) <= within
           && std::abs(a.blue() - b.blue()) <= within;
}

// The picture looks like heifGradient of its size: the black block top left, the gradient
// growing right and down.
::testing::AssertionResult looksLikeTheGradient(const QImage &image)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "no picture";
    const int w = image.width(), h = image.height();
    const QColor block = meanOf(image, QRect(w / 32, h / 32, w / 8, h / 8));
    const QColor right = meanOf(image, QRect(w * 7 / 8, h / 16, w / 16, h / 16));
    const QColor bottom = meanOf(image, QRect(w / 2, h * 7 / 8, w / 16, h / 16));
    if (!near(block, Qt::black, 16))
        return ::testing::AssertionFailure() << "top left is " << block.name().toStdString();
    if (!(right.red() > 180 && right.green() < 80 && bottom.green() > 180 && bottom.red() > 110 && bottom.red() < 150))
        return ::testing::AssertionFailure()
               << "right " << right.name().toStdString() << ", bottom " << bottom.name().toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace

// A phone's HEIC photo reads like a JPEG: from its file (named .heic, or named otherwise, as a
// shared-in copy may be) and from its bytes, fitted or covering a bound, on this thread or a
// worker's, and passes the check that a received picture is whole.
TEST(HeifPictureReader, AHeicPhotoIsReadWithinItsBoundLikeAnyPicture)
{
    TempHome home;
    const QByteArray heic = heicOf(heifGradient(QSize(640, 480)));
    ASSERT_GT(heic.size(), 100) << "libheif made no HEIC file";
    const QString named = home.filePath(QStringLiteral("IMG_0001.HEIC"));
    const QString unnamed = home.filePath(QStringLiteral("received"));
    writeFile(named, heic);
    writeFile(unnamed, heic);
    EXPECT_EQ(QImageReader(named).size(), QSize(640, 480));
    EXPECT_EQ(QImageReader(unnamed).size(), QSize(640, 480));

    const PictureBoundCase cases[] = {
        {"its own size", {}, false, {640, 480}},
        {"a preview", {320, 320}, false, {320, 240}},
        {"a thumbnail, covered", {120, 120}, true, {160, 120}},
        {"a width alone", {200, 0}, false, {200, 150}},
        {"a larger bound, never up", {2000, 2000}, false, {640, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &path : {named, unnamed}) {
            const QImage read = decodePictureWithin(path, c.bound, c.cover);
            EXPECT_EQ(read.size(), c.expected);
            EXPECT_TRUE(looksLikeTheGradient(read));
        }
        const QImage fromMemory = decodePictureBytesWithin(heic, c.bound, c.cover);
        EXPECT_EQ(fromMemory.size(), c.expected);
        EXPECT_TRUE(looksLikeTheGradient(fromMemory));
        if (!c.cover) {
            const QImage onThisThread = decodePictureWithinOnThisThread(named, c.bound);
            EXPECT_EQ(onThisThread.size(), c.expected);
            EXPECT_TRUE(looksLikeTheGradient(onThisThread));
        }
    }
    // Read on a worker, as the views read their pictures.
    QThread *const testThread = QThread::currentThread();
    QFuture<QImage> worker = QtConcurrent::run([named, testThread]() -> QImage {
        return QThread::currentThread() == testThread ? QImage() : decodePictureWithin(named, QSize(320, 320));
    });
    EXPECT_EQ(worker.result().size(), QSize(320, 240));

    EXPECT_TRUE(pictureDecodesWhole(heic));
    EXPECT_FALSE(pictureDecodesWhole(heic.left(heic.size() / 2)));
    EXPECT_TRUE(decodePictureBytesWithin(heic.left(heic.size() / 2), QSize(100, 100)).isNull());
}

// The turn the camera stored (irot and imir boxes) is applied once: a photo taken upright
// comes out upright, its bound fitted to the turned picture.
TEST(HeifPictureReader, APhotoIsTurnedAndMirroredAsItsFileSays)
{
    const QImage upright = heifGradient(QSize(480, 640));
    const struct
    {
        const char *name;
        heif_orientation orientation;
        QTransform stored;
    } cases[] = {
        {"turned a quarter clockwise", heif_orientation_rotate_90_cw, QTransform().rotate(-90)},
        {"turned a half", heif_orientation_rotate_180, QTransform().rotate(180)},
        {"mirrored", heif_orientation_flip_horizontally, QTransform().scale(-1, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored the other way round, so that the file's turn brings it upright.
        const QByteArray heic = heicOf(upright.transformed(c.stored), c.orientation);
        ASSERT_FALSE(heic.isEmpty());
        const QImage read = decodePictureBytesWithin(heic, QSize(240, 240));
        EXPECT_EQ(read.size(), QSize(180, 240));
        EXPECT_TRUE(looksLikeTheGradient(read));
    }
}

// Shown small, a photo is read from the thumbnail its file carries, not decoded whole; shown
// larger than the thumbnail, from the whole picture. (The thumbnail here is of another colour
// than the picture, to tell which was read.)
TEST(HeifPictureReader, APhotoShownSmallIsReadFromItsThumbnail)
{
    QImage blue(QSize(640, 480), QImage::Format_RGB32);
    blue.fill(QColor(30, 60, 200));
    const QByteArray heic = heicOf(heifGradient(QSize(640, 480)), heif_orientation_normal, blue, 256);
    ASSERT_FALSE(heic.isEmpty());

    const QImage small = decodePictureBytesWithin(heic, QSize(160, 160));
    EXPECT_EQ(small.size(), QSize(160, 120));
    EXPECT_TRUE(near(meanOf(small, small.rect()), QColor(30, 60, 200)));

    const QImage large = decodePictureBytesWithin(heic, QSize(400, 400));
    EXPECT_EQ(large.size(), QSize(400, 300));
    EXPECT_TRUE(looksLikeTheGradient(large));
}

// A HEIC photo picked as the avatar becomes one, where it gave "选择图片失败".
TEST(HeifPictureReader, AHeicPhotoBecomesTheAvatar)
{
    const QByteArray heic = heicOf(heifGradient(QSize(640, 480)));
    ASSERT_FALSE(heic.isEmpty());
    const std::optional<QString> avatar = encodeAvatarBase64(heic);
    ASSERT_TRUE(avatar.has_value());
    const QImage shown = QImage::fromData(QByteArray::fromBase64(avatar->toLatin1()), "JPEG");
    EXPECT_EQ(shown.size(), QSize(kAvatarSide, kAvatarSide));
    EXPECT_FALSE(encodeAvatarBase64(heic.left(heic.size() / 3)).has_value());
}
