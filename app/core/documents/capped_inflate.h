#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <optional>

// Decompression that never holds more than a set number of output bytes, so that a small
// hostile input (a "zip bomb") cannot exhaust memory.

// Inflates a zlib stream (header, deflate data, checksum). Nothing when the data is not such a
// stream or ends before the stream does; when the output would pass `cap` bytes, its first
// `cap` bytes (the rest of the input is not looked at).
std::optional<QByteArray> inflateZlibCapped(QByteArrayView data, qsizetype cap);

// Reads an open device to its end or up to `cap` bytes, whichever comes first. Throws
// std::runtime_error when the device reports a read error.
QByteArray readCapped(QIODevice &device, qsizetype cap);
