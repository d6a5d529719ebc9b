#pragma once

#include <QRect>
#include <QSize>

// The first geometry of the main window on a screen of the given size: at most
// 1440 x 900, centred (the odd pixel of the margin is dropped). Screen size and result
// are in the same unit, so the window never outgrows the screen.
QRect initialWindowGeometry(QSize screen);
