#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

// How screens open the sheets of the work-module records: the `ModuleSheets` singleton of the
// Ledra module. In QML:
//   ModuleSheets.showEdit(someItem, { module: "meeting" })                       // new record
//   ModuleSheets.showEdit(someItem, { module: "schedule", preset: { date: "2026-03-07" } })
//   ModuleSheets.showEdit(someItem, { module: "trip", recordId: 12 })            // edit
//   ModuleSheets.showDetail(someItem, 12)                                        // the record's sheet
// A sheet covers the item's window and removes itself when it closes; callers learn of the
// change through the record streams.
class LEDRA_APP_EXPORT ModuleSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ModuleSheets(QQmlEngine *engine, QObject *parent = nullptr);

    static ModuleSheets *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Options: module (a WorkModule name), recordId (a number; none or 0 for a new record),
    // preset (field key to text). Gives the sheet, or null without a window.
    Q_INVOKABLE QQuickItem *showEdit(QQuickItem *from, const QVariantMap &options);
    Q_INVOKABLE QQuickItem *showDetail(QQuickItem *from, double recordId);

private:
    QQuickItem *showSheet(QQuickItem *from, const QString &file, const QVariantMap &properties);

    QPointer<QQmlEngine> m_engine;
};
