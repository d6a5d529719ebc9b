#pragma once

#include "app_export.h"
#include "providers/account_providers.h"
#include "providers/appearance_providers.h"
#include "providers/backup_providers.h"
#include "providers/cabinet_providers.h"
#include "providers/calendar_providers.h"
#include "providers/chat_completion_providers.h"
#include "providers/device_providers.h"
#include "providers/page_states.h"
#include "providers/provider_foundation.h"
#include "providers/record_providers.h"
#include "providers/report_providers.h"
#include "providers/shell_providers.h"
#include "providers/sync_providers.h"
#include "providers/task_list_providers.h"
#include "providers/task_providers.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

// The one provider container of the process: made at boot with the database and the
// preference store, it lives until the process ends. It holds one provider group per domain
// (foundation(), account(), sync(), tasks(), ...), wired together in the composition root
// (composition_root.cpp); callers reach a provider as providers.<group>().<accessor>(). Each
// accessor makes its provider on first use and hands out the same one afterwards; streams
// listen from then on. The families (one provider per task, record or folder) hand out leases
// instead: an argument's provider and its database watch live while a viewer holds a lease on
// it and go once the last lease is let go, so that a long session does not keep a query for
// everything it ever showed. Screens and services reach the data only through it.
//
// QML reaches the long-lived services in one way only: as the properties of the singleton
// `Providers` of the Ledra module (see install()), listed below; a page's state class is handed
// `Providers` itself and reads the groups in C++.
class LEDRA_APP_EXPORT ProviderContainer : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Providers)
    QML_SINGLETON
    Q_PROPERTY(AuthController *auth READ authProperty CONSTANT)
    Q_PROPERTY(AppNavigator *navigator READ navigatorProperty CONSTANT)
    Q_PROPERTY(TaskListModeNotifier *taskListMode READ taskListModeProperty CONSTANT)
    Q_PROPERTY(TaskFilterNotifier *taskFilter READ taskFilterProperty CONSTANT)
    Q_PROPERTY(DepartmentFilterNotifier *departmentFilter READ departmentFilterProperty CONSTANT)
    Q_PROPERTY(CategoryFilterNotifier *categoryFilter READ categoryFilterProperty CONSTANT)
    Q_PROPERTY(TodoDoneCollapsedNotifier *todoDoneCollapsed READ todoDoneCollapsedProperty CONSTANT)
    Q_PROPERTY(ThemeController *themeMode READ themeModeProperty CONSTANT)
    Q_PROPERTY(AccentController *accent READ accentProperty CONSTANT)
    Q_PROPERTY(AttachmentUploadProgressNotifier *uploadProgress READ uploadProgressProperty CONSTANT)
    Q_PROPERTY(UpdateCheckController *updateCheck READ updateCheckProperty CONSTANT)
    Q_PROPERTY(PredownloadController *predownload READ predownloadProperty CONSTANT)

public:
    // db and prefs may be null only in tests of the error: reading them then throws.
    ProviderContainer(AppDatabase *db, PreferenceStore *prefs, ProviderServices services = {},
                      QObject *parent = nullptr);
    ~ProviderContainer() override;

    // Makes the container the engine's `Providers` singleton. Call before QML first names it.
    static void install(QQmlEngine *engine, ProviderContainer *container);
    // The engine's container (for the QML type registration); null when none was installed.
    static ProviderContainer *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Q_INVOKABLE QDateTime now() { return m_foundation->nowProvider(); }

    // ---- The groups, in the order they are built ----
    ProviderFoundation &foundation() const { return *m_foundation; }
    AccountProviders &account() const { return *m_account; }
    SyncProviders &sync() const { return *m_sync; }
    TaskProviders &tasks() const { return *m_tasks; }
    TaskListProviders &taskList() const { return *m_taskList; }
    RecordProviders &records() const { return *m_records; }
    CabinetProviders &cabinet() const { return *m_cabinet; }
    ReportProviders &reports() const { return *m_reports; }
    CalendarProviders &calendar() const { return *m_calendar; }
    AppearanceProviders &appearance() const { return *m_appearance; }
    ChatCompletionProviders &chatCompletion() const { return *m_chatCompletion; }
    BackupProviders &backups() const { return *m_backups; }
    DeviceProviders &devices() const { return *m_devices; }
    ShellProviders &shell() const { return *m_shell; }
    // The states that the screens share or keep beyond one page, each held by its type.
    PageStates &pageStates() { return m_pageStates; }

    // The family instances alive now in all groups (held by a viewer, or let go and not yet
    // dropped).
    int familyProviderCount() const;

private:
    AuthController *authProperty() { return m_account->authStateProvider(); }
    AppNavigator *navigatorProperty() { return m_shell->navigator(); }
    TaskListModeNotifier *taskListModeProperty() { return m_taskList->taskListModeProvider(); }
    TaskFilterNotifier *taskFilterProperty() { return m_taskList->taskFilterProvider(); }
    DepartmentFilterNotifier *departmentFilterProperty() { return m_taskList->departmentFilterProvider(); }
    CategoryFilterNotifier *categoryFilterProperty() { return m_taskList->categoryFilterProvider(); }
    TodoDoneCollapsedNotifier *todoDoneCollapsedProperty() { return m_taskList->todoDoneCollapsedProvider(); }
    ThemeController *themeModeProperty() { return m_appearance->themeControllerProvider(); }
    AccentController *accentProperty() { return m_appearance->accentControllerProvider(); }
    AttachmentUploadProgressNotifier *uploadProgressProperty() { return m_sync->uploadProgress(); }
    UpdateCheckController *updateCheckProperty() { return m_shell->updateCheckProvider(); }
    PredownloadController *predownloadProperty() { return m_shell->predownloadProvider(); }

    // A group goes before the groups it was built over (members go in reverse order).
    std::unique_ptr<ProviderFoundation> m_foundation;
    std::unique_ptr<AccountProviders> m_account;
    std::unique_ptr<SyncProviders> m_sync;
    std::unique_ptr<TaskProviders> m_tasks;
    std::unique_ptr<TaskListProviders> m_taskList;
    std::unique_ptr<RecordProviders> m_records;
    std::unique_ptr<CabinetProviders> m_cabinet;
    std::unique_ptr<ReportProviders> m_reports;
    std::unique_ptr<CalendarProviders> m_calendar;
    std::unique_ptr<AppearanceProviders> m_appearance;
    std::unique_ptr<ChatCompletionProviders> m_chatCompletion;
    std::unique_ptr<BackupProviders> m_backups;
    std::unique_ptr<DeviceProviders> m_devices;
    std::unique_ptr<ShellProviders> m_shell;
    PageStates m_pageStates;
};
