#include "providers/composition_root.h"

#include "core/network/service_client.h"
#include "core/sync/sync_engine.h"

#include <QCoreApplication>

namespace {

// The program's sync engine as the container holds it. The engine follows the sign-in
// state by itself, so holding it is all it takes to keep an account in sync.
class ProgramSyncEngine final : public SyncEngineLink
{
public:
    explicit ProgramSyncEngine(ProviderContainer &c)
        : m_engine(SyncEngineDeps{c.dbProvider(), *c.authStateProvider(), c.syncApiProvider(),
                                  *c.syncStatusProvider(), c.taskStagesCacheProvider(), c.timers(), c.clock(),
                                  c.serviceClient().origin(), c.syncWsEnabledProvider()})
    {
    }

    void requestKvPush(const QString &key) override { m_engine.requestKvPush(key); }
    SyncEngine *engine() override { return &m_engine; }

private:
    SyncEngine m_engine;
};

}  // namespace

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
