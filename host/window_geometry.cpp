#include "window_geometry.h"

#include <algorithm>

QRect initialWindowGeometry(QSize screen)
{
    const int w = std::min(screen.width(), 1440);
    const int h = std::min(screen.height(), 900);
    return QRect((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
}
