#pragma once

#include "app_export.h"

#include <QString>
#include <QVariantMap>

class QQuickItem;

// Makes one of the settings dialogs (a QML file of this folder) over the whole window that
// holds `from`; the dialog closes itself. Gives the dialog, or null when `from` has no
// window or engine.
LEDRA_APP_EXPORT QQuickItem *showSettingsOverlay(QQuickItem *from, const QString &file,
                                                 const QVariantMap &properties = {});
