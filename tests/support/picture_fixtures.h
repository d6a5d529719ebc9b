#pragma once

// Pictures too large for a QImage to make, for the tests of the limits on pictures, and the
// cases of a picture read within a bound.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QtEndian>

#include <zlib.h>

// A black RGB PNG of the size, built by hand: with all its pixels (compressed as they are
// all alike, so that a hundred million pixels take a megabyte or two), or with only its
// header and an empty data chunk (what a reader sees before it decodes anything).
inline QByteArray blankPng(QSize size, bool withPixels = true)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const auto chunk = [&bigEndian](const QByteArray &type, const QByteArray &data) {
        const QByteArray typed = type + data;
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc);
    };
    // Width, height, 8 bits a channel, RGB, no interlacing.
    const QByteArray header =
        bigEndian(quint32(size.width())) + bigEndian(quint32(size.height())) + QByteArray::fromHex("0802000000");
    QByteArray pixels;
    if (withPixels) {
        // Each row: the filter byte and three zero bytes a pixel.
        QByteArray row(1 + 3 * qsizetype(size.width()), '\0');
        z_stream stream{};
        deflateInit(&stream, 1);
        QByteArray out(64 * 1024, '\0');
        for (int y = 0; y < size.height(); ++y) {
            const bool last = y + 1 == size.height();
            stream.next_in = reinterpret_cast<Bytef *>(row.data());
            stream.avail_in = uInt(row.size());
            int state = Z_OK;
            do {
                stream.next_out = reinterpret_cast<Bytef *>(out.data());
                stream.avail_out = uInt(out.size());
                state = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                pixels.append(out.constData(), out.size() - qsizetype(stream.avail_out));
            } while (stream.avail_out == 0 || (last && state != Z_STREAM_END));
        }
        deflateEnd(&stream);
    }
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels) + chunk("IEND", {});
}

// A colour JPEG photo of the size: a smooth gradient (red across, green down), so that even a
// phone's 48-megapixel photo (8000 x 6000) takes well under a megabyte. Read whole, such a
// photo needs 192 MB, past the 128 MB that Qt allows one picture. Made in a moment or two.
inline QByteArray gradientPhotoJpeg(QSize size)
{
    QImage photo(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = photo.scanLine(y);
        const auto green = uchar(255 * y / std::max(1, size.height() - 1));
        for (int x = 0; x < size.width(); ++x) {
            line[3 * x] = uchar(255 * x / std::max(1, size.width() - 1));
            line[3 * x + 1] = green;
            line[3 * x + 2] = 128;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(photo);
    return bytes;
}

// A picture read within a bound (decodePictureWithin): the bound, fitted or covered, and the
// size it comes out at.
struct PictureBoundCase
{
    const char *name;
    QSize bound;
    bool cover;
    QSize expected;
};
