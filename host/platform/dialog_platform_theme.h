#pragma once

#include <QDBusConnection>
#include <QString>

// Which of the desktop's file dialogs the program shows. Qt takes its file dialogs from the
// platform theme it loads at start: Qt's portal theme hands them to the XDG desktop portal
// (the desktop's own chooser, GNOME's, KDE's or another), Qt's GTK theme shows GTK's chooser,
// and without either Qt draws its own. Qt picks the GTK theme by itself only on a few named
// desktops and the portal theme only inside a sandbox, so the program asks for them.

// What the choice depends on.
struct DialogThemeInputs
{
    QString namedTheme;              // QT_QPA_PLATFORMTHEME as the user set it
    QString platform;                // QT_QPA_PLATFORM as set ("xcb", "wayland", "offscreen"...)
    bool hasDisplay = false;         // DISPLAY or WAYLAND_DISPLAY is set
    bool portalFileChooser = false;  // a desktop portal runs and serves its file chooser
    bool gtkThemeInstalled = false;  // Qt's GTK platform theme is installed
};

// The platform theme to ask Qt for: "xdgdesktopportal" where a portal's file chooser runs,
// else "gtk3" where Qt's GTK theme is installed; empty to leave Qt's own choice: when the user
// named a theme, or without a display, or on a platform with no desktop (offscreen, minimal,
// and the others that are not xcb or wayland).
QString dialogPlatformTheme(const DialogThemeInputs &inputs);

// True when the portal service has an owner on the bus (it is not started for the question)
// and answers for its file chooser, both within `timeoutMs` together: a running portal answers
// at once, and one that hangs holds the start no longer than that.
bool portalFileChooserRuns(const QDBusConnection &bus, int timeoutMs = 100);

// The inputs of this start: the environment, the session bus (through a connection of its own
// that is closed again) and Qt's plugin folder. Safe before the application object exists.
DialogThemeInputs currentDialogThemeInputs();

// Sets QT_QPA_PLATFORMTHEME to the chosen theme. Call before the application object exists;
// true when it set the variable, which the caller then removes once the application object
// exists, so that the programs started from this one make their own choice.
bool chooseDialogPlatformTheme();
