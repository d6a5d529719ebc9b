#include "providers/provider_container.h"

#include "core/auth/auth_service.h"
#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/devices/external_attachment_importer.h"
#include "core/devices/external_input.h"
#include "core/db/settings_row.h"
#include "core/devices/share_in_controller.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/stages/task_stages_cache.h"
#include "core/rules/work_categories.h"
#include "core/network/agent_key_service.h"
#include "core/network/auth_event_bus.h"
#include "core/network/llm_config_notifier.h"
#include "core/network/service_client.h"
#include "core/network/token_store.h"
#include "core/reports/weekly_state.h"
#include "core/reports/statistics_state.h"
#include "core/reports/trend_options.h"
#include "core/calendar/duty_roster_store.h"
#include "core/platform/clock.h"
#include "core/platform/keychain_credential_store.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/platform/ready_future.h"
#include "core/platform/timer_source.h"
#include "core/sync/attachment_uploader.h"
#include "core/sync/remote_picture_fetcher.h"
#include "core/sync/attachment_remote_image.h"
#include "core/platform/app_paths.h"
#include "core/sync/sync_api.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_status.h"
#include "core/update/app_updater.h"
#include "core/update/download_site.h"
#include "providers/dao_adapters.h"
#include "providers/monotonic_status.h"
#include "core/utils/shared_release.h"
#include "providers/task_row_changes.h"
#include "providers/now_notifier.h"
#include "providers/page_providers.h"
#include "core/categories/record_categories.h"
#include "core/tasks/record_timeline.h"
#include "providers/fm_visible_files.h"
#include "providers/remote_picture_image_provider.h"
#include "platform/desktop_handlers.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

// Past this many tasks changed at once the timeline and the to-do list are built again in full.
constexpr qsizetype kMaxPatchedTasks = 256;

}  // namespace

ProviderContainer::ProviderContainer(AppDatabase *db, PreferenceStore *prefs, ProviderServices services,
                                     QObject *parent)
    : QObject(parent), m_db(db), m_prefs(prefs), m_services(std::move(services)),
      m_clock(m_services.clock ? m_services.clock : &systemClock()),
      m_taskById(this,
                 [this](const qint64 &id) {
                     return std::make_unique<StreamProvider<std::optional<Task>>>(
                         monotonicStatus(dbProvider().taskDao().watchById(id), *m_timers));
                 }),
      m_taskAttachments(this,
                        [this](const qint64 &taskId) {
                            return std::make_unique<StreamProvider<std::vector<Attachment>>>(
                                dbProvider().taskDao().watchTaskAttachments(taskId));
                        }),
      m_moduleAttachments(this,
                          [this](const qint64 &moduleItemId) {
                              return std::make_unique<StreamProvider<std::vector<Attachment>>>(
                                  dbProvider().taskDao().watchModuleAttachments(moduleItemId));
                          }),
      m_moduleItemById(this,
                       [this](const qint64 &id) {
                           return std::make_unique<StreamProvider<std::optional<ModuleItem>>>(
                               dbProvider().taskDao().watchModuleItemById(id));
                       }),
      m_folderById(this,
                   [this](const QString &id) {
                       return std::make_unique<StreamProvider<std::optional<Folder>>>(
                           dbProvider().cabinetDao().watchFolder(id));
                   }),
      m_folderFiles(this, [this](const QString &folderId) {
          return std::make_unique<StreamProvider<std::vector<Attachment>>>(
              dbProvider().cabinetDao().watchFolderFiles(folderId));
      })
{
    if (m_services.timers) {
        m_timers = m_services.timers;
    } else {
        m_ownTimers = std::make_unique<QtTimerSource>();
        m_timers = m_ownTimers.get();
    }
}

// Members go in reverse order of declaration: the services before the streams, the streams
// before the database (which the boot owns and outlives the container). The sync engine goes
// first of all, while every service it holds (the caches declared after it too) still lives.
ProviderContainer::~ProviderContainer()
{
    m_syncEngine.reset();
}

void ProviderContainer::install(QQmlEngine *engine, ProviderContainer *container)
{
    QJSEngine::setObjectOwnership(container, QJSEngine::CppOwnership);
    engine->setProperty(kContainerProperty, QVariant::fromValue(static_cast<QObject *>(container)));
    // The engine owns its image providers; a second install replaces the first.
    engine->removeImageProvider(QStringLiteral("remote"));
    engine->addImageProvider(QStringLiteral("remote"), new RemotePictureImageProvider(container));
}

