#include "pages/cabinet/desktop/fm_context_menu.h"

#include <QVariantMap>

#include <algorithm>

namespace {

// The start of a span of length `size` at `at` in [0, limit]: flipped before `at` when it
// would cross the end, held inside, 0 when it does not fit.
qreal place(qreal at, qreal size, qreal limit)
{
    if (limit < size)
        return 0;
    if (at + size <= limit)
        return at;
    return std::clamp(at - size, qreal(0), limit - size);
}

}  // namespace

FmMenuRect fmContextMenuRect(QPointF pointer, QSizeF window, int entries, qreal menuW)
{
    const qreal height = entries * 48 + 16;
    const qreal w = window.width();
    const qreal h = window.height();
    FmMenuRect rect;
    rect.left = place(pointer.x(), menuW, w);
    rect.top = place(pointer.y(), height, h);
    rect.right = std::clamp(w - rect.left - menuW, qreal(0), std::max(w, qreal(0)));
    rect.bottom = std::clamp(h - rect.top - height, qreal(0), std::max(h, qreal(0)));
    return rect;
}

QVariantMap FmMenus::place(qreal x, qreal y, qreal width, qreal height, int entries, qreal menuW) const
{
    const FmMenuRect rect = fmContextMenuRect({x, y}, {width, height}, entries, menuW);
    return {{QStringLiteral("left"), rect.left},
            {QStringLiteral("top"), rect.top},
            {QStringLiteral("right"), rect.right},
            {QStringLiteral("bottom"), rect.bottom}};
}
