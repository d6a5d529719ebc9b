#include "core/attachments/whole_picture.h"

#include "core/attachments/picture_decode.h"

#include <QtEndian>

#include <cstring>

namespace {

// The size a picture is decoded at to learn that it decodes: a JPEG decoder then works on an
// eighth of each side, yet reads every byte of its data.
constexpr int kCheckSide = 64;

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;

bool isRestart(unsigned char code)
{
    return code >= 0xD0 && code <= 0xD7;
}

// The position just past the data of the scan that starts at `at`: where the next marker
// begins; -1 when the bytes end first.
qsizetype endOfScanData(const unsigned char *data, qsizetype size, qsizetype at)
{
    while (at < size) {
        const void *found = std::memchr(data + at, kMarker, size_t(size - at));
        if (!found)
            return -1;
        at = static_cast<const unsigned char *>(found) - data;
        if (at + 1 >= size)
            return -1;
        const unsigned char next = data[at + 1];
        // A stuffed zero and a restart marker belong to the data; 0xFF 0xFF is fill before
        // a marker.
        if (next == 0x00 || isRestart(next))
            at += 2;
        else if (next == kMarker)
            at += 1;
        else
            return at;
    }
    return -1;
}

bool webpHoldsWhatItSays(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WEBP")
        return false;
    const quint32 told = qFromLittleEndian<quint32>(bytes.constData() + 4);
    return qint64(told) + 8 <= bytes.size();
}

}  // namespace

bool jpegReachesItsEnd(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage)
        return false;
    qsizetype at = 2;
    while (at < size) {
        // As a decoder does, bytes that are no marker are passed over up to the next one.
        if (data[at] != kMarker) {
            ++at;
            continue;
        }
        while (at < size && data[at] == kMarker)
            ++at;
        if (at >= size)
            return false;
        const unsigned char code = data[at++];
        if (code == kEndOfImage)
            return true;
        if (code == kStartOfImage || code == 0x00 || (code > 0x01 && code < 0xC0))
            return false;
        if (code == 0x01 || isRestart(code))
            continue;
        if (at + 2 > size)
            return false;
        const qsizetype length = (qsizetype(data[at]) << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return false;
        at += length;
        if (code == kStartOfScan) {
            at = endOfScanData(data, size, at);
            if (at < 0)
                return false;
        }
    }
    return false;
}

bool pictureDataComplete(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return jpegReachesItsEnd(bytes);
    if (bytes.startsWith("RIFF"))
        return webpHoldsWhatItSays(bytes);
    return true;
}

bool pictureDecodesWhole(const QByteArray &bytes)
{
    return pictureDataComplete(bytes) && !decodePictureBytesWithin(bytes, QSize(kCheckSide, kCheckSide)).isNull();
}