ProviderContainer *ProviderContainer::create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    Q_UNUSED(jsEngine);
    auto *container = qobject_cast<ProviderContainer *>(qmlEngine->property(kContainerProperty).value<QObject *>());
    if (!container)
        qWarning("The Providers singleton was named before the provider container was installed");
    return container;
}

QFuture<void> ProviderContainer::loadCredentials()
{
    return tokenStore().load();
}

AppDatabase &ProviderContainer::dbProvider() const
{
    if (!m_db)
        throw ProviderError(kDbMissing);
    return *m_db;
}

PreferenceStore &ProviderContainer::prefsProvider() const
{
    if (!m_prefs)
        throw ProviderError(kPrefsMissing);
    return *m_prefs;
}

QDateTime ProviderContainer::nowProvider()
{
    return nowNotifier().value();
}

NowNotifier &ProviderContainer::nowNotifier()
{
    if (!m_now) {
        m_now = std::make_unique<NowNotifier>(*m_clock, *m_timers);
        // The stored overdue marks follow the new "now", as at start (the task watches wake
        // when a mark moved).
        connect(m_now.get(), &ProviderNotifier::changed, this, [this] {
            if (m_db)
                m_db->scanOverdue();
        });
        // Coming back to the window is a good moment to look at the clock (after a wake the
        // periodic check may still be a minute away).
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            connect(app, &QGuiApplication::applicationStateChanged, m_now.get(), [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    m_now->check();
            });
        }
    }
    return *m_now;
}

template<class T>
StreamProvider<T> &ProviderContainer::stream(std::unique_ptr<StreamProvider<T>> &slot,
                                             const std::function<Stream<T>()> &make)
{
    if (!slot)
        slot = std::make_unique<StreamProvider<T>>(make());
    return *slot;
}

template<class T>
ComputedProvider<T> &ProviderContainer::computed(std::unique_ptr<ComputedProvider<T>> &slot,
                                                 std::function<T()> compute,
                                                 const std::vector<ProviderNotifier *> &inputs)
{
    if (!slot)
        slot = std::make_unique<ComputedProvider<T>>(std::move(compute), inputs);
    return *slot;
}

// ---- Streams ----

StreamProvider<std::vector<Task>> &ProviderContainer::tasksProvider()
{
    return stream<std::vector<Task>>(m_tasks, [this] { return dbProvider().taskDao().watchAll(); });
}

StreamLease<std::optional<Task>> ProviderContainer::taskByIdProvider(qint64 id)
{
    return m_taskById.lease(id);
}

StreamProvider<std::vector<Task>> &ProviderContainer::recycleBinProvider()
{
    return stream<std::vector<Task>>(m_recycleBin, [this] { return dbProvider().taskDao().watchDeleted(); });
}

StreamProvider<std::vector<Attachment>> &ProviderContainer::allAttachmentsProvider()
{
    return stream<std::vector<Attachment>>(m_allAttachments,
                                           [this] { return dbProvider().taskDao().watchAllAttachments(); });
}

StreamLease<std::vector<Attachment>> ProviderContainer::taskAttachmentsProvider(qint64 taskId)
{
    return m_taskAttachments.lease(taskId);
}

StreamLease<std::vector<Attachment>> ProviderContainer::moduleAttachmentsProvider(qint64 moduleItemId)
{
    return m_moduleAttachments.lease(moduleItemId);
}

StreamProvider<std::vector<CabinetTag>> &ProviderContainer::cabinetTagsProvider()
{
    return stream<std::vector<CabinetTag>>(m_cabinetTags, [this] { return dbProvider().taskDao().watchCabinetTags(); });
}

StreamProvider<QStringList> &ProviderContainer::allCategoriesProvider()
{
    return stream<QStringList>(m_allCategories, [this] { return dbProvider().taskDao().watchAllCategories(); });
}

StreamProvider<QStringList> &ProviderContainer::departmentsProvider()
{
    return stream<QStringList>(m_departments, [this] { return dbProvider().taskDao().watchDepartments(); });
}

StreamProvider<std::vector<ModuleItem>> &ProviderContainer::moduleItemsProvider(WorkModule module)
{
    return stream<std::vector<ModuleItem>>(m_moduleItems[module], [this, module] {
        return dbProvider().taskDao().watchModuleDesc(module);
    });
}

StreamLease<std::optional<ModuleItem>> ProviderContainer::moduleItemByIdProvider(qint64 id)
{
    return m_moduleItemById.lease(id);
}

