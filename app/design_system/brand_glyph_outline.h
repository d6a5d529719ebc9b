#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class QPainter;

// The brand mark's glyph "枢" as an outline kept in the program (Noto Serif CJK SC Bold, SIL
// Open Font License), so that the mark needs no serif font file and no glyph cache of its own.

// The outline at `pixelSize`, its pen position at the origin on the baseline.
QPainterPath brandGlyphOutline(qreal pixelSize);
// Where the pen position lies in a box of `size`: the box that a Text of the font at
// `pixelSize` would have (its line's height rounded up, its advance) centred on whole pixels.
QPointF brandGlyphOrigin(QSizeF size, qreal pixelSize);
// Fills the glyph in `color` into a box of `size` at the painter's origin, placed as above.
void paintBrandGlyph(QPainter &painter, QSizeF size, qreal pixelSize, const QColor &color);
