#pragma once

#include "platform/dialog_platform_theme.h"

#include <QCoreApplication>
#include <QDBusConnection>

// Qt's portal platform theme asks the portal for its file chooser's version when the
// application starts, and until it has read the answer a file dialog is Qt's own (which, on a
// test's display, waits for a clerk that never comes). Waits until the theme has read it: the
// same question asked on the same connection is answered after the theme's, and the theme's
// answer is handed to it through the posted events, which are then delivered.
inline bool waitForPortalTheme()
{
    if (!portalFileChooserRuns(QDBusConnection::sessionBus(), 15000))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}
