#pragma once

#include "core/db/app_database.h"
#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QStringList>

#include <functional>
#include <memory>

// A sync engine that only notes the documents it was asked to push.
class KvPushRecorder final : public SyncEngineLink
{
public:
    explicit KvPushRecorder(QStringList &keys) : m_keys(keys) {}
    void requestKvPush(const QString &key) override { m_keys.append(key); }

private:
    QStringList &m_keys;
};

// The container's services for tests: the given clock, timers and credentials, no service
// and no download site.
inline ProviderServices fixtureServices(const Clock &clock, TimerSource &timers, CredentialStore &credentials)
{
    ProviderServices s;
    s.clock = &clock;
    s.timers = &timers;
    s.credentials = &credentials;
    s.service = ServiceConfig{};
    s.downloadSite = QString();
    return s;
}

// A temporary home with a database and a preference file in it, a fixed clock, timers that
// run only when told, an in-memory credential store, and the provider container over them.
// makeContainer() is the one place a test's container is made: by default it talks to no
// service and no download site; a test changes what it needs through `adjust`.
class ContainerHome
{
public:
    // Every home's records take the same ids in the same order (one tag for all of them), so
    // that a test that makes the same records in two homes sees the same ids.
    explicit ContainerHome(const QDateTime &now) : clock(now)
    {
        waitFor(db.run([](SqlConnection &c) {
            writeSettingValue(c, QString::fromLatin1(SharedRecords::kTagSettingKey), QStringLiteral("1"));
        }));
    }
    virtual ~ContainerHome() = default;
    ContainerHome(const ContainerHome &) = delete;
    ContainerHome &operator=(const ContainerHome &) = delete;

    void makeContainer(const std::function<void(ProviderServices &)> &adjust = {})
    {
        ProviderServices services = fixtureServices(clock, timers, credentials);
        if (adjust)
            adjust(services);
        // A container made before goes first: two never stand over the one database.
        container.reset();
        container = std::make_unique<ProviderContainer>(&db, &prefs, services);
        containerMade();
    }

    // The services' sync engine only notes the documents pushed, in pushedKeys.
    void recordPushes(ProviderServices &services)
    {
        services.syncEngine = [this](ProviderContainer &) -> std::unique_ptr<SyncEngineLink> {
            return std::make_unique<KvPushRecorder>(pushedKeys);
        };
    }

    // The documents pushed, in order, when the sync engine records them.
    QStringList pushedKeys;
    TempHome home;
    FixedClock clock;
    ManualTimerSource timers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    std::unique_ptr<ProviderContainer> container;

protected:
    // Called once the container exists, for what has to be wired to it.
    virtual void containerMade() {}
};
