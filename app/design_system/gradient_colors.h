#pragma once

#include <QColor>
#include <QList>

// The colour of a linear gradient at `t` (0 to 1), with one stop per colour (spread evenly
// when the counts differ), clamped at the ends; channels are mixed one by one, as QGradient
// does by default.
QColor gradientColorAt(const QList<QColor> &colors, const QList<qreal> &stops, qreal t);
