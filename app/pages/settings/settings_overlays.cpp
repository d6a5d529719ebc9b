#include "pages/settings/settings_overlays.h"

#include "design_system/window_sheet.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

QQuickItem *showSettingsOverlay(QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    QQuickItem *overlay = showOnWindow(from ? qmlEngine(from) : nullptr, from, QStringLiteral("pages/settings/") + file, properties);
    if (!overlay)
        return nullptr;
    // The overlay closes itself with destroy().
    QQmlEngine::setObjectOwnership(overlay, QQmlEngine::JavaScriptOwnership);
    overlay->setZ(950);
    return overlay;
}
