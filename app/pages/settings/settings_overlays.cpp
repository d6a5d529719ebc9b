#include "pages/settings/settings_overlays.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

QQuickItem *showSettingsOverlay(QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    QQmlEngine *engine = from ? qmlEngine(from) : nullptr;
    if (!engine || !from->window())
        return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/settings/") + file));
    auto *overlay = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!overlay) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    // The overlay closes itself with destroy().
    QQmlEngine::setObjectOwnership(overlay, QQmlEngine::JavaScriptOwnership);
    QQuickItem *host = from->window()->contentItem();
    overlay->setParentItem(host);
    overlay->setSize(host->size());
    overlay->setZ(950);
    return overlay;
}
