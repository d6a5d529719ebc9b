#include "providers/account_providers.h"

#include "core/auth/auth_service.h"
#include "core/db/app_database.h"
#include "core/db/settings_row.h"
#include "core/db/task_dao.h"
#include "core/network/agent_key_service.h"
#include "core/network/auth_event_bus.h"
#include "core/network/service_client.h"
#include "core/network/token_store.h"
#include "core/platform/app_paths.h"
#include "core/platform/preference_store.h"
#include "core/sync/attachment_remote_image.h"
#include "core/sync/remote_picture_fetcher.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"
#include "providers/theme_controllers.h"

AccountProviders::AccountProviders(ProviderFoundation &foundation, std::optional<ServiceConfig> service)
    : m_foundation(foundation), m_service(std::move(service))
{
}

AccountProviders::~AccountProviders() = default;

QFuture<void> AccountProviders::loadCredentials()
{
    return tokenStore().load();
}

AuthEventBus &AccountProviders::authEvents()
{
    if (!m_authEvents)
        m_authEvents = std::make_unique<AuthEventBus>();
    return *m_authEvents;
}

const ServiceConfig &AccountProviders::serviceConfig()
{
    if (!m_service)
        m_service = ServiceConfig::fromEnvironment();
    return *m_service;
}

TokenStore &AccountProviders::tokenStore()
{
    if (!m_tokens) {
        m_tokens = std::make_unique<TokenStore>(m_foundation.credentialStore(), m_foundation.prefsProvider(),
                                                serviceConfig().apiOrigin);
    }
    return *m_tokens;
}

ServiceClient &AccountProviders::serviceClient()
{
    if (!m_serviceClient) {
        m_serviceClient = std::make_unique<ServiceClient>(serviceConfig(), tokenStore(), authEvents());
    }
    return *m_serviceClient;
}

AuthController *AccountProviders::authStateProvider()
{
    if (!m_auth) {
        m_authService = std::make_unique<AuthService>(serviceClient());
        AppDatabase &db = m_foundation.dbProvider();
        m_auth = std::make_unique<AuthController>(
            *m_authService, tokenStore(), m_foundation.prefsProvider(), authEvents(),
            [this, &db] { return db.deleteAllLocalData().then(&m_foundation, [this] { wipeAccountPreferences(); }); },
            m_foundation.clock());
    }
    return m_auth.get();
}

void AccountProviders::wipeAccountPreferences()
{
    // After an account deletion nothing of the account stays on the device: its profile,
    // templates, roster and every other choice go; only the device's appearance and the
    // update prompt's bookkeeping remain.
    static const QStringList kept{ThemeController::prefKey, AccentController::prefKey,
                                  QStringLiteral("update.auto_prompted_version.v1")};
    PreferenceStore &prefs = m_foundation.prefsProvider();
    for (const QString &key : prefs.keys()) {
        if (!kept.contains(key))
            prefs.remove(key);
    }
}

AgentKeyService &AccountProviders::agentKeyServiceProvider()
{
    if (!m_agentKeys)
        m_agentKeys = std::make_unique<AgentKeyService>(serviceClient());
    return *m_agentKeys;
}

StreamProvider<std::optional<UserProfileKv>> &AccountProviders::userProfileKvProvider()
{
    return streamSlot<std::optional<UserProfileKv>>(
        m_userProfileKv, [this] { return m_foundation.dbProvider().taskDao().watchUserProfileKv(); });
}

RemotePictureFetcher &AccountProviders::remotePictureProvider()
{
    if (!m_remotePictures) {
        m_remotePictures = std::make_unique<RemotePictureFetcher>(
            serviceClient(), tokenStore(), RemotePictureCache(AppPaths::cacheDir() + QStringLiteral("/pictures")));
    }
    return *m_remotePictures;
}

QString AccountProviders::attachmentPictureUrl(const Attachment &attachment)
{
    if (!attachment.isImage())
        return QString();
    const std::optional<QUrl> url = attachmentDisplayImage(attachment, tokenStore().token().value_or(QString()));
    return url ? url->toString() : QString();
}

StreamProvider<std::optional<SeedRowIds>> &AccountProviders::demoSeedIdsProvider()
{
    if (!m_demoSeedIds) {
        m_demoSeedIds = std::make_unique<StreamProvider<std::optional<SeedRowIds>>>(
            m_foundation.dbProvider().watch(QSet<QString>{QStringLiteral("app_settings")}, [](SqlConnection &c) {
                const std::optional<QString> text = readSettingValue(c, QString::fromLatin1(kSeedRowsKey));
                if (!text)
                    return std::optional<SeedRowIds>();
                try {
                    return std::optional<SeedRowIds>(SeedRowIds::fromJson(*text));
                } catch (const SeedMarkerFormatError &) {
                    return std::optional<SeedRowIds>();  // a damaged marker marks nothing
                }
            }));
    }
    return *m_demoSeedIds;
}

ComputedProvider<QSet<qint64>> &AccountProviders::guestDemoIds(std::unique_ptr<ComputedProvider<QSet<qint64>>> &slot,
                                                               QSet<qint64> SeedRowIds::*ids)
{
    if (slot)
        return *slot;
    StreamProvider<std::optional<SeedRowIds>> &marker = demoSeedIdsProvider();
    AuthController *auth = authStateProvider();
    slot = std::make_unique<ComputedProvider<QSet<qint64>>>(
        [&marker, auth, ids] {
            const std::optional<SeedRowIds> *latest = marker.latest();
            return auth->guest() && latest && *latest ? (**latest).*ids : QSet<qint64>();
        },
        std::vector<ProviderNotifier *>{&marker});
    QObject::connect(auth, &AuthController::stateChanged, slot.get(), &ComputedProvider<QSet<qint64>>::invalidate);
    return *slot;
}

ComputedProvider<QSet<qint64>> &AccountProviders::guestDemoTaskIdsProvider()
{
    return guestDemoIds(m_guestDemoTaskIds, &SeedRowIds::tasks);
}

ComputedProvider<QSet<qint64>> &AccountProviders::guestDemoModuleIdsProvider()
{
    return guestDemoIds(m_guestDemoModuleIds, &SeedRowIds::modules);
}