int ProviderContainer::familyProviderCount() const
{
    return m_taskById.size() + m_taskAttachments.size() + m_moduleAttachments.size() + m_moduleItemById.size()
           + m_folderById.size() + m_folderFiles.size();
}

StreamProvider<QList<DocTemplate>> &ProviderContainer::docTemplatesProvider()
{
    return stream<QList<DocTemplate>>(m_docTemplates, [this] { return dbProvider().taskDao().watchDocTemplates(); });
}

StreamProvider<QList<NotifyTemplate>> &ProviderContainer::notifyTemplatesProvider()
{
    return stream<QList<NotifyTemplate>>(m_notifyTemplates,
                                         [this] { return dbProvider().taskDao().watchNotifyTemplates(); });
}

StreamProvider<std::optional<UserProfileKv>> &ProviderContainer::userProfileKvProvider()
{
    return stream<std::optional<UserProfileKv>>(m_userProfileKv,
                                                [this] { return dbProvider().taskDao().watchUserProfileKv(); });
}

StreamProvider<std::optional<SeedRowIds>> &ProviderContainer::demoSeedIdsProvider()
{
    return stream<std::optional<SeedRowIds>>(m_demoSeedIds, [this] {
        return dbProvider().watch(QSet<QString>{QStringLiteral("app_settings")}, [](SqlConnection &c) {
            const std::optional<QString> text = readSettingValue(c, QString::fromLatin1(kSeedRowsKey));
            if (!text)
                return std::optional<SeedRowIds>();
            try {
                return std::optional<SeedRowIds>(SeedRowIds::fromJson(*text));
            } catch (const SeedMarkerFormatError &) {
                return std::optional<SeedRowIds>();  // a damaged marker marks nothing
            }
        });
    });
}

// ---- Computed values ----

ComputedProvider<QStringList> &ProviderContainer::categoryOptionsProvider()
{
    StreamProvider<QStringList> &categories = allCategoriesProvider();
    return computed<QStringList>(
        m_categoryOptions, [&categories] { return categories.valueOr(builtinCategories()); }, {&categories});
}

ComputedProvider<QSet<qint64>> &ProviderContainer::taskAttachmentIdsProvider()
{
    StreamProvider<std::vector<Attachment>> &attachments = allAttachmentsProvider();
    return computed<QSet<qint64>>(
        m_taskAttachmentIds,
        [&attachments] {
            QSet<qint64> ids;
            if (const std::vector<Attachment> *rows = attachments.latest()) {
                for (const Attachment &row : *rows) {
                    if (row.taskId())
                        ids.insert(*row.taskId());
                }
            }
            return ids;
        },
        {&attachments});
}

ComputedProvider<QSet<qint64>> &ProviderContainer::guestDemoIds(std::unique_ptr<ComputedProvider<QSet<qint64>>> &slot,
                                                                QSet<qint64> SeedRowIds::*ids)
{
    if (slot)
        return *slot;
    StreamProvider<std::optional<SeedRowIds>> &marker = demoSeedIdsProvider();
    AuthController *auth = authStateProvider();
    ComputedProvider<QSet<qint64>> &provider = computed<QSet<qint64>>(
        slot,
        [&marker, auth, ids] {
            const std::optional<SeedRowIds> *latest = marker.latest();
            return auth->guest() && latest && *latest ? (**latest).*ids : QSet<qint64>();
        },
        {&marker});
    connect(auth, &AuthController::stateChanged, &provider, &ComputedProvider<QSet<qint64>>::invalidate);
    return provider;
}

ComputedProvider<QSet<qint64>> &ProviderContainer::guestDemoTaskIdsProvider()
{
    return guestDemoIds(m_guestDemoTaskIds, &SeedRowIds::tasks);
}

ComputedProvider<QSet<qint64>> &ProviderContainer::guestDemoModuleIdsProvider()
{
    return guestDemoIds(m_guestDemoModuleIds, &SeedRowIds::modules);
}

ComputedProvider<TaskStats> &ProviderContainer::taskStatsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    return computed<TaskStats>(
        m_taskStats, [this, &tasks] { return computeStats(tasks.valueOrEmpty(), nowProvider()); },
        {&tasks, &nowNotifier()});
}

// ---- The task list ----

TaskListModeNotifier *ProviderContainer::taskListModeProvider()
{
    if (!m_taskListMode)
        m_taskListMode = std::make_unique<TaskListModeNotifier>(prefsProvider());
    return m_taskListMode.get();
}

