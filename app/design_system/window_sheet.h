#pragma once

#include "app_export.h"

#include <QString>
#include <QVariantMap>

class QQmlEngine;
class QQuickItem;

// Sheets and overlays live on the window's content item, above the page that opened them,
// sized to the window and following its size while they are open. Each is a window layer
// (window_layers.h) opened by `from`: it takes the focus, closes on Escape through its own
// close, and closes when `from` goes.

// Creates the QML file `file` (a path under the Ledra module, e.g. "pages/tasks/edit/TaskEditSheet.qml")
// with the properties on the window of `from`. Null when `from` has no window or the file does
// not load (its error is logged).
LEDRA_APP_EXPORT QQuickItem *showOnWindow(QQmlEngine *engine, QQuickItem *from, const QString &file,
                                          const QVariantMap &properties);

// showOnWindow for a sheet that emits closed() when it goes: the sheet is owned by C++ (a
// script holding the returned reference never collects an open sheet) and deletes itself
// after closed().
LEDRA_APP_EXPORT QQuickItem *showWindowSheet(QQmlEngine *engine, QQuickItem *from, const QString &file,
                                             const QVariantMap &properties);

// The z of the application's alerts (the due and weekly reminders) on the window's layer:
// above every sheet, dialog and picker that screens open there.
inline constexpr qreal kWindowAlertZ = 8000;

// showOnWindow for an alert at kWindowAlertZ; the script owns it and it destroys itself when
// it is answered.
LEDRA_APP_EXPORT QQuickItem *showAlertOnWindow(QQmlEngine *engine, QQuickItem *from, const QString &file,
                                               const QVariantMap &properties);
