#pragma once

#include "design_system/app_palette.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QUrl>

#include <vector>

class QPainter;

// Soft shadows and gradient discs as images that every item showing the same one shares:
// the image provider "ledrapaint" draws each once, and the engine's pixmap cache keeps it,
// so that a list of rows with glowing, gradient-filled status dots holds a few small
// textures instead of a painted image per row, and the renderer draws them together.

inline constexpr char kPaintImageProvider[] = "ledrapaint";

// A box shadow's image and how to lay it over a box. Where the box is long enough along an
// axis, the image is a nine-patch along it (corners kept, the middle stretched); along a
// shorter axis it has the box's exact length. An open top or bottom leaves that end of the
// box without its rounded end, for a line drawn in pieces (one per row) that meet there.
struct ShadowImage
{
    Q_GADGET
    // Empty when there is nothing to draw.
    Q_PROPERTY(QUrl source MEMBER source)
    // How far the image reaches beyond the box on each closed side.
    Q_PROPERTY(qreal margin MEMBER margin)
    // The BorderImage borders, in image pixels.
    Q_PROPERTY(int left MEMBER left)
    Q_PROPERTY(int right MEMBER right)
    Q_PROPERTY(int top MEMBER top)
    Q_PROPERTY(int bottom MEMBER bottom)

public:
    QUrl source;
    qreal margin = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const ShadowImage &) const = default;
};

// The image to show around a box of `box` size with rounded corners of `radius`.
ShadowImage shadowImage(const BoxShadow &shadow, qreal radius, QSizeF box, bool openTop = false,
                        bool openBottom = false);
// How far the shadow reaches beyond its box.
qreal shadowMargin(const BoxShadow &shadow);

// A linear or radial gradient filling a box: linear from `begin` to `end`, given as
// alignments of the box ((-1, -1) its top-left corner, (1, 1) its bottom-right) and clamped
// at the ends; radial from the centre, reaching the nearer edge at stop 1. One stop per
// colour; when the counts differ the colours are spread evenly.
struct GradientFill
{
    QList<QColor> colors;
    QList<qreal> stops;
    QPointF begin{-1, 0};
    QPointF end{1, 0};
    bool radial = false;

    bool operator==(const GradientFill &) const = default;
};

// The image of a disc of `size` (its square's side) filled with a linear `fill` from its
// first to its last colour, drawn at twice the size so that it stays sharp on dense screens
// and smooth when scaled down.
QUrl gradientDiscImage(const GradientFill &fill, qreal size);
// The image of a box of `size` with corners rounded by `radius`, filled with a linear `fill`
// from its first to its last colour (a diagonal gradient, which a Rectangle cannot draw), at
// twice the size like the discs.
QUrl gradientBoxImage(const GradientFill &fill, QSizeF size, qreal radius);

// The image of a text's soft shadow: `text` drawn in `font` in the shadow's colour and
// blurred by its blur (a Gaussian of sigma blur / 2, as box shadows are drawn), at twice the
// size. The image reaches `textShadowMargin` beyond the text's box on every side, so that
// centred on the text's box (moved by the shadow's offset) it lies under the glyphs. Empty
// for an empty text.
QUrl textShadowImage(const QString &text, const QFont &font, const BoxShadow &shadow);
qreal textShadowMargin(const BoxShadow &shadow);

// Draws the image of a source made above (the part after the provider's name); a null image
// for a malformed one.
QImage renderPaintImage(const QString &id);

// The weights of a Gaussian of `sigma` pixels from -r to r, r = ceil(reach * sigma), adding up
// to 1; the one weight 1 for no blur (sigma 0 or below).
std::vector<float> gaussianWeights(qreal sigma, qreal reach);

// Draws the shadow of `box`: stacked translucent rounded rectangles whose alphas add up to the
// shadow's alpha inside the box and fade out across the blur.
void paintShadow(QPainter &painter, const BoxShadow &shadow, qreal radius, const QRectF &box);
// Fills `box`, with corners rounded by `radius` (an ellipse for a radial fill).
void paintGradient(QPainter &painter, const QRectF &box, const GradientFill &fill, qreal radius);

Q_DECLARE_METATYPE(ShadowImage)
