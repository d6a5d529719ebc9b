#pragma once

#include "app_export.h"
#include "core/auth/auth_controller.h"
#include "core/sync/seed_rows.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/folder_tree.h"
#include "core/files/cabinet_due.h"
#include "core/files/cabinet_order.h"
#include "core/db/module_items_table.h"
#include "core/db/tasks_table.h"
#include "core/rules/doc_templates.h"
#include "core/rules/notify_templates.h"
#include "core/tasks/timeline.h"
#include "core/rules/user_profile.h"
#include "core/network/llm_chat.h"
#include "core/network/service_config.h"
#include "core/sync/attachment_upload_progress.h"
#include "core/update/update_check.h"
#include "core/update/package_info.h"
#include "core/update/predownload_state.h"
#include "core/stats/activity_stats.h"
#include "core/stats/domain_stats.h"
#include "providers/app_navigator.h"
#include "providers/fm_view_notifiers.h"
#include "providers/now_notifier.h"
#include "providers/page_states.h"
#include "providers/provider_family.h"
#include "providers/provider_value.h"
#include "providers/records_notifiers.h"
#include "providers/task_list_filters.h"
#include "providers/task_list_notifiers.h"
#include "providers/theme_controllers.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class AgentKeyService;
class AppDatabase;
class AppUpdater;
class AttachmentUploader;
class AuthEventBus;
class AuthService;
class BackupService;
class Clock;
class CredentialStore;
class ExternalAttachmentImporter;
class ExternalInput;
class FmVisibleFiles;
class LlmConfigNotifier;
class WeeklyCatFilterNotifier;
class WeeklyRangeNotifier;
class WeeklyTemplateNotifier;
class DutyRosterStore;
class HeatmapGranularityNotifier;
class TrendGranularityNotifier;
class TrendRangeNotifier;
class TrendSeriesNotifier;
class PlatformChannels;
class RemotePictureFetcher;
class ShareInController;
class TaskFieldsCacheNotifier;
class TaskStagesCacheNotifier;
class PreferenceStore;
class QJSEngine;
class QQmlEngine;
class ServiceClient;
class SyncApi;
class SyncEngine;
class SyncStatusNotifier;
class TaskDaoAttachmentRows;
class TaskDaoUploadStore;
class TimerSource;
class TokenStore;

// A viewer's hold on one provider of a stream family (provider_family.h).
template<class T>
using StreamLease = ProviderLease<StreamProvider<T>>;

