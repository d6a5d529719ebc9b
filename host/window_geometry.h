#pragma once

#include <QMargins>
#include <QRect>

// Room kept around the first window for the frame that the window manager draws (its title
// bar and borders), which is unknown until the window is shown: the title bars of the common
// desktops are 24 to 38 pixels high. The window is placed by its client area, and the window
// manager draws the frame around it.
inline constexpr QMargins kWindowFrameRoom{8, 40, 8, 8};

// The first geometry (the client area) of the main window in a screen's available area (the
// screen less its panels, in the unit of the result): at most 1440 x 900 and small enough that
// the frame room fits around it inside the area, and the framed window centred in the area
// (the odd pixel of a margin dropped). So the title bar never lies off-screen or under a panel.
QRect initialWindowGeometry(const QRect &available, const QMargins &frameRoom = kWindowFrameRoom);

// Room kept for a desktop's panels (a top bar, a bottom panel or dock) where the platform names
// no free area: on Wayland a program learns only the whole screen, and the compositor places
// the window where its panels leave room. The usual panels are 32 to 52 pixels high; where
// the panel lies is unknown, so the room is shared between the top and the bottom.
inline constexpr QMargins kUnknownPanelRoom{0, 28, 0, 28};

// The area of a screen that the first window may take: the free area the platform names, or,
// on a platform that names none (`namesFreeArea` false, as on Wayland, where the free area is
// the whole screen), the screen less the room for the usual panels.
QRect screenFreeArea(const QRect &screen, const QRect &available, bool namesFreeArea);
