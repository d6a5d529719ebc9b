#include "pages/records/modules/module_sheets.h"

#include "design_system/window_sheet.h"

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
    return showWindowSheet(m_engine, from, QStringLiteral("pages/records/modules/") + file, properties);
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