TaskFilterNotifier *ProviderContainer::taskFilterProvider()
{
    if (!m_taskFilter)
        m_taskFilter = std::make_unique<TaskFilterNotifier>();
    return m_taskFilter.get();
}

DepartmentFilterNotifier *ProviderContainer::departmentFilterProvider()
{
    if (!m_departmentFilter)
        m_departmentFilter = std::make_unique<DepartmentFilterNotifier>();
    return m_departmentFilter.get();
}

CategoryFilterNotifier *ProviderContainer::categoryFilterProvider()
{
    if (!m_categoryFilter)
        m_categoryFilter = std::make_unique<CategoryFilterNotifier>(prefsProvider());
    return m_categoryFilter.get();
}

TodoDoneCollapsedNotifier *ProviderContainer::todoDoneCollapsedProvider()
{
    if (!m_todoDoneCollapsed)
        m_todoDoneCollapsed = std::make_unique<TodoDoneCollapsedNotifier>(prefsProvider());
    return m_todoDoneCollapsed.get();
}

TaskListFilters ProviderContainer::taskListFilters()
{
    return {taskFilterProvider()->value(), departmentFilterProvider()->value(), categoryFilterProvider()->value()};
}

template<class T, class Build>
ComputedProvider<T> &ProviderContainer::listView(std::unique_ptr<ComputedProvider<T>> &slot, Build build)
{
    if (slot)
        return *slot;
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    ComputedProvider<QSet<qint64>> &withAttachments = taskAttachmentIdsProvider();
    ComputedProvider<QSet<qint64>> &demo = guestDemoTaskIdsProvider();
    // The rows of the tasks that did not change since the last build are reused.
    auto cache = std::make_shared<TaskLineCache>();
    // The timeline or the to-do list over all tasks is patched from the last one when only
    // tasks changed since (and not too many): the rows no changed task touches stay as they were.
    // The to-do list keeps its rows' registration times beside them, to place changed rows by.
    constexpr bool isTodo = std::is_same_v<T, QList<TaskLineItem>>;
    // The list before the last one is kept until the next write, when its readers have moved
    // on to a newer one: then its rows are let go off the UI thread.
    struct Last
    {
        ProviderRevisions others;
        quint64 tasksMark = 0;
        std::optional<T> value;
        TodoRowTimes todoTimes;
        T superseded;
    };
    auto last = std::make_shared<Last>(Last{ProviderRevisions({taskFilterProvider(), departmentFilterProvider(),
                                                               categoryFilterProvider(), &withAttachments, &demo,
                                                               &nowNotifier()}),
                                            0, std::nullopt, {}, {}});
    TaskRowChanges &changes = TaskRowChanges::of(tasks);
    return computed<T>(
        slot,
        [this, &tasks, &withAttachments, &demo, &changes, build, cache, last] {
            releaseListOffThisThread(last->superseded);
            const TaskListFilters filters = taskListFilters();
            const std::vector<Task> &all = tasks.valueOrEmpty();
            const auto buildOver = [&](const std::vector<Task> &shown, TodoRowTimes *times = nullptr) {
                const std::optional<QSet<qint64>> demoIds(demo.value());
                if constexpr (isTodo)
                    return build(shown, nowProvider(), withAttachments.value(), demoIds, cache.get(), times);
                else
                    return build(shown, nowProvider(), withAttachments.value(), demoIds, cache.get());
            };
            if (!filters.showsEverything()) {
                if (last->value)
                    last->superseded = std::move(*last->value);
                last->value.reset();
                return buildOver(filterTasks(all, filters));
            }
            // Without a filter the list is built over the stream's own value, not a copy.
            const std::optional<QSet<qint64>> changed =
                last->value && last->others.unchanged() ? changes.since(last->tasksMark) : std::nullopt;
            std::optional<T> next;
            if (changed && changed->size() <= kMaxPatchedTasks) {
                const std::optional<QSet<qint64>> demoIds(demo.value());
                if constexpr (isTodo) {
                    TodoRowTimes times;
                    next = patchTodoItems(*last->value, last->todoTimes, all, *changed, nowProvider(),
                                          withAttachments.value(), demoIds, times);
                    if (next)
                        last->todoTimes = std::move(times);
                } else {
                    next = patchTimelineGroups(*last->value, all, *changed, nowProvider(), withAttachments.value(),
                                               demoIds);
                }
            }
            if (!next)
                next = buildOver(all, &last->todoTimes);
            last->others.note();
            last->tasksMark = changes.mark();
            if (last->value)
                last->superseded = std::move(*last->value);
            last->value = next;
            return std::move(*next);
        },
        {&tasks, taskFilterProvider(), departmentFilterProvider(), categoryFilterProvider(), &withAttachments, &demo,
         &nowNotifier()});
}

