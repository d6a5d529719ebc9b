/*
 * Works out where the first window goes, from plain rectangles only.
 */
#include "window_geometry.h"

#include <algorithm>

QRect initialWindowGeometry(const QRect &available, const QMargins &frameRoom)
{
    const QRect inner = available.marginsRemoved(frameRoom);
    const int w = std::clamp(inner.width(), 1, 1440);
    const int h = std::clamp(inner.height(), 1, 900);
    // For an area of 1920 x 1080 at 0,0 and the default room this gives 240,106 with 1440 x 900.
    return QRect(inner.x() + std::max(inner.width() - w, 0) / 2, inner.y() + std::max(inner.height() - h, 0) / 2, w, h);
}

QRect screenFreeArea(const QRect &screen, const QRect &available, bool namesFreeArea)
{
    if (namesFreeArea || available != screen)
        return available;
    return screen.marginsRemoved(kUnknownPanelRoom);
}
