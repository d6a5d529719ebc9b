/*
 * Reads compressed or plain data in steps of at most kChunk bytes and stops at the caller's cap.
 * Both functions grow the output by one step, let the source fill it and cut it back to what
 * really arrived, so memory follows the actual data and not a size the input claims.
 */
#include "core/documents/capped_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr qsizetype kChunk = 64 * 1024;

}  // namespace

std::optional<QByteArray> inflateZlibCapped(QByteArrayView data, qsizetype cap)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // zlib takes a non-const pointer but does not write through it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    // Clamped so that a longer input does not wrap around in zlib's narrower counter.
    stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));

    QByteArray out;
    int status = Z_OK;
    while (status == Z_OK && out.size() < cap) {
        // For a cap of 100000 the steps are 65536 and then 34464 bytes; the loop condition keeps
        // the room above zero.
        const qsizetype room = std::min(kChunk, cap - out.size());
        const qsizetype before = out.size();
        out.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = uInt(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - qsizetype(stream.avail_out));
        // No progress with input left means the data ended before the stream did.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0))
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    // Z_OK is left here when the cap ended the loop, and the truncated output then counts as
    // success.
    if (status == Z_STREAM_END || (status == Z_OK && out.size() >= cap))
        return out;
    return std::nullopt;
}

QByteArray readCapped(QIODevice &device, qsizetype cap)
{
    QByteArray out;
    while (out.size() < cap) {
        const qsizetype before = out.size();
        out.resize(before + std::min(kChunk, cap - before));
        // A short read is no end: the loop goes on until a read gives 0 bytes.
        const qint64 read = device.read(out.data() + before, out.size() - before);
        if (read < 0)
            throw std::runtime_error("read error");
        out.resize(before + read);
        if (read == 0)
            break;
    }
    return out;
}
