#pragma once

#include <QByteArray>

// Whether a picture's bytes hold the whole picture: they decode, and nothing of them is
// missing or left over where the format tells. Qt's readers show what they can of a broken
// file and say nothing of it: a JPEG cut short is filled with grey up to its size, a WebP with
// its end missing draws what its first part holds. So beside decoding (at a small size, which
// reads all the data of a JPEG without its full-size picture), a JPEG must run from its start
// through every segment and its scans to its end marker, and a WebP's container must hold all
// the bytes it says it holds. A PNG checks itself (each chunk has its
// checksum) when it is decoded. Blocking: for a worker thread.
bool pictureDecodesWhole(const QByteArray &bytes);

// The part of the check that needs no decoding: a JPEG reaches its end marker, a WebP holds
// all it says; true for other formats. Cheap: one pass over the bytes.
bool pictureDataComplete(const QByteArray &bytes);

// The JPEG part of the check: from the start marker through its segments (each as long as it
// says) and the data of its scans (where a 0xFF byte is only a stuffed zero, a restart marker
// or fill) to the end marker. What follows the end marker does not count.
bool jpegReachesItsEnd(const QByteArray &bytes);