// Reading a provider whose value was not given to the container.
class LEDRA_APP_EXPORT ProviderError : public std::runtime_error
{
public:
    explicit ProviderError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The sync engine as the container holds it. The engine starts and stops itself with the
// sign-in state (it runs for an account only); the shell only asks it to push a settings
// document after saving one.
class LEDRA_APP_EXPORT SyncEngineLink
{
public:
    virtual ~SyncEngineLink() = default;
    // key: the document key without the "sync_kv_" prefix ("user_profile").
    virtual void requestKvPush(const QString &key) = 0;
    // The engine itself; null for a link that stands in for one.
    virtual SyncEngine *engine() { return nullptr; }
};
// Makes the sync engine over the container's database, preferences and sign-in state.
class ProviderContainer;
using SyncEngineFactory = std::function<std::unique_ptr<SyncEngineLink>(ProviderContainer &)>;

// What the container builds its services from besides the database and the preferences.
// Unset members take the program's own: the system clock, Qt timers, the desktop's
// credential store, the service and download site from the environment.
struct ProviderServices
{
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    CredentialStore *credentials = nullptr;
    std::optional<ServiceConfig> service;
    std::optional<QString> downloadSite;
    // The running build number as the update check compares it ("106").
    QString buildText;
    // The running version with its build number ("2.2.46+106") as backups record it; empty
    // takes the backup's fallback text.
    QString appVersion;
    // Without one there is no sync engine (and requestKvPush does nothing).
    SyncEngineFactory syncEngine;
    // Whether the sync engine opens the service's change-signal socket.
    bool syncWsEnabled = true;
    // The chat-completion call; unset takes llmChatFunction().
    LlmChat llmChat;
    // Opens a web or mail address, or a local file in its default program, with the system
    // (false when it could not); unset takes the desktop's handler.
    std::function<bool(const QUrl &)> openUrl;
};

// The one provider container of the process: made at boot with the database and the
// preference store, it lives until the process ends. Each accessor makes its provider on
// first use and hands out the same one afterwards; streams listen from then on. The families
// (one provider per task, record or folder) hand out leases instead: an argument's provider
// and its database watch live while a viewer holds a lease on it and go once the last lease
// is let go, so that a long session does not keep a query for everything it ever showed. Screens and services reach the
// data only through it. QML reaches it as the singleton `Providers` of the Ledra module
// (see install()), whose properties are the notifiers and controllers that QML binds to.
class LEDRA_APP_EXPORT ProviderContainer : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Providers)
    QML_SINGLETON
    Q_PROPERTY(AuthController *auth READ authStateProvider CONSTANT)
    Q_PROPERTY(AppNavigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(TaskListModeNotifier *taskListMode READ taskListModeProvider CONSTANT)
    Q_PROPERTY(TaskFilterNotifier *taskFilter READ taskFilterProvider CONSTANT)
    Q_PROPERTY(DepartmentFilterNotifier *departmentFilter READ departmentFilterProvider CONSTANT)
    Q_PROPERTY(CategoryFilterNotifier *categoryFilter READ categoryFilterProvider CONSTANT)
    Q_PROPERTY(TodoDoneCollapsedNotifier *todoDoneCollapsed READ todoDoneCollapsedProvider CONSTANT)
    Q_PROPERTY(ThemeController *themeMode READ themeControllerProvider CONSTANT)
    Q_PROPERTY(AccentController *accent READ accentControllerProvider CONSTANT)
    Q_PROPERTY(AttachmentUploadProgressNotifier *uploadProgress READ uploadProgress CONSTANT)
    Q_PROPERTY(UpdateCheckController *updateCheck READ updateCheckProvider CONSTANT)
    Q_PROPERTY(PredownloadController *predownload READ predownloadProvider CONSTANT)

public:
    static inline const QString kDbMissing = QStringLiteral("dbProvider 必须在启动时 override 注入");
    static inline const QString kPrefsMissing = QStringLiteral("prefsProvider 必须在启动时 override 注入");

    // db and prefs may be null only in tests of the error: reading them then throws.
    ProviderContainer(AppDatabase *db, PreferenceStore *prefs, ProviderServices services = {},
                      QObject *parent = nullptr);
    ~ProviderContainer() override;

    // Makes the container the engine's `Providers` singleton. Call before QML first names it.
    static void install(QQmlEngine *engine, ProviderContainer *container);
    // The engine's container (for the QML type registration); null when none was installed.
    static ProviderContainer *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Reads the stored credentials; finishes when the sign-in state can be built. Boot
    // awaits it before the first screen.
    QFuture<void> loadCredentials();

    // ---- Injected values and the clock ----
    AppDatabase &dbProvider() const;
    PreferenceStore &prefsProvider() const;
    // The local date and time of the first read, held within its local day; it moves on at
    // local midnight and when the wall clock jumps (see NowNotifier).
    QDateTime nowProvider();
    // Says when nowProvider() took a new value; what measures against it watches this.
    NowNotifier &nowNotifier();
    Q_INVOKABLE QDateTime now() { return nowProvider(); }
    const Clock &clock() const { return *m_clock; }
    TimerSource &timers() const { return *m_timers; }

    // ---- Streams over the task data-access object ----
    StreamProvider<std::vector<Task>> &tasksProvider();
    // Passed through monotonicStatus.
    StreamLease<std::optional<Task>> taskByIdProvider(qint64 id);
    StreamProvider<std::vector<Task>> &recycleBinProvider();
    StreamProvider<std::vector<Attachment>> &allAttachmentsProvider();
    StreamLease<std::vector<Attachment>> taskAttachmentsProvider(qint64 taskId);
    StreamLease<std::vector<Attachment>> moduleAttachmentsProvider(qint64 moduleItemId);
    StreamProvider<std::vector<CabinetTag>> &cabinetTagsProvider();
    StreamProvider<QStringList> &allCategoriesProvider();
    StreamProvider<QStringList> &departmentsProvider();
    StreamProvider<std::vector<ModuleItem>> &moduleItemsProvider(WorkModule module);
    StreamLease<std::optional<ModuleItem>> moduleItemByIdProvider(qint64 id);
    StreamProvider<QList<DocTemplate>> &docTemplatesProvider();
    StreamProvider<QList<NotifyTemplate>> &notifyTemplatesProvider();
    StreamProvider<std::optional<UserProfileKv>> &userProfileKvProvider();
    // An undecodable marker counts as none; never an error of its own.
    StreamProvider<std::optional<SeedRowIds>> &demoSeedIdsProvider();
    // The family instances alive now (held by a viewer, or let go and not yet dropped).
    int familyProviderCount() const;

    // ---- Computed values ----
    // The stored categories, or the seven built-ins while none have arrived.
    ComputedProvider<QStringList> &categoryOptionsProvider();
    ComputedProvider<QSet<qint64>> &taskAttachmentIdsProvider();
    // For a guest with a marker: its ids; otherwise empty.
    ComputedProvider<QSet<qint64>> &guestDemoTaskIdsProvider();
    ComputedProvider<QSet<qint64>> &guestDemoModuleIdsProvider();
    ComputedProvider<TaskStats> &taskStatsProvider();

    // ---- The task list's choices and what follows from them ----
    TaskListModeNotifier *taskListModeProvider();
    TaskFilterNotifier *taskFilterProvider();
    DepartmentFilterNotifier *departmentFilterProvider();
    CategoryFilterNotifier *categoryFilterProvider();
    TodoDoneCollapsedNotifier *todoDoneCollapsedProvider();
    // The current filters as one value.
    TaskListFilters taskListFilters();
    ComputedProvider<QList<TaskLineItem>> &todoItemsProvider();
    ComputedProvider<QList<TimelineGroupData>> &timelineGroupsProvider();
    ComputedProvider<TaskFilterCounts> &taskFilterCountsProvider();
    ComputedProvider<NamedCounts> &departmentFilterCountsProvider();
    ComputedProvider<NamedCounts> &categoryFilterCountsProvider();

    // ---- Appearance ----
    ThemeController *themeControllerProvider();
    AccentController *accentControllerProvider();

    // ---- Account, sync, uploads and updates ----
    AuthController *authStateProvider();
    ServiceClient &serviceClient();
    // Null while no sync engine is wired in.
    SyncEngineLink *syncEngineProvider();
    // The transport of the sync engine: HttpSyncApi over serviceClient().
    SyncApi &syncApiProvider();
    SyncStatusNotifier *syncStatusProvider();
    bool syncWsEnabledProvider() const { return m_services.syncWsEnabled; }
    // Asks the sync engine to push the document; nothing without an engine.
    void requestKvPush(const QString &key);
    AttachmentUploader &attachmentUploadProvider();
    // Pictures that exist only on the service, fetched with the sign-in header into a bounded
    // cache under AppPaths::cacheDir(); views show them through "image://remote/<id>".
    RemotePictureFetcher &remotePictureProvider();
    // The address a view shows an attachment's picture from: its local file, or for a picture
    // only on the service "image://remote/<id>" while someone is signed in; empty otherwise
    // and for an attachment that is no picture. Never carries the token.
    QString attachmentPictureUrl(const Attachment &attachment);
    AttachmentUploadProgressNotifier *uploadProgress();
    ExternalAttachmentImporter &externalAttachmentImporterProvider();
    AppUpdater &appUpdaterProvider();
    UpdateCheckController *updateCheckProvider();
    // The update package fetched ahead; always idle here (the browser fetches the installer).
    PredownloadController *predownloadProvider();
    // The running version and build, read once from ProviderServices::appVersion.
    PackageInfo packageInfoProvider() const;
    // Opens an address in the browser or the mail program; false when the system could not.
    bool openUrl(const QUrl &url) const;
    // Opens a file of this device in the desktop's default program for its type; finishes
    // with false when no program took it. On a freedesktop.org desktop this waits for
    // xdg-open's answer (it says through its exit code that no program opens the type, which
    // QDesktopServices, starting it detached, never hears); ProviderServices::openUrl, when
    // set, answers instead.
    QFuture<bool> openLocalFile(const QString &path) const;

    // ---- Chat completion and backups ----
    // The chat-completion settings over the preferences and the credential store; the key
    // is being read from the store from the first use on.
    LlmConfigNotifier *llmConfigProvider();
    const LlmChat &llmChatProvider();
    // Over the database and the preferences; records the signed-in account and appVersion.
    BackupService &backupServiceProvider();

    // ---- Device services and caches ----
    // The named channels to the native side (the desktop platform classes answer them).
    PlatformChannels &platformChannels();
    // The files shared into the application.
    ShareInController &shareInProvider();
    // The custom field values of all tasks.
    TaskFieldsCacheNotifier &taskFieldsCacheProvider();
    // The stages of all tasks.
    TaskStagesCacheNotifier &taskStagesCacheProvider();

    // ---- Navigation ----
    AppNavigator *navigator();
    // The states that the screens share or keep beyond one page, each held by its type.
    PageStates &pageStates() { return m_pageStates; }

    // ---- Weekly report ----
    // Every module record, again after each change of the records.
    StreamProvider<std::vector<ModuleItem>> &allModuleItemsProvider();
    // The days reported, starting as Monday to Friday of nowProvider()'s week.
    WeeklyRangeNotifier *weeklyRangeProvider();
    // The categories chosen for the report; empty means every category.
    WeeklyCatFilterNotifier *weeklyCatFilterProvider();
    // The weekly template, read from the preferences on first use.
    WeeklyTemplateNotifier *weeklyTemplateProvider();

    // ---- Statistics and the duty roster ----
    // The activity of the live tasks at nowProvider(); computed once per change of the tasks.
    ComputedProvider<ActivityStats> &activityStatsProvider();
    // The latest year with activity, never before nowProvider()'s year.
    ComputedProvider<int> &activityYearProvider();
    // The six cockpit cards over the live tasks, all attachments and the document templates
    // (the four built-in ones counted while those load).
    ComputedProvider<QList<DomainCardData>> &domainCardsProvider();
    // The trend chart's and the heatmap's choices, held for the run.
    TrendRangeNotifier *trendRangeProvider();
    TrendGranularityNotifier *trendGranularityProvider();
    TrendSeriesNotifier *trendSeriesProvider();
    HeatmapGranularityNotifier *heatmapGranularityProvider();
    // The duty roster of this device, read from the preferences on first use.
    DutyRosterStore &dutyRosterProvider();
    // ---- Agent keys ----
    // The signed-in account's agent keys on the service, over serviceClient().
    AgentKeyService &agentKeyServiceProvider();

private:
    template<class T>
    StreamProvider<T> &stream(std::unique_ptr<StreamProvider<T>> &slot, const std::function<Stream<T>()> &make);
    template<class T>
    ComputedProvider<T> &computed(std::unique_ptr<ComputedProvider<T>> &slot, std::function<T()> compute,
                                  const std::vector<ProviderNotifier *> &inputs);
    ComputedProvider<QSet<qint64>> &guestDemoIds(std::unique_ptr<ComputedProvider<QSet<qint64>>> &slot,
                                                 QSet<qint64> SeedRowIds::*ids);
    // A view of the filtered live tasks made by build (the to-do rows or the timeline).
    template<class T, class Build>
    ComputedProvider<T> &listView(std::unique_ptr<ComputedProvider<T>> &slot, Build build);
    CredentialStore &credentialStore();
    // The service origin and time limits, read from the environment once unless given.
    const ServiceConfig &serviceConfig();
    TokenStore &tokenStore();
    AuthEventBus &authEvents();
    // Removes the preferences of an account that was deleted (the appearance stays).
    void wipeAccountPreferences();

    AppDatabase *m_db;
    PreferenceStore *m_prefs;
    ProviderServices m_services;
    const Clock *m_clock;
    std::unique_ptr<TimerSource> m_ownTimers;
    TimerSource *m_timers;
    std::unique_ptr<CredentialStore> m_ownCredentials;
    std::unique_ptr<NowNotifier> m_now;

    std::unique_ptr<StreamProvider<std::vector<Task>>> m_tasks;
    ProviderFamily<qint64, StreamProvider<std::optional<Task>>> m_taskById;
    std::unique_ptr<StreamProvider<std::vector<Task>>> m_recycleBin;
    std::unique_ptr<StreamProvider<std::vector<Attachment>>> m_allAttachments;
    ProviderFamily<qint64, StreamProvider<std::vector<Attachment>>> m_taskAttachments;
    ProviderFamily<qint64, StreamProvider<std::vector<Attachment>>> m_moduleAttachments;
    std::unique_ptr<StreamProvider<std::vector<CabinetTag>>> m_cabinetTags;
    std::unique_ptr<StreamProvider<QStringList>> m_allCategories;
    std::unique_ptr<StreamProvider<QStringList>> m_departments;
    std::map<WorkModule, std::unique_ptr<StreamProvider<std::vector<ModuleItem>>>> m_moduleItems;
    ProviderFamily<qint64, StreamProvider<std::optional<ModuleItem>>> m_moduleItemById;
    std::unique_ptr<StreamProvider<QList<DocTemplate>>> m_docTemplates;
    std::unique_ptr<StreamProvider<QList<NotifyTemplate>>> m_notifyTemplates;
    std::unique_ptr<StreamProvider<std::optional<UserProfileKv>>> m_userProfileKv;
    std::unique_ptr<StreamProvider<std::optional<SeedRowIds>>> m_demoSeedIds;

    std::unique_ptr<ComputedProvider<QStringList>> m_categoryOptions;
    std::unique_ptr<ComputedProvider<QSet<qint64>>> m_taskAttachmentIds;
    std::unique_ptr<ComputedProvider<QSet<qint64>>> m_guestDemoTaskIds;
    std::unique_ptr<ComputedProvider<QSet<qint64>>> m_guestDemoModuleIds;
    std::unique_ptr<ComputedProvider<TaskStats>> m_taskStats;

    std::unique_ptr<TaskListModeNotifier> m_taskListMode;
    std::unique_ptr<TaskFilterNotifier> m_taskFilter;
    std::unique_ptr<DepartmentFilterNotifier> m_departmentFilter;
    std::unique_ptr<CategoryFilterNotifier> m_categoryFilter;
    std::unique_ptr<TodoDoneCollapsedNotifier> m_todoDoneCollapsed;
    std::unique_ptr<ComputedProvider<QList<TaskLineItem>>> m_todoItems;
    std::unique_ptr<ComputedProvider<QList<TimelineGroupData>>> m_timelineGroups;
    std::unique_ptr<ComputedProvider<TaskFilterCounts>> m_taskFilterCounts;
    std::unique_ptr<ComputedProvider<NamedCounts>> m_departmentFilterCounts;
    std::unique_ptr<ComputedProvider<NamedCounts>> m_categoryFilterCounts;

    std::unique_ptr<ThemeController> m_theme;
    std::unique_ptr<AccentController> m_accent;

    std::unique_ptr<AuthEventBus> m_authEvents;
    std::unique_ptr<TokenStore> m_tokens;
    std::unique_ptr<ServiceClient> m_serviceClient;
    std::unique_ptr<AuthService> m_authService;
    std::unique_ptr<AuthController> m_auth;
    std::unique_ptr<SyncApi> m_syncApi;
    std::unique_ptr<SyncStatusNotifier> m_syncStatus;
    std::unique_ptr<SyncEngineLink> m_syncEngine;
    bool m_syncEngineMade = false;
    std::unique_ptr<LlmConfigNotifier> m_llmConfig;
    std::unique_ptr<BackupService> m_backup;
    std::unique_ptr<TaskDaoUploadStore> m_uploadStore;
    std::unique_ptr<AttachmentUploadProgressNotifier> m_uploadProgress;
    std::unique_ptr<AttachmentUploader> m_uploader;
    std::unique_ptr<RemotePictureFetcher> m_remotePictures;
    std::unique_ptr<TaskDaoAttachmentRows> m_attachmentRows;
    std::unique_ptr<ExternalAttachmentImporter> m_importer;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<UpdateCheckController> m_updateCheck;
    std::unique_ptr<PlatformChannels> m_channels;
    std::unique_ptr<ShareInController> m_shareIn;
    std::unique_ptr<TaskFieldsCacheNotifier> m_taskFieldsCache;
    std::unique_ptr<TaskStagesCacheNotifier> m_taskStagesCache;
    std::unique_ptr<AppNavigator> m_navigator;
    PageStates m_pageStates;

    std::unique_ptr<StreamProvider<std::vector<ModuleItem>>> m_allModuleItems;
    std::unique_ptr<WeeklyRangeNotifier> m_weeklyRange;
    std::unique_ptr<WeeklyCatFilterNotifier> m_weeklyCatFilter;
    std::unique_ptr<WeeklyTemplateNotifier> m_weeklyTemplate;
    std::unique_ptr<PredownloadController> m_predownload;

    std::unique_ptr<ComputedProvider<ActivityStats>> m_activityStats;
    std::unique_ptr<ComputedProvider<int>> m_activityYear;
    std::unique_ptr<ComputedProvider<QList<DomainCardData>>> m_domainCards;
    std::unique_ptr<TrendRangeNotifier> m_trendRange;
    std::unique_ptr<TrendGranularityNotifier> m_trendGranularity;
    std::unique_ptr<TrendSeriesNotifier> m_trendSeries;
    std::unique_ptr<HeatmapGranularityNotifier> m_heatmapGranularity;
    std::unique_ptr<DutyRosterStore> m_dutyRoster;
    std::unique_ptr<AgentKeyService> m_agentKeys;

public:
    // ---- Files from outside the window ----
    // The drop and paste events of the window, delivered to the most recent screen that takes
    // them (over platformChannels()).
    ExternalInput &externalInputProvider();

private:
    std::unique_ptr<ExternalInput> m_externalInput;

public:
    // ---- Records tab ----
    // The record categories (recordCategoriesOf) of categoryOptionsProvider().
    ComputedProvider<QStringList> &recordCategoriesProvider();
    RecordsCategoryNotifier *recordsCategoryProvider();
    RecordsModeNotifier *recordsModeProvider();
    // The live tasks per trimmed category name, counted once per change of the tasks.
    ComputedProvider<QHash<QString, int>> &categoryTaskCountsProvider();
    // The timeline of the selected record category, with the custom field summaries of the
    // field cache (recordTimelineGroups).
    ComputedProvider<QList<TimelineGroupData>> &recordsTimelineGroupsProvider();

private:
    std::unique_ptr<ComputedProvider<QStringList>> m_recordCategories;
    std::unique_ptr<RecordsCategoryNotifier> m_recordsCategory;
    std::unique_ptr<RecordsModeNotifier> m_recordsMode;
    std::unique_ptr<ComputedProvider<QHash<QString, int>>> m_categoryTaskCounts;
    std::unique_ptr<ComputedProvider<QList<TimelineGroupData>>> m_recordsTimelineGroups;
    // Says "changed" after each change of the field cache, for the providers computed from it.
    std::unique_ptr<ProviderNotifier> m_taskFieldsCacheChanges;

public:
    // ---- File cabinet (cabinet_providers.cpp) ----
    // Every folder by sort order, creation time and id.
    StreamProvider<std::vector<Folder>> &foldersProvider();
    // The folder forest of foldersProvider(); empty while it loads or failed.
    ComputedProvider<std::vector<FolderNode>> &folderTreeProvider();
    // Every cabinet file, newest created first.
    StreamProvider<std::vector<Attachment>> &cabinetFilesProvider();
    // The folder with the id, or none.
    StreamLease<std::optional<Folder>> folderByIdProvider(const QString &id);
    // The folder "cabinet-root" of foldersProvider(); none while it loads or when absent.
    ComputedProvider<std::optional<Folder>> &cabinetRootFolderProvider();
    // The cabinet files of the folder, newest created first; the root's include the files
    // with no folder or an unknown one.
    StreamLease<std::vector<Attachment>> folderFilesProvider(const QString &folderId);
    // The overdue and due-soon cabinet files at nowProvider().
    ComputedProvider<CabinetDueGroups> &dueCabinetFilesProvider();
    // The starred cabinet files, last opened first, then the never opened, newest first.
    ComputedProvider<std::vector<Attachment>> &starredCabinetFilesProvider();

    // The desktop file manager's view state, kept for the whole run (fm_view_notifiers.h).
    FmValueNotifier<QString> &fmSelectedFolderProvider();
    FmValueNotifier<QSet<QString>> &fmExpandedFoldersProvider();
    FmValueNotifier<std::optional<qint64>> &fmSelectedFileProvider();
    FmValueNotifier<QString> &fmSearchQueryProvider();
    FmValueNotifier<QString> &fmTagFilterProvider();
    FmValueNotifier<FmSortMode> &fmSortModeProvider();
    FmValueNotifier<FmViewMode> &fmViewModeProvider();
    FmValueNotifier<FmDetailTab> &fmDetailTabProvider();
    // The row of the selected file in cabinetFilesProvider(); none while none is selected, while
    // the files load, or when the file is gone.
    ComputedProvider<std::optional<Attachment>> &fmSelectedFileRowProvider();
    // The selected folder's files, filtered by the search text and the tag, in the sort order.
    ProviderNotifier &fmVisibleFilesProvider();
    const std::vector<Attachment> &fmVisibleFiles();

private:
    std::unique_ptr<StreamProvider<std::vector<Folder>>> m_folders;
    std::unique_ptr<ComputedProvider<std::vector<FolderNode>>> m_folderTree;
    std::unique_ptr<StreamProvider<std::vector<Attachment>>> m_cabinetFiles;
    ProviderFamily<QString, StreamProvider<std::optional<Folder>>> m_folderById;
    std::unique_ptr<ComputedProvider<std::optional<Folder>>> m_cabinetRootFolder;
    ProviderFamily<QString, StreamProvider<std::vector<Attachment>>> m_folderFiles;
    std::unique_ptr<ComputedProvider<CabinetDueGroups>> m_dueCabinetFiles;
    std::unique_ptr<ComputedProvider<std::vector<Attachment>>> m_starredCabinetFiles;
    std::unique_ptr<FmValueNotifier<QString>> m_fmSelectedFolder;
    std::unique_ptr<FmValueNotifier<QSet<QString>>> m_fmExpandedFolders;
    std::unique_ptr<FmValueNotifier<std::optional<qint64>>> m_fmSelectedFile;
    std::unique_ptr<FmValueNotifier<QString>> m_fmSearchQuery;
    std::unique_ptr<FmValueNotifier<QString>> m_fmTagFilter;
    std::unique_ptr<FmValueNotifier<FmSortMode>> m_fmSortMode;
    std::unique_ptr<FmValueNotifier<FmViewMode>> m_fmViewMode;
    std::unique_ptr<FmValueNotifier<FmDetailTab>> m_fmDetailTab;
    std::unique_ptr<ComputedProvider<std::optional<Attachment>>> m_fmSelectedFileRow;
    std::unique_ptr<FmVisibleFiles> m_fmVisibleFiles;

public:
    // ---- Phone cabinet view state, kept for the whole run (cabinet_phone_providers.cpp) ----
    // The folder the phone cabinet shows, "cabinet-root" at first.
    FmValueNotifier<QString> &fmCurrentFolderProvider();
    FmValueNotifier<FmSortMode> &fmRecordsSortProvider();
    // The phone cabinet's search text as typed.
    FmValueNotifier<QString> &fmRecordsSearchProvider();

private:
    std::unique_ptr<FmValueNotifier<QString>> m_fmCurrentFolder;
    std::unique_ptr<FmValueNotifier<FmSortMode>> m_fmRecordsSort;
    std::unique_ptr<FmValueNotifier<QString>> m_fmRecordsSearch;
};
