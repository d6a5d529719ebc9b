#pragma once

#include <QString>

class QWindow;

// Bringing a window to the front for a launch that another start of the program handed over,
// on X11. The launcher gave that start a startup notification id; the window manager lets a
// window take the focus only for a user action newer than the focused window's, and the id
// carries the time of the launcher's click ("..._TIME<server time>"). So the window asks for
// the focus with that time, and ends the launch's busy feedback, which the start that ended
// would otherwise leave spinning until it times out.

// The X server time in a startup id, or 0 when it names none.
quint32 startupIdTime(const QString &startupId);

// Sends the window manager the request to activate `window` for the launch with that id (when
// the id names a time) and the startup notification's "remove" message. False where the window
// is not on X11 or the id is empty.
bool activateForLaunch(QWindow *window, const QString &startupId);
