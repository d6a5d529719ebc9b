#pragma once

#include "core/auth/auth_controller.h"
#include "core/backup/backup_service.h"
#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/auth/auth_service.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stages_cache.h"
#include "core/network/auth_event_bus.h"
#include "core/network/service_client.h"
#include "core/network/token_store.h"
#include "core/platform/preference_store.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_settings_rows.h"
#include "holdable_sync_api.h"
#include "support/wait_for.h"
#include "support/in_memory_credential_store.h"
#include "support/settle.h"
#include "support/stand_in_service.h"
#include "support/temp_home.h"

#include <QDir>
#include <QMap>

#include <atomic>
#include <memory>

// The parts of one device of an account over a data folder: database, preferences,
// credentials in memory, service client, sign-in controller and sync engine, on the given clock
// and timers. The test devices below and the device program of the kill tests are made of it.
// A program started again over the folder passes the credentials the last one kept.
template<class Timers>
class SyncDeviceParts
{
public:
    SyncDeviceParts(const QString &folder, const QString &origin, const Clock &clock, bool changeSignal,
                    const QMap<QString, QString> &keptCredentials = {})
        : db(std::make_unique<DatabaseExecutor>(QDir(folder).filePath(QStringLiteral("ledra.sqlite3"))), clock),
          prefs(QDir(folder).filePath(QStringLiteral("prefs.json"))), tokens(credentials, prefs, origin),
          backup(
              db, prefs,
              // The account signed in, as the program's backups name it.
              [this] {
                  const AuthState &state = auth->state();
                  return BackupAccountInfo{state.name, state.userId, state.guest};
              },
              [folder]() -> std::optional<QString> {
                  const QString dir = QDir(folder).filePath(QStringLiteral("attachments"));
                  return QDir().mkpath(dir) ? std::optional<QString>(dir) : std::nullopt;
              })
    {
        for (auto kept = keptCredentials.cbegin(); kept != keptCredentials.cend(); ++kept)
            credentials.put(kept.key(), kept.value());
        // Devices made one after another never draw the same tag for the ids of their records
        // (at random, two of them would in one run of about a thousand).
        static std::atomic<int> nextTag{1};
        const QString tag = QString::number(nextTag++ % SharedRecords::kTagSpace);
        waitFor(db.run([tag](SqlConnection &c) {
            if (!readSettingValue(c, QString::fromLatin1(SharedRecords::kTagSettingKey)))
                writeSettingValue(c, QString::fromLatin1(SharedRecords::kTagSettingKey), tag);
        }));
        waitFor(tokens.load());
        ServiceConfig config;
        config.apiOrigin = origin;
        config.connectTimeout = config.sendTimeout = config.receiveTimeout = ServiceConfig::Millis(5'000);
        client = std::make_unique<ServiceClient>(config, tokens, events);
        authService = std::make_unique<AuthService>(*client);
        auth = std::make_unique<AuthController>(
            *authService, tokens, prefs, events, [this] { return db.deleteAllLocalData(); }, clock);
        api = std::make_unique<HttpSyncApi>(*client);
        const QString setAside = QDir(folder).filePath(QStringLiteral("set-aside"));
        posts = std::make_unique<HoldableSyncApi>(*api);
        engine = std::make_unique<SyncEngine>(SyncEngineDeps{
            db, *auth, *posts, status, stagesCache, timers, clock, origin, changeSignal,
            [this, setAside](const AccountData::Owner &owner) {
                return backup.exportInto(setAside, BackupAccountInfo{owner.account, owner.userId, false});
            }});
        auth->setAccountGate([this](const QString &account) { return engine->makeRoomFor(account); });
    }

    AppDatabase db;
    PreferenceStore prefs;
    InMemoryCredentialStore credentials;
    TokenStore tokens;
    AuthEventBus events;
    // Keeps another account's data when one signs in after it.
    BackupService backup;
    std::unique_ptr<ServiceClient> client;
    std::unique_ptr<AuthService> authService;
    std::unique_ptr<AuthController> auth;
    std::unique_ptr<HttpSyncApi> api;
    // The engine's calls of the service, whose posts a test can hold back.
    std::unique_ptr<HoldableSyncApi> posts;
    SyncStatusNotifier status;
    TaskStagesCacheNotifier stagesCache;
    Timers timers;
    std::unique_ptr<SyncEngine> engine;
};

using ManualSyncParts = SyncDeviceParts<ManualTimerSource>;

// Lets the engine of the parts finish what it is doing, moving their timers on by the push
// debounce while something is still to be pushed. False when it does not come to rest.
inline bool settleSyncParts(ManualSyncParts &parts)
{
    for (int round = 0; round < 40; ++round) {
        if (!spinUntil([&parts] { return !parts.engine->isBusy(); }))
            return false;
        // The watches' reads and the engine's checks of its own changes run on the database
        // worker: until they have reported back, a change the device made may not be marked
        // yet, and "synced" would be a moment's state only.
        ::settle(parts.db);
        if (!parts.engine->isBusy() && parts.engine->dirtyKeys().isEmpty()
            && parts.status.state().phase == SyncPhase::synced)
            return true;
        parts.timers.advance(SyncEngine::kPushDebounceMs);
    }
    return false;
}

// Signs in and waits for the engine's first pass and push to be over.
inline void signInSyncParts(ManualSyncParts &parts, const QString &username, const QString &password)
{
    const auto failure = waitFor(parts.auth->login(username, password));
    if (failure)
        throw std::runtime_error(failure->toStdString());
    if (!spinUntil([&parts] { return parts.engine->isRunning() && parts.engine->wsConnected(); }))
        throw std::runtime_error("the engine did not start");
    settleSyncParts(parts);
}

// Waits for the service's change signal, lets its debounce run out, and settles.
inline bool receiveSyncSignal(ManualSyncParts &parts)
{
    if (!spinUntil([&parts] { return parts.engine->signalPending(); }))
        return false;
    parts.timers.advance(SyncEngine::kSignalDebounceMs);
    return settleSyncParts(parts);
}

// Where a test device keeps its data and its time; made before the parts that use them.
struct SyncDeviceHome
{
    explicit SyncDeviceHome(const QDateTime &start) : clock(start) {}
    TempHome home;
    FixedClock clock;
};

// One device of an account: its own folder, database, preferences, credentials, service
// client, sign-in controller and sync engine, talking to the shared stand-in service over
// loopback. Its clock and timers stand still until the test moves them.
class SyncDevice : public SyncDeviceHome, public ManualSyncParts
{
public:
    SyncDevice(StandInService &service, const QDateTime &start)
        : SyncDeviceHome(start), SyncDeviceParts(home.path(), service.origin(), clock, true)
    {
    }

    TaskDao &dao() { return db.taskDao(); }

    // Signs in and waits for the engine's first pass and push to be over.
    void signIn(const QString &username, const QString &password) { signInSyncParts(*this, username, password); }

    // Lets the engine finish what it is doing, moving its timers on by the push debounce
    // while something is still to be pushed. False when it does not come to rest.
    bool settle() { return settleSyncParts(*this); }

    // Waits until a local change of the document has been noticed, then pushes it.
    bool push(const QString &key)
    {
        return spinUntil([&] { return engine->dirtyKeys().contains(key); }) && settle();
    }

    // Waits for the service's change signal, lets its debounce run out, and settles.
    bool receiveSignal() { return receiveSyncSignal(*this); }

    std::vector<Task> tasks() { return waitFor(dao().getAllTasks()); }
    std::optional<Task> task(qint64 id) { return waitFor(dao().getById(id)); }
    std::optional<QString> setting(const QString &key) { return waitFor(readSettingRow(db, key)); }
};
