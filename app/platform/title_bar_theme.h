#pragma once

#include "app_export.h"

class QWindow;
class Theme;

// The window's title bar in the program's light or dark look, where the window system takes a
// hint: on X11 the top-level window's _GTK_THEME_VARIANT property ("dark" or "light"), which
// window managers that draw GTK-themed frames read. Elsewhere (Wayland, offscreen) nothing is
// done; the window manager keeps its own look.
class LEDRA_APP_EXPORT TitleBarTheme
{
public:
    // Sets the hint on the window; false where the window system takes none.
    static bool apply(QWindow *window, bool dark);
    // Applies the theme's mode now and again on every change, while the window lives.
    static void follow(Theme *theme, QWindow *window);
};
