/*
 * Finds the neighbouring stops around `t` and mixes their colours by its distance between them; an
 * empty list gives an invalid QColor.
 */
#include "design_system/gradient_colors.h"

QColor gradientColorAt(const QList<QColor> &colors, const QList<qreal> &stops, qreal t)
{
    if (colors.isEmpty())
        return {};
    const qsizetype count = colors.size();
    const auto stopAt = [&](qsizetype i) {
        // Three colours without matching stops sit at 0, 0.5 and 1; a single one sits at 0, which
        // avoids dividing by zero.
        return stops.size() == count ? stops[i] : (count == 1 ? 0 : qreal(i) / (count - 1));
    };
    if (t <= stopAt(0))
        return colors.first();
    for (qsizetype i = 1; i < count; ++i) {
        const qreal from = stopAt(i - 1);
        const qreal to = stopAt(i);
        // Two equal stops make a hard edge: with 0, 0.5, 0.5, 1, a `t` of 0.5 gives the second
        // colour and anything above it starts from the third.
        if (t > to)
            continue;
        const qreal f = to > from ? (t - from) / (to - from) : 1;
        const QColor &a = colors[i - 1];
        const QColor &b = colors[i];
        return QColor::fromRgbF(
            float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
            float(a.blueF() + (b.blueF() - a.blueF()) * f), float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
    }
    return colors.last();
}