ComputedProvider<QList<TaskLineItem>> &ProviderContainer::todoItemsProvider()
{
    return listView(m_todoItems, &buildTodoItems);
}

ComputedProvider<QList<TimelineGroupData>> &ProviderContainer::timelineGroupsProvider()
{
    return listView(m_timelineGroups, &buildTimelineGroups);
}

ComputedProvider<TaskFilterCounts> &ProviderContainer::taskFilterCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    return computed<TaskFilterCounts>(
        m_taskFilterCounts, [this, &tasks] { return taskFilterCounts(tasks.valueOrEmpty(), taskListFilters()); },
        {&tasks, departmentFilterProvider(), categoryFilterProvider()});
}

ComputedProvider<NamedCounts> &ProviderContainer::departmentFilterCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    StreamProvider<QStringList> &departments = departmentsProvider();
    return computed<NamedCounts>(
        m_departmentFilterCounts,
        [this, &tasks, &departments] {
            return departmentFilterCounts(tasks.valueOrEmpty(), taskListFilters(), departments.valueOrEmpty());
        },
        {&tasks, taskFilterProvider(), categoryFilterProvider(), &departments});
}

ComputedProvider<NamedCounts> &ProviderContainer::categoryFilterCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    ComputedProvider<QStringList> &categories = categoryOptionsProvider();
    return computed<NamedCounts>(
        m_categoryFilterCounts,
        [this, &tasks, &categories] {
            return categoryFilterCounts(tasks.valueOrEmpty(), taskListFilters(), categories.value());
        },
        {&tasks, taskFilterProvider(), departmentFilterProvider(), &categories});
}

// ---- Appearance ----

ThemeController *ProviderContainer::themeControllerProvider()
{
    if (!m_theme)
        m_theme = std::make_unique<ThemeController>(prefsProvider());
    return m_theme.get();
}

AccentController *ProviderContainer::accentControllerProvider()
{
    if (!m_accent)
        m_accent = std::make_unique<AccentController>(prefsProvider());
    return m_accent.get();
}

// ---- Account, sync, uploads and updates ----

AuthEventBus &ProviderContainer::authEvents()
{
    if (!m_authEvents)
        m_authEvents = std::make_unique<AuthEventBus>();
    return *m_authEvents;
}

CredentialStore &ProviderContainer::credentialStore()
{
    if (m_services.credentials)
        return *m_services.credentials;
    if (!m_ownCredentials)
        m_ownCredentials = std::make_unique<KeychainCredentialStore>();
    return *m_ownCredentials;
}

const ServiceConfig &ProviderContainer::serviceConfig()
{
    if (!m_services.service)
        m_services.service = ServiceConfig::fromEnvironment();
    return *m_services.service;
}

TokenStore &ProviderContainer::tokenStore()
{
    if (!m_tokens)
        m_tokens = std::make_unique<TokenStore>(credentialStore(), prefsProvider(), serviceConfig().apiOrigin);
    return *m_tokens;
}

ServiceClient &ProviderContainer::serviceClient()
{
    if (!m_serviceClient) {
        m_serviceClient = std::make_unique<ServiceClient>(
            serviceConfig(), tokenStore(), authEvents());
    }
    return *m_serviceClient;
}

AuthController *ProviderContainer::authStateProvider()
{
    if (!m_auth) {
        m_authService = std::make_unique<AuthService>(serviceClient());
        AppDatabase &db = dbProvider();
        m_auth = std::make_unique<AuthController>(
            *m_authService, tokenStore(), prefsProvider(), authEvents(),
            [this, &db] { return db.deleteAllLocalData().then(this, [this] { wipeAccountPreferences(); }); },
            *m_clock);
    }
    return m_auth.get();
}

SyncEngineLink *ProviderContainer::syncEngineProvider()
{
    if (!m_syncEngineMade) {
        m_syncEngineMade = true;
        if (m_services.syncEngine)
            m_syncEngine = m_services.syncEngine(*this);
    }
    return m_syncEngine.get();
}

void ProviderContainer::requestKvPush(const QString &key)
{
    if (SyncEngineLink *engine = syncEngineProvider())
        engine->requestKvPush(key);
}

