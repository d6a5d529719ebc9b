/*
 * Opens the two task share sheets for an item and holds the services they work with. Both show
 * calls go through showSheet(), which refuses ids of zero or below and hands the task id and the
 * opener to showWindowSheet().
 */
#include "pages/tasks/share/share_screens.h"

#include "design_system/window_sheet.h"

#include "design_system/module_singleton.h"
#include "platform/desktop_handlers.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_share_sheet.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

// Member order in the class matters: the share sheet takes references to the clipboard and
// handlers, and m_own to the clipboard, share sheet and save dialog, so each must be built before
// its user. Destruction runs the other way round.
TaskShareScreens::TaskShareScreens(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_clipboard(std::make_unique<QtClipboard>()),
      m_handlers(std::make_unique<XdgDesktopHandlers>()),
      m_shareSheet(std::make_unique<QtShareSheet>(*m_clipboard, *m_handlers)),
      m_saveDialog(std::make_unique<QtFileSaveDialog>()),
      m_own(std::make_unique<TaskShareServices>(*m_clipboard, *m_shareSheet, *m_saveDialog)), m_services(m_own.get())
{
}

// Defined here because the header only forward-declares the service types, and unique_ptr needs
// the full types to delete them.
TaskShareScreens::~TaskShareScreens() = default;

TaskShareScreens *TaskShareScreens::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new TaskShareScreens(qmlEngine);
}

TaskShareScreens *TaskShareScreens::of(QQmlEngine *engine)
{
    return ledraSingleton<TaskShareScreens>(engine, "TaskShareScreens");
}

void TaskShareScreens::useServices(TaskShareServices *services)
{
    // Null goes back to the object's own set, so m_services is not left null.
    m_services = services ? services : m_own.get();
    emit servicesChanged();
}

QQuickItem *TaskShareScreens::showSheet(QQuickItem *from, const QString &file, double taskId)
{
    if (taskId <= 0)
        return nullptr;
    return showWindowSheet(m_engine, from, QStringLiteral("pages/tasks/share/") + file,
                           {{QStringLiteral("taskId"), taskId}, {QStringLiteral("opener"), QVariant::fromValue(from)}});
}

QQuickItem *TaskShareScreens::showSharePicker(QQuickItem *from, double taskId)
{
    return showSheet(from, QStringLiteral("SharePickerSheet.qml"), taskId);
}

QQuickItem *TaskShareScreens::showEventShare(QQuickItem *from, double taskId)
{
    return showSheet(from, QStringLiteral("EventShareSheet.qml"), taskId);
}
