#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// What goes over the wire for one attachment: the bytes and the kind the service stores
// them as ("jpg", "png", "webp", "pdf"; empty for a kind it does not take).
struct PreparedUpload
{
    QByteArray bytes;
    QString ext;
};

// The bytes to send for a file of the given name. Files within the upload limit, and every
// file that is not a JPEG, PNG or WebP image, go unchanged. A larger image is scaled to at
// most 1600 pixels on its longer side and sent as JPEG at quality 80, 60 or 40, the first
// that fits the limit; when none does, the original is scaled to 1280 pixels and sent at
// quality 40 whatever its size. An image that cannot be decoded goes unchanged (and stays
// local, being too large). Runs inline; decoding only happens above the limit.
PreparedUpload prepareUploadBytes(const QByteArray &bytes, const QString &name);

// The size an image takes when its longer side is brought down to edge: unchanged when
// neither side exceeds it; otherwise both sides scaled by the same factor, rounded to the
// nearest integer (halves away from zero) and kept within 1..edge.
QSize sizeWithinEdge(const QSize &size, int edge);
