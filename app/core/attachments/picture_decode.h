#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QImageReader;

// The most pixels a picture may have to be decoded at all: 120 million (the largest phone
// cameras take 108). Decoding costs time in proportion to the picture's own pixels even when
// it is read scaled down (a 60000 x 60000 PNG keeps a thread busy for most of a minute for
// a thumbnail), while Qt's allocation limit only bounds the size it is read at; so a larger
// picture is refused by the size its header gives, before anything is decoded.
inline constexpr qint64 kMaxPicturePixels = 120'000'000;

// Whether the reader's picture may be decoded: its header gives a size of at most
// kMaxPicturePixels. A picture whose format tells no size before decoding passes (Qt's
// allocation limit bounds what reading it takes).
bool pictureSizeAllowed(QImageReader &reader);

// Reads the picture at path no larger than it is shown: scaled down (never up) to fit within
// `bound`, keeping its proportions; a bound with a width and no height (0) fits the width
// alone, and an empty bound reads the picture at its own size. The camera's turn (EXIF
// orientation) is applied. Decodes only what the smaller size needs where the format allows
// (JPEG). With `cover`, a bound of both sides is covered instead (the smaller scale at which
// neither side falls short of it), for views that crop the picture to fill a box. Safe on any
// thread; a null image when the file cannot be read or is too large (pictureSizeAllowed).
QImage decodePictureWithin(const QString &path, const QSize &bound, bool cover = false);

// As decodePictureWithin, for a picture held in memory (the format is told by the bytes).
QImage decodePictureBytesWithin(const QByteArray &bytes, const QSize &bound, bool cover = false);

// The longest side, in the screen's pixels, that a viewer reads a picture at: sharp in a
// zoomed view on any window, yet at most 64 MB, half of what Qt allows one picture to take
// (a phone's 50-megapixel photo read whole needs 200 MB and is refused).
inline constexpr int kMaxShownPictureSide = 4096;

// The zoom a viewer reads its picture for: 1 up to a zoom of 1, else the next power of two
// (2, 4, 8, ...), so that zooming reads the picture again only a few times.
qreal pictureReadZoom(qreal zoom);

// How far a viewer's box is rounded up (in its own pixels) before it bounds a read: a viewer
// shows nothing while it reads its picture again, so that a window being resized reads again
// only when it passes a step.
inline constexpr int kShownPictureStep = 256;

// The bound, in the view's own (logical) pixels, that a viewer of `box` at `zoom` reads its
// picture within: the box, each side rounded up to kShownPictureStep, times
// pictureReadZoom(zoom), brought down to fit kMaxShownPictureSide on the screen's pixels
// (`devicePixelRatio` of them to a logical pixel; the view multiplies the bound by that ratio
// when it reads). Never less than 1 x 1, so that it never asks for the whole picture.
QSize shownPictureBound(const QSizeF &box, qreal zoom, qreal devicePixelRatio);

// Whether reading the picture again within `bound` shows more of it than the copy read within
// `readBound`, which came out `read` large (in the same pixels): the bound is larger, and the
// copy was brought down to its bound (it reaches it on one side; a picture smaller than that
// bound has nothing more to show).
bool pictureShowsMoreWithin(const QSize &bound, const QSize &readBound, const QSizeF &read);

// As decodePictureWithin (a bound of a width, a height or both, never scaled up, the camera's
// turn applied), with every step on the calling thread: JPEG is decoded at the reduced size
// its decoder gives at no cost (a half, a quarter or an eighth) and the rest of the way is
// an area average done here. Qt's own smooth scaling and the painter's large fills spread
// over Qt's shared painting threads, which the UI thread's drawing also waits on; a worker
// decoding photos with this leaves those threads to the UI. A null image when the file
// cannot be read or is too large (pictureSizeAllowed).
QImage decodePictureWithinOnThisThread(const QString &path, const QSize &bound);

// The picture scaled to `size` by averaging the area of the picture under each new pixel
// (for shrinking; each side of `size` at most the picture's), on the calling thread. Keeps
// 32-bit RGB and premultiplied ARGB pictures in their format; others come back as
// premultiplied ARGB. A null image for a null picture or an empty size.
QImage areaAverageScaled(const QImage &image, const QSize &size);
