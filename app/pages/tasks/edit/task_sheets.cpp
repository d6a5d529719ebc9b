/*
 * Gathers, once per engine, the services the task sheets work with, and opens those sheets over
 * the window of a given item. The constructor takes most services from the engine's provider
 * container and makes the rest itself. Each show method names a QML file and its starting
 * properties; showSheet adds the services and leaves the opening to showWindowSheet. Without a
 * container there are no services, and no sheet opens.
 */
#include "pages/tasks/edit/task_sheets.h"

#include "design_system/window_sheet.h"

#include "core/custom_fields/task_fields_cache.h"
#include "design_system/app_toast.h"
#include "pages/tasks/categories/category_rules_notifier.h"
#include "platform/media_module.h"
#include "platform/qt_file_dialogs.h"
#include "core/sync/attachment_uploader.h"
#include "providers/provider_container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

TaskSheets::TaskSheets(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    ProviderContainer *container = engine ? ProviderContainer::create(engine, engine) : nullptr;
    // Leaves m_services null, which is the state showSheet tests before opening anything.
    if (!container)
        return;
    AppDatabase &db = container->foundation().dbProvider();
    // The services refer to the rules, camera and file picker without owning them. The header
    // declares these members before m_services, so they are destroyed after it; keep that order.
    m_rules = std::make_unique<CategoryRulesNotifier>(db);
    m_camera = MediaModule::camera();
    m_files = std::make_unique<QtFileOpenPicker>();
    // The callbacks below are stored in the services and can run late, so they hold guarded
    // pointers. Once the container is gone, a push request is dropped.
    QPointer<QQmlEngine> toastEngine(engine);
    QPointer<ProviderContainer> pushTo(container);
    m_services = std::make_unique<TaskSheetServices>(
        TaskSheetServices::Parts{.db = db,
                                 .rules = *m_rules,
                                 .fieldsCache = container->tasks().taskFieldsCacheProvider(),
                                 .importer = container->devices().externalAttachmentImporterProvider(),
                                 .upload = container->sync().attachmentUploadProvider(),
                                 .camera = *m_camera,
                                 .files = *m_files,
                                 .clock = container->foundation().clock(),
                                 .externalInput = &container->devices().externalInputProvider(),
                                 .toast =
                                     [toastEngine](const QString &message, const QString &icon) {
                                         if (AppToast *toast = AppToast::of(toastEngine))
                                             toast->show(message, AppToast::Options{icon, {}, {}});
                                     },
                                 .requestKvPush =
                                     [pushTo](const QString &key) {
                                         if (pushTo)
                                             pushTo->sync().requestKvPush(key);
                                     },
                                 .dayChanges = &container->foundation().nowNotifier()});
}

// Defined here because the header only forward-declares some types held by unique_ptr, and
// deleting them needs their full definitions.
TaskSheets::~TaskSheets() = default;

TaskSheets *TaskSheets::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new TaskSheets(qmlEngine);
}

QQuickItem *TaskSheets::showSheet(QQuickItem *from, const QString &file, QVariantMap properties)
{
    if (!m_services)
        return nullptr;
    // The map is a by-value copy, so the caller's options stay as they were.
    properties.insert(QStringLiteral("services"), QVariant::fromValue(m_services.get()));
    return showWindowSheet(m_engine, from, QStringLiteral("pages/tasks/") + file, properties);
}

QQuickItem *TaskSheets::showTaskEdit(QQuickItem *from, const QVariantMap &options)
{
    // A missing taskId reads as 0, which means a new task.
    const double taskId = options.value(QStringLiteral("taskId")).toDouble();
    // The quick form is for new tasks only: taskId 7 with minimal true opens the full form, while
    // minimal true alone keeps it.
    return showSheet(
        from, QStringLiteral("edit/TaskEditSheet.qml"),
        {{QStringLiteral("taskId"), taskId},
         {QStringLiteral("minimal"), options.value(QStringLiteral("minimal")).toBool() && taskId <= 0},
         {QStringLiteral("initialCategory"), options.value(QStringLiteral("initialCategory")).toString()}});
}

QQuickItem *TaskSheets::showCategoryRules(QQuickItem *from)
{
    return showSheet(from, QStringLiteral("categories/CategoryRulesSheet.qml"), {});
}
