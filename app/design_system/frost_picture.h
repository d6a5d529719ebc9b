#pragma once

#include "design_system/app_palette.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

// The desktop's frosted page as one still picture, worked out on the CPU: the page background
// (the palette's diagonal gradient and its two halos, laid out as AppPageBackground.qml lays
// them), blurred, given the saturation boost and tinted. A blur this wide leaves nothing finer
// than a few pixels, so the picture is made at a fraction of the page's size and drawn scaled
// up with linear filtering; it then looks as one made at full size.
struct FrostLook
{
    qreal sigma = 11;
    qreal saturation = 1;
    // Laid over the frost as a rectangle of this colour on top would be.
    QColor tint = Qt::transparent;
};

// The page background at `pixels`, for a page of `pageSize` (scaled to fit), opaque.
QImage paintedPageBackground(const AppPalette &palette, QSizeF pageSize, QSize pixels);

// A Gaussian blur of an opaque picture, each axis with its own deviation in pixels, the kernel
// cut at twice the deviation, the picture's edge pixels repeated beyond it.
QImage gaussianBlurredPicture(const QImage &picture, double sigmaX, double sigmaY);

// The size of the picture frostPicture() makes for a page of `pageSize` at 1/`reduction`.
QSize frostPictureSize(QSizeF pageSize, int reduction);

// The frosted page of `pageSize` (logical pixels; the blur's deviation is in them too) as an
// opaque picture of frostPictureSize(pageSize, reduction). Null for an empty page.
QImage frostPicture(const AppPalette &palette, QSizeF pageSize, const FrostLook &look, int reduction);
