/*
 * Turns a table of pen steps into a filled shape centred in a box. brandGlyphOutline() scales the
 * table with the pen origin on the baseline, brandGlyphOrigin() finds where that origin falls in
 * the box, and paintBrandGlyph() moves the painter there before filling the path. The last two
 * steps must use the same pixelSize, or the glyph sits off centre.
 */
#include "design_system/brand_glyph_outline.h"

#include <QPainter>

#include <cmath>

namespace {

// The outline in font units (1000 to the em, y down from the baseline): 0 move to, 1 line to,
// 2 cubic curve through two control points to the end point.
struct BrandGlyphStep
{
    // Decides which points are read: 0 and 1 use x1 and y1 alone, and other values are drawn as a
    // curve through all three points.
    int op;
    double x1, y1, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

// Each contour ends on the point it started from, (336, -681) and (565, -616), so an edited step
// must keep that chain joined.
constexpr BrandGlyphStep kBrandGlyphOutline[] = {
    {0, 336, -681},
    {1, 284, -605},
    {1, 284, -809},
    {2, 311, -813, 318, -823, 320, -838},
    {1, 175, -852.094},
    {1, 175, -605},
    {1, 38, -605},
    {1, 46, -577},
    {1, 162, -577},
    {2, 137, -426, 91, -269, 16, -153},
    {1, 29, -142},
    {2, 87, -195, 136, -254, 175, -320},
    {1, 175, 90.3594},
    {1, 197, 90.3594},
    {2, 238, 90.3594, 284, 65.2344, 284, 54.1719},
    {1, 284, -474},
    {2, 308, -432, 329, -377, 332, -330},
    {2, 405, -263, 491, -414, 284, -500},
    {1, 284, -577},
    {1, 401, -577},
    {2, 408, -577, 414, -578, 418, -581},
    {1, 418, -15},
    {2, 407, -7, 395, 2, 388, 11},
    {1, 497, 77.2812},
    {1, 531, 22},
    {1, 950, 22},
    {2, 964, 22, 975, 17, 978, 6},
    {2, 939, -30, 874, -84, 874, -84},
    {1, 817, -6},
    {1, 524, -6},
    {1, 524, -712},
    {1, 932, -712},
    {2, 946, -712, 956, -717, 959, -728},
    {2, 921, -764, 858, -816, 858, -816},
    {1, 802, -741},
    {1, 537, -741},
    {1, 418, -798},
    {1, 418, -603},
    {2, 384, -637, 336, -681, 336, -681},
    {0, 565, -616},
    {1, 551, -608},
    {2, 598, -546, 650, -471, 694, -391},
    {2, 653, -275, 599, -160, 529, -69},
    {1, 541, -60},
    {2, 623, -128, 688, -213, 740, -303},
    {2, 768, -242, 790, -181, 800, -126},
    {2, 891, -51, 951, -204, 794, -408},
    {2, 828, -482, 854, -556, 874, -621},
    {2, 901, -620, 911, -628, 914, -640},
    {1, 769, -681},
    {2, 759, -622, 744, -555, 724, -486},
    {2, 681, -529, 629, -572, 565, -616},
};

// The face's metrics in the same units: the advance, and the ascent and descent that make a
// Text's line.
constexpr double kBrandGlyphUnitsPerEm = 1000;
constexpr double kBrandGlyphAdvance = 1000;
constexpr double kBrandGlyphAscent = 1151;
constexpr double kBrandGlyphDescent = 286;

}  // namespace

QPainterPath brandGlyphOutline(qreal pixelSize)
{
    const double scale = pixelSize / kBrandGlyphUnitsPerEm;
    QPainterPath path;
    // With the default odd-even rule, an area that the outline covers twice would become a hole.
    path.setFillRule(Qt::WindingFill);
    for (const BrandGlyphStep &step : kBrandGlyphOutline) {
        switch (step.op) {
        case 0:
            path.moveTo(step.x1 * scale, step.y1 * scale);
            break;
        case 1:
            path.lineTo(step.x1 * scale, step.y1 * scale);
            break;
        default:
            path.cubicTo(step.x1 * scale, step.y1 * scale, step.x2 * scale, step.y2 * scale, step.x3 * scale,
                         step.y3 * scale);
            break;
        }
    }
    path.closeSubpath();
    return path;
}

// A 40 by 40 box at pixelSize 20 has scale 0.02: the text box is 20 wide and ceil(28.74) = 29
// high, left is 10, top is round(5.5) = 6, and the origin is (10, 6 + 23.02). Only the box's
// corner is rounded; the baseline keeps its fraction. A text box larger than `size` gives a
// negative corner, so the glyph stays centred.
QPointF brandGlyphOrigin(QSizeF size, qreal pixelSize)
{
    const double scale = pixelSize / kBrandGlyphUnitsPerEm;
    const double boxWidth = std::ceil(kBrandGlyphAdvance * scale);
    const double boxHeight = std::ceil((kBrandGlyphAscent + kBrandGlyphDescent) * scale);
    const double left = std::round((size.width() - boxWidth) / 2);
    const double top = std::round((size.height() - boxHeight) / 2);
    return {left, top + kBrandGlyphAscent * scale};
}

void paintBrandGlyph(QPainter &painter, QSizeF size, qreal pixelSize, const QColor &color)
{
    // restore() undoes the translation, pen, brush and hint, so the caller can go on painting in
    // its own coordinates.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.translate(brandGlyphOrigin(size, pixelSize));
    painter.drawPath(brandGlyphOutline(pixelSize));
    painter.restore();
}