SyncApi &ProviderContainer::syncApiProvider()
{
    if (!m_syncApi)
        m_syncApi = std::make_unique<HttpSyncApi>(serviceClient());
    return *m_syncApi;
}

SyncStatusNotifier *ProviderContainer::syncStatusProvider()
{
    if (!m_syncStatus)
        m_syncStatus = std::make_unique<SyncStatusNotifier>();
    return m_syncStatus.get();
}

AttachmentUploadProgressNotifier *ProviderContainer::uploadProgress()
{
    if (!m_uploadProgress)
        m_uploadProgress = std::make_unique<AttachmentUploadProgressNotifier>();
    return m_uploadProgress.get();
}

AttachmentUploader &ProviderContainer::attachmentUploadProvider()
{
    if (!m_uploader) {
        m_uploadStore = std::make_unique<TaskDaoUploadStore>(dbProvider());
        m_uploader = std::make_unique<AttachmentUploader>(serviceClient(), *m_uploadStore, *uploadProgress(),
                                                          *authStateProvider(), *m_timers);
    }
    return *m_uploader;
}

RemotePictureFetcher &ProviderContainer::remotePictureProvider()
{
    if (!m_remotePictures) {
        m_remotePictures = std::make_unique<RemotePictureFetcher>(
            serviceClient(), tokenStore(), RemotePictureCache(AppPaths::cacheDir() + QStringLiteral("/pictures")));
    }
    return *m_remotePictures;
}

QString ProviderContainer::attachmentPictureUrl(const Attachment &attachment)
{
    if (!attachment.isImage())
        return QString();
    const std::optional<QUrl> url = attachmentDisplayImage(attachment, tokenStore().token().value_or(QString()));
    return url ? url->toString() : QString();
}

ExternalAttachmentImporter &ProviderContainer::externalAttachmentImporterProvider()
{
    if (!m_importer) {
        m_attachmentRows = std::make_unique<TaskDaoAttachmentRows>(dbProvider());
        m_importer = std::make_unique<ExternalAttachmentImporter>(*m_attachmentRows, attachmentUploadProvider());
    }
    return *m_importer;
}

AppUpdater &ProviderContainer::appUpdaterProvider()
{
    if (!m_updater)
        m_updater = std::make_unique<AppUpdater>(m_services.downloadSite.value_or(downloadSiteFromEnvironment()), *m_clock,
                                                 m_services.openUrl);
    return *m_updater;
}

UpdateCheckController *ProviderContainer::updateCheckProvider()
{
    if (!m_updateCheck)
        m_updateCheck = std::make_unique<UpdateCheckController>(m_services.buildText);
    return m_updateCheck.get();
}

PredownloadController *ProviderContainer::predownloadProvider()
{
    if (!m_predownload)
        m_predownload = std::make_unique<PredownloadController>();
    return m_predownload.get();
}

PackageInfo ProviderContainer::packageInfoProvider() const
{
    return PackageInfo::fromApplicationVersion(m_services.appVersion);
}

bool ProviderContainer::openUrl(const QUrl &url) const
{
    return m_services.openUrl ? m_services.openUrl(url) : QDesktopServices::openUrl(url);
}

QFuture<bool> ProviderContainer::openLocalFile(const QString &path) const
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (m_services.openUrl)
        return readyFuture(m_services.openUrl(url));
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return XdgDesktopHandlers().openFile(path);
#endif
    return readyFuture(QDesktopServices::openUrl(url));
}

void ProviderContainer::wipeAccountPreferences()
{
    // After an account deletion nothing of the account stays on the device: its profile,
    // templates, roster and every other choice go; only the device's appearance and the
    // update prompt's bookkeeping remain.
    static const QStringList kept{ThemeController::prefKey, AccentController::prefKey,
                                  QStringLiteral("update.auto_prompted_version.v1")};
    PreferenceStore &prefs = prefsProvider();
    for (const QString &key : prefs.keys()) {
        if (!kept.contains(key))
            prefs.remove(key);
    }
}

// ---- Chat completion and backups ----

LlmConfigNotifier *ProviderContainer::llmConfigProvider()
{
    if (!m_llmConfig) {
        m_llmConfig = std::make_unique<LlmConfigNotifier>(prefsProvider(), credentialStore());
        m_llmConfig->load();
    }
    return m_llmConfig.get();
}

const LlmChat &ProviderContainer::llmChatProvider()
{
    if (!m_services.llmChat)
        m_services.llmChat = llmChatFunction();
    return m_services.llmChat;
}

