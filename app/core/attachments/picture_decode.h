#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads the picture at path no larger than it is shown: scaled down (never up) to fit within
// `bound`, keeping its proportions; a bound with a width and no height (0) fits the width
// alone, and an empty bound reads the picture at its own size. The camera's turn (EXIF
// orientation) is applied. Decodes only what the smaller size needs where the format allows
// (JPEG). With `cover`, a bound of both sides is covered instead (the smaller scale at which
// neither side falls short of it), for views that crop the picture to fill a box. Safe on any
// thread; a null image when the file cannot be read.
QImage decodePictureWithin(const QString &path, const QSize &bound, bool cover = false);
