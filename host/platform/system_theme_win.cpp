// Windows: the app theme lives in the registry; the title bar takes the immersive dark
// mode attribute (20) of the desktop window manager.
#include "platform/system_theme.h"

#include <QWindow>

#include <windows.h>
#include <dwmapi.h>

std::optional<bool> systemPrefersDarkTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value == 0;
}

void applyTitleBarTheme(QWindow *window, bool dark)
{
    const BOOL useDark = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), 20, &useDark, sizeof(useDark));
}

bool isSystemThemeChangeMessage(const void *message)
{
    const MSG *msg = static_cast<const MSG *>(message);
    return msg && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED;
}
