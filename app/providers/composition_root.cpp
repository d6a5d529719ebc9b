#include "providers/composition_root.h"

#include "core/auth/auth_controller.h"
#include "core/backup/backup_service.h"
#include "core/network/service_client.h"
#include "core/platform/app_paths.h"
#include "core/platform/ready_future.h"
#include "core/sync/sync_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

// The program's sync engine as the container holds it. The engine follows the sign-in
// state by itself, so holding it is all it takes to keep an account in sync.
class ProgramSyncEngine final : public SyncEngineLink
{
public:
    explicit ProgramSyncEngine(ProviderContainer &c)
        : m_engine(SyncEngineDeps{c.foundation().dbProvider(), *c.account().authStateProvider(),
                                  c.sync().syncApiProvider(), *c.sync().syncStatusProvider(),
                                  c.tasks().taskStagesCacheProvider(), c.foundation().timers(), c.foundation().clock(),
                                  c.account().serviceClient().origin(), c.sync().syncWsEnabledProvider(),
                                  // Another account's data goes into a backup archive in the data
                                  // folder before it leaves the device.
                                  [&c](const AccountData::Owner &owner) {
                                      return c.backups().backupServiceProvider().exportInto(
                                          QDir(AppPaths::documentsDir()).filePath(QStringLiteral("另存的账号数据")),
                                          BackupAccountInfo{owner.account, owner.userId, false});
                                  }})
    {
        // Nobody signs in over another account's data: it is set aside first, or the sign-in
        // is refused.
        c.account().authStateProvider()->setAccountGate(
            [engine = QPointer<SyncEngine>(&m_engine)](const QString &account) {
                return engine ? engine->makeRoomFor(account) : readyFuture(AuthController::MaybeText());
            });
        // An overwriting import sends what is pending first, as a sign-out does.
        c.backups().backupServiceProvider().setBeforeOverwrite([engine = QPointer<SyncEngine>(&m_engine)] {
            return engine ? engine->sendBeforeSignOut(SyncProviders::kSignOutWaitMs).then([](int) {}) : readyFuture();
        });
    }

    void requestKvPush(const QString &key) override { m_engine.requestKvPush(key); }
    SyncEngine *engine() override { return &m_engine; }

private:
    SyncEngine m_engine;
};

}  // namespace

// The one place where the provider groups are wired: each is built over the foundation and the
// groups it uses, in an order where every group comes after those it holds.
ProviderContainer::ProviderContainer(AppDatabase *db, PreferenceStore *prefs, ProviderServices services,
                                     QObject *parent)
    : QObject(parent)
{
    m_foundation = std::make_unique<ProviderFoundation>(db, prefs, services);
    ProviderFoundation &foundation = *m_foundation;
    m_account = std::make_unique<AccountProviders>(foundation, services.service);
    SyncProviders::EngineMaker makeEngine;
    if (services.syncEngine)
        makeEngine = [this, make = services.syncEngine] { return make(*this); };
    m_sync = std::make_unique<SyncProviders>(foundation, *m_account, std::move(makeEngine), services.syncWsEnabled);
    m_tasks = std::make_unique<TaskProviders>(foundation);
    m_taskList = std::make_unique<TaskListProviders>(foundation, *m_tasks, *m_account);
    m_records = std::make_unique<RecordProviders>(foundation, *m_tasks, *m_account);
    m_cabinet = std::make_unique<CabinetProviders>(foundation);
    m_reports = std::make_unique<ReportProviders>(foundation);
    m_calendar = std::make_unique<CalendarProviders>(foundation, *m_tasks, *m_reports);
    m_appearance = std::make_unique<AppearanceProviders>(foundation);
    m_chatCompletion = std::make_unique<ChatCompletionProviders>(foundation, services.llmChat);
    m_backups = std::make_unique<BackupProviders>(foundation, *m_account, *m_calendar, services.appVersion);
    m_devices = std::make_unique<DeviceProviders>(foundation, *m_sync);
    m_shell = std::make_unique<ShellProviders>(foundation, services.downloadSite, services.buildText,
                                               services.appVersion, services.openUrl);
}

QString buildNumberOf(const QString &applicationVersion)
{
    const qsizetype plus = applicationVersion.indexOf(QLatin1Char('+'));
    return plus < 0 ? QString() : applicationVersion.mid(plus + 1).trimmed();
}

SyncEngineFactory programSyncEngine()
{
    return [](ProviderContainer &container) -> std::unique_ptr<SyncEngineLink> {
        return std::make_unique<ProgramSyncEngine>(container);
    };
}

ProviderServices programServices()
{
    ProviderServices services;
    services.appVersion = QCoreApplication::applicationVersion();
    services.buildText = buildNumberOf(services.appVersion);
    services.syncEngine = programSyncEngine();
    return services;
}