BackupService &ProviderContainer::backupServiceProvider()
{
    if (!m_backup) {
        AuthController *auth = authStateProvider();
        auto account = [auth] {
            const AuthState &state = auth->state();
            return BackupAccountInfo{state.name, state.userId, state.guest};
        };
        m_backup = std::make_unique<BackupService>(dbProvider(), prefsProvider(), std::move(account),
                                                   resolveBackupAttachmentsDir,
                                                   [version = m_services.appVersion] { return version; });
        m_backup->setDutyRosterStore(&dutyRosterProvider());
    }
    return *m_backup;
}

PlatformChannels &ProviderContainer::platformChannels()
{
    if (!m_channels)
        m_channels = std::make_unique<PlatformChannels>();
    return *m_channels;
}

ShareInController &ProviderContainer::shareInProvider()
{
    if (!m_shareIn)
        m_shareIn = std::make_unique<ShareInController>(prefsProvider(), platformChannels(),
                                                        ShareInController::StoreFactory{}, *m_clock);
    return *m_shareIn;
}

TaskFieldsCacheNotifier &ProviderContainer::taskFieldsCacheProvider()
{
    if (!m_taskFieldsCache)
        m_taskFieldsCache = std::make_unique<TaskFieldsCacheNotifier>();
    return *m_taskFieldsCache;
}

TaskStagesCacheNotifier &ProviderContainer::taskStagesCacheProvider()
{
    if (!m_taskStagesCache)
        m_taskStagesCache = std::make_unique<TaskStagesCacheNotifier>();
    return *m_taskStagesCache;
}

AppNavigator *ProviderContainer::navigator()
{
    if (!m_navigator)
        m_navigator = std::make_unique<AppNavigator>();
    return m_navigator.get();
}

// ---- Weekly report ----

StreamProvider<std::vector<ModuleItem>> &ProviderContainer::allModuleItemsProvider()
{
    return stream<std::vector<ModuleItem>>(m_allModuleItems,
                                           [this] { return dbProvider().taskDao().watchAllModuleItems(); });
}

WeeklyRangeNotifier *ProviderContainer::weeklyRangeProvider()
{
    if (!m_weeklyRange) {
        m_weeklyRange = std::make_unique<WeeklyRangeNotifier>(nowProvider());
        connect(&nowNotifier(), &ProviderNotifier::changed, m_weeklyRange.get(),
                [this] { m_weeklyRange->setNow(nowProvider()); });
    }
    return m_weeklyRange.get();
}

WeeklyCatFilterNotifier *ProviderContainer::weeklyCatFilterProvider()
{
    if (!m_weeklyCatFilter)
        m_weeklyCatFilter = std::make_unique<WeeklyCatFilterNotifier>();
    return m_weeklyCatFilter.get();
}

WeeklyTemplateNotifier *ProviderContainer::weeklyTemplateProvider()
{
    if (!m_weeklyTemplate)
        m_weeklyTemplate = std::make_unique<WeeklyTemplateNotifier>(prefsProvider());
    return m_weeklyTemplate.get();
}

// ---- Statistics and the duty roster ----

ComputedProvider<ActivityStats> &ProviderContainer::activityStatsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    return computed<ActivityStats>(
        m_activityStats, [this, &tasks] { return computeActivityStats(tasks.valueOrEmpty(), nowProvider()); },
        {&tasks, &nowNotifier()});
}

ComputedProvider<int> &ProviderContainer::activityYearProvider()
{
    ComputedProvider<ActivityStats> &stats = activityStatsProvider();
    return computed<int>(
        m_activityYear, [this, &stats] { return activityYearOf(stats.value(), nowProvider()); },
        {&stats, &nowNotifier()});
}

ComputedProvider<QList<DomainCardData>> &ProviderContainer::domainCardsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    StreamProvider<std::vector<Attachment>> &attachments = allAttachmentsProvider();
    StreamProvider<QList<DocTemplate>> &templates = docTemplatesProvider();
    return computed<QList<DomainCardData>>(
        m_domainCards,
        [this, &tasks, &attachments, &templates] {
            const QList<DocTemplate> *loaded = templates.latest();
            const int templateCount = int(loaded ? loaded->size() : builtinDocTemplates().size());
            return computeDomainCards(tasks.valueOrEmpty(), attachments.valueOrEmpty(), nowProvider(), templateCount);
        },
        {&tasks, &attachments, &templates, &nowNotifier()});
}

