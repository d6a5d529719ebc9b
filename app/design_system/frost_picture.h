#pragma once

#include "design_system/app_palette.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <vector>

// The desktop's frosted page as one still picture, worked out on the CPU: the page background
// (the palette's diagonal gradient and its two halos, laid out as AppPageBackground.qml lays
// them), blurred, given the saturation boost and tinted. A blur this wide leaves nothing finer
// than a few pixels, so the picture is made at a fraction of the page's size; scaled up with
// linear filtering it looks as one made at full size. What is left of it is so smooth that a
// coarse mesh of its colours, shaded between its points, looks the same again (FrostMesh).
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

// The frost as a grid of coloured points over the page, for drawing with the colours shaded
// linearly across two triangles a cell: far cheaper per pixel for a software rasteriser than
// a scaled picture, which samples four texels a pixel. The inner points lie on the centres of
// texels of the picture, where the scaled picture shows that texel's own colour: the first and
// last of each axis and between them as few as keep every line of the picture straight to
// within one level between two of them (close together around a halo's centre, far apart
// across the page's even gradient). The outer points lie on the page's edges with the colour
// of the nearest texel, as the scaled picture repeats its edge. Straight rows and columns do
// not make a cell flat: a picture that twists inside a cell (a saddle) is not followed there.
// The frost has no such twist worth a level (its gradient and round halos, blurred); its
// tests compare every pixel of the drawn mesh with the frost made at full size.
struct FrostMesh
{
    struct Point
    {
        float x;
        float y;
        QRgb colour;
    };

    int columns = 0;
    int rows = 0;
    // Row by row, `columns` a row.
    std::vector<Point> points;
    // Three point indexes a triangle, two triangles a cell (split from its top right corner
    // to its bottom left one).
    std::vector<quint16> triangles;
};

// How far apart (in texels of the picture) the desktop frost's mesh lines may lie.
inline constexpr int kFrostMeshWidest = 32;

// The mesh of `picture` (a frost picture) drawn over a page of `pageSize`, its lines at most
// `widest` texels apart. A picture so large that its points would not fit 16-bit indexes gets
// the closest evenly spaced lines that fit instead. Empty for a null picture or page.
FrostMesh frostMesh(const QImage &picture, QSizeF pageSize, int widest);
