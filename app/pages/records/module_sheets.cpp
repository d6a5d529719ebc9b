#include "pages/records/module_sheets.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

ModuleSheets::ModuleSheets(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine) {}

ModuleSheets *ModuleSheets::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new ModuleSheets(qmlEngine);
}

QQuickItem *ModuleSheets::showSheet(QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    if (!m_engine || !from || !from->window())
        return nullptr;
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/records/") + file));
    auto *sheet = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!sheet) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    QQuickItem *host = from->window()->contentItem();
    sheet->setParentItem(host);
    sheet->setSize(host->size());
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    return sheet;
}

QQuickItem *ModuleSheets::showEdit(QQuickItem *from, const QVariantMap &options)
{
    return showSheet(from, QStringLiteral("ModuleEditSheet.qml"),
                     {{QStringLiteral("module"), options.value(QStringLiteral("module")).toString()},
                      {QStringLiteral("recordId"), options.value(QStringLiteral("recordId")).toDouble()},
                      {QStringLiteral("preset"), options.value(QStringLiteral("preset")).toMap()}});
}

QQuickItem *ModuleSheets::showDetail(QQuickItem *from, double recordId)
{
    return showSheet(from, QStringLiteral("ModuleDetailSheet.qml"), {{QStringLiteral("recordId"), recordId}});
}
