/*
 * Builds an item from a QML file in the module's resources, lays it over the window of the item
 * that asked for it and opens it as a layer. showOnWindow does this shared work; the sheet and
 * alert variants call it first, then settle ownership, and the alert its height in the stack too.
 */
#include "design_system/window_sheet.h"

#include "design_system/window_layers.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

QQuickItem *showOnWindow(QQmlEngine *engine, QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    if (!engine || !from || !from->window())
        return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/") + file));
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!item) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    QQuickItem *host = from->window()->contentItem();
    // Sets only the visual parent, not the QObject one, so who deletes the item is left to the
    // callers.
    item->setParentItem(host);
    item->setSize(host->size());
    // It keeps covering the window as the window is resized.
    const auto follow = [item, host] { item->setSize(host->size()); };
    // With the item as context, both connections end when it is destroyed, so the captured pointer
    // isn't used afterwards.
    QObject::connect(host, &QQuickItem::widthChanged, item, follow);
    QObject::connect(host, &QQuickItem::heightChanged, item, follow);
    WindowLayers::open(item, from);
    return item;
}

QQuickItem *showWindowSheet(QQmlEngine *engine, QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    QQuickItem *sheet = showOnWindow(engine, from, file, properties);
    if (!sheet)
        return nullptr;
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    // closed() is declared in QML and has no C++ pointer, hence the string form.
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    return sheet;
}

QQuickItem *showAlertOnWindow(QQmlEngine *engine, QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    QQuickItem *alert = showOnWindow(engine, from, file, properties);
    if (!alert)
        return nullptr;
    QQmlEngine::setObjectOwnership(alert, QQmlEngine::JavaScriptOwnership);
    alert->setZ(kWindowAlertZ);
    return alert;
}
