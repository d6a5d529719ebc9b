#pragma once

#include "app_export.h"
#include "providers/task_sheet_services.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CategoryRulesNotifier;
class FileOpenPicker;
class ImagePicker;
class QJSEngine;
class QQmlEngine;
class QQuickItem;

// How screens open the task sheets: the `TaskSheets` singleton of the Ledra module, one per
// engine, whose services come from the engine's provider container. In QML:
//   TaskSheets.showTaskEdit(someItem, { minimal: true })            // new task, quick form
//   TaskSheets.showTaskEdit(someItem, { taskId: task.id })          // edit, full form
//   TaskSheets.showTaskEdit(someItem, { minimal: true, initialCategory: "会议" })
// The sheet covers the item's window and removes itself when it closes; callers learn of the
// change through the task streams.
class LEDRA_APP_EXPORT TaskSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(TaskSheetServices *services READ services CONSTANT)

public:
    explicit TaskSheets(QQmlEngine *engine, QObject *parent = nullptr);
    ~TaskSheets() override;

    static TaskSheets *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Null when the engine has no provider container.
    TaskSheetServices *services() const { return m_services.get(); }

    // Options: taskId (a number; none or 0 for a new task), minimal (bool),
    // initialCategory (text). Gives the sheet, or null without a container or window.
    Q_INVOKABLE QQuickItem *showTaskEdit(QQuickItem *from, const QVariantMap &options = {});
    Q_INVOKABLE QQuickItem *showCategoryRules(QQuickItem *from);

private:
    QQuickItem *showSheet(QQuickItem *from, const QString &file, QVariantMap properties);

    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<CategoryRulesNotifier> m_rules;
    std::unique_ptr<ImagePicker> m_camera;
    std::unique_ptr<FileOpenPicker> m_files;
    std::unique_ptr<TaskSheetServices> m_services;
};