TrendRangeNotifier *ProviderContainer::trendRangeProvider()
{
    if (!m_trendRange)
        m_trendRange = std::make_unique<TrendRangeNotifier>();
    return m_trendRange.get();
}

TrendGranularityNotifier *ProviderContainer::trendGranularityProvider()
{
    if (!m_trendGranularity)
        m_trendGranularity = std::make_unique<TrendGranularityNotifier>();
    return m_trendGranularity.get();
}

TrendSeriesNotifier *ProviderContainer::trendSeriesProvider()
{
    if (!m_trendSeries)
        m_trendSeries = std::make_unique<TrendSeriesNotifier>();
    return m_trendSeries.get();
}

HeatmapGranularityNotifier *ProviderContainer::heatmapGranularityProvider()
{
    if (!m_heatmapGranularity)
        m_heatmapGranularity = std::make_unique<HeatmapGranularityNotifier>();
    return m_heatmapGranularity.get();
}

DutyRosterStore &ProviderContainer::dutyRosterProvider()
{
    if (!m_dutyRoster)
        m_dutyRoster = std::make_unique<DutyRosterStore>(prefsProvider(), *m_clock, [this] { return nowProvider().date(); });
    return *m_dutyRoster;
}

// ---- Agent keys ----

AgentKeyService &ProviderContainer::agentKeyServiceProvider()
{
    if (!m_agentKeys)
        m_agentKeys = std::make_unique<AgentKeyService>(serviceClient());
    return *m_agentKeys;
}

ExternalInput &ProviderContainer::externalInputProvider()
{
    if (!m_externalInput)
        m_externalInput = std::make_unique<ExternalInput>(platformChannels());
    return *m_externalInput;
}

// ---- Records tab ----

ComputedProvider<QStringList> &ProviderContainer::recordCategoriesProvider()
{
    ComputedProvider<QStringList> &options = categoryOptionsProvider();
    return computed<QStringList>(
        m_recordCategories, [&options] { return recordCategoriesOf(options.value()); }, {&options});
}

RecordsCategoryNotifier *ProviderContainer::recordsCategoryProvider()
{
    if (!m_recordsCategory) {
        ComputedProvider<QStringList> &categories = recordCategoriesProvider();
        m_recordsCategory =
            std::make_unique<RecordsCategoryNotifier>([&categories] { return categories.value().size(); });
    }
    return m_recordsCategory.get();
}

RecordsModeNotifier *ProviderContainer::recordsModeProvider()
{
    if (!m_recordsMode)
        m_recordsMode = std::make_unique<RecordsModeNotifier>();
    return m_recordsMode.get();
}

ComputedProvider<QHash<QString, int>> &ProviderContainer::categoryTaskCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    return computed<QHash<QString, int>>(
        m_categoryTaskCounts, [&tasks] { return taskCountsByCategory(tasks.valueOrEmpty()); }, {&tasks});
}

ComputedProvider<QList<TimelineGroupData>> &ProviderContainer::recordsTimelineGroupsProvider()
{
    if (m_recordsTimelineGroups)
        return *m_recordsTimelineGroups;
    if (!m_taskFieldsCacheChanges) {
        m_taskFieldsCacheChanges = std::make_unique<ProviderNotifier>();
        connect(&taskFieldsCacheProvider(), &TaskFieldsCacheNotifier::stateChanged, m_taskFieldsCacheChanges.get(),
                &ProviderNotifier::changed);
    }
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    ComputedProvider<QStringList> &categories = recordCategoriesProvider();
    RecordsCategoryNotifier *selected = recordsCategoryProvider();
    ComputedProvider<QSet<qint64>> &withAttachments = taskAttachmentIdsProvider();
    ComputedProvider<QSet<qint64>> &demo = guestDemoTaskIdsProvider();
    TaskFieldsCacheNotifier &fields = taskFieldsCacheProvider();
    return computed<QList<TimelineGroupData>>(
        m_recordsTimelineGroups,
        [this, &tasks, &categories, selected, &withAttachments, &demo, &fields] {
            const QString category = recordCategoryAt(selected->value(), categories.value());
            return recordTimelineGroups(tasks.valueOrEmpty(), category, nowProvider(), withAttachments.value(),
                                        std::optional<QSet<qint64>>(demo.value()), fields.state());
        },
        {&tasks, &categories, selected, &withAttachments, &demo, m_taskFieldsCacheChanges.get(), &nowNotifier()});
}
