#pragma once

#include <optional>

class QWindow;

// The user's light or dark app theme, as far as the platform lets us read it.
// Nothing when the setting cannot be read.
std::optional<bool> systemPrefersDarkTheme();

// Sets the window's title bar to dark or light where the platform draws it for us.
void applyTitleBarTheme(QWindow *window, bool dark);

// True for the native message that tells that the system theme colours changed.
bool isSystemThemeChangeMessage(const void *message);

// The title bar follows the user's theme; nothing changes when it cannot be read.
inline void followSystemTheme(QWindow *window)
{
    if (const std::optional<bool> dark = systemPrefersDarkTheme())
        applyTitleBarTheme(window, *dark);
}
