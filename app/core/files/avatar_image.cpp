/*
 * Turns picture bytes into the Base64 JPEG text kept for an avatar, and such text back into bytes.
 * Encoding reads the picture at a reduced size, cuts its central square, brings that to
 * kAvatarSide and hands chooseAvatarText a callback that compresses the same square at whatever
 * quality is asked. The choice of quality thus knows nothing of images and works with any callback
 * that gives text. An empty optional stands for failure at each stage.
 */
#include "core/files/avatar_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Highest quality first: chooseAvatarText tries them in this order and falls back to the first, so
// reordering changes both the preferred and the fallback text.
constexpr std::array kQualities{80, 66, 52};

// The picture read no larger than the avatar needs: its shorter side brought down to
// kAvatarSide (never up), so that a phone's photo is never read whole, which passes what Qt
// allows one picture to take. JPEG decodes only what the smaller size needs.
QImage readForAvatar(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Taken from the header before any pixel is decoded. When the format cannot tell its size, the
    // picture is read in full and centralSquare does all the shrinking.
    const QSize size = reader.size();
    const int shorter = std::min(size.width(), size.height());
    if (size.isValid() && shorter > kAvatarSide) {
        const double scale = double(kAvatarSide) / shorter;
        // A 4000 x 3000 photo gives the scale 512 / 3000 and is read as 683 x 512. The lower bound
        // keeps rounding from leaving a side under kAvatarSide, which would make centralSquare
        // enlarge it again.
        reader.setScaledSize(QSize(std::max(kAvatarSide, int(std::lround(size.width() * scale))),
                                   std::max(kAvatarSide, int(std::lround(size.height() * scale)))));
    }
    return reader.read();
}

QImage centralSquare(const QImage &image)
{
    const int side = std::min(image.width(), image.height());
    // For 683 x 512 the side is 512 and the left offset (683 - 512) / 2 = 85; an odd pixel left
    // over falls on the right or bottom.
    QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (side != kAvatarSide)
        square = square.scaled(kAvatarSide, kAvatarSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG holds no transparency, so the square goes to the writer as plain 8-bit RGB.
    return square.convertToFormat(QImage::Format_RGB888);
}

std::optional<QString> jpegBase64(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Keeps the JPEG baseline, the form that the stored avatar text promises.
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image))
        return std::nullopt;
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

std::optional<QString> encodeAvatarBase64(const QByteArray &imageBytes)
{
    const QImage image = readForAvatar(imageBytes);
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    // Cropped and scaled once; the callback below borrows this square for each quality tried,
    // which works because chooseAvatarText calls it only before returning.
    const QImage square = centralSquare(image);
    return chooseAvatarText([&square](int quality) { return jpegBase64(square, quality); });
}

std::optional<QString> chooseAvatarText(const std::function<std::optional<QString>(int)> &encodeAt)
{
    std::optional<QString> first;
    for (int quality : kQualities) {
        std::optional<QString> text = encodeAt(quality);
        // A failed encoding ends the search at once, even when an earlier, too long text is
        // already held.
        if (!text)
            return std::nullopt;
        // The limit counts Base64 characters, not JPEG bytes: 204800 characters carry at most
        // 153600 bytes. With lengths of 300000 and 190000 the quality-66 text wins and 52 is not
        // tried.
        if (text->size() <= kAvatarMaxChars)
            return text;
        if (!first)
            first = std::move(text);
    }
    return first;
}

std::optional<QByteArray> decodeAvatarBase64(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The abort option makes a stray character fail the decoding; by default Qt would skip it and
    // return bytes that differ from what was stored.
    auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}
