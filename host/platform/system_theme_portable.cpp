// Systems where the window manager draws the title bar in its own theme: the only hint we
// read is a GTK theme variant named in the environment, and there is nothing to apply here.
// The application itself asks for its own light or dark look where the window system takes
// such a hint (app/platform/title_bar_theme.h).
#include "platform/system_theme.h"

#include <QString>
#include <QWindow>

std::optional<bool> systemPrefersDarkTheme()
{
    const QString gtkTheme = qEnvironmentVariable("GTK_THEME");
    if (gtkTheme.isEmpty())
        return std::nullopt;
    return gtkTheme.endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive);
}

void applyTitleBarTheme(QWindow *window, bool dark)
{
    Q_UNUSED(window);
    Q_UNUSED(dark);
}

bool isSystemThemeChangeMessage(const void *message)
{
    Q_UNUSED(message);
    return false;
}
