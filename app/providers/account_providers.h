#pragma once

#include "app_export.h"
#include "core/auth/auth_controller.h"
#include "core/db/attachments_table.h"
#include "core/network/service_config.h"
#include "core/rules/user_profile.h"
#include "core/sync/seed_rows.h"
#include "providers/provider_value.h"

#include <QFuture>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class AgentKeyService;
class AuthEventBus;
class AuthService;
class ProviderFoundation;
class RemotePictureFetcher;
class ServiceClient;
class TokenStore;

// The account: the stored sign-in, the sign-in state and the service client that carries it,
// the account's agent keys, the user's stored profile, the pictures only the service holds,
// and the demo rows a guest sees. Over the foundation's database, preferences, credential
// store and clock.
class LEDRA_APP_EXPORT AccountProviders
{
public:
    // service: the origin and time limits; none reads them from the environment on first use.
    AccountProviders(ProviderFoundation &foundation, std::optional<ServiceConfig> service);
    ~AccountProviders();
    AccountProviders(const AccountProviders &) = delete;
    AccountProviders &operator=(const AccountProviders &) = delete;

    // Reads the stored credentials; finishes when the sign-in state can be built. Boot
    // awaits it before the first screen.
    QFuture<void> loadCredentials();
    AuthController *authStateProvider();
    ServiceClient &serviceClient();
    // The signed-in account's agent keys on the service, over serviceClient().
    AgentKeyService &agentKeyServiceProvider();
    // The user's profile as the devices of the account share it, stored in the database.
    StreamProvider<std::optional<UserProfileKv>> &userProfileKvProvider();
    // Pictures that exist only on the service, fetched with the sign-in header into a bounded
    // cache under AppPaths::cacheDir(); views show them through "image://remote/<id>".
    RemotePictureFetcher &remotePictureProvider();
    // The address a view shows an attachment's picture from: its local file, or for a picture
    // only on the service "image://remote/<id>" while someone is signed in; empty otherwise
    // and for an attachment that is no picture. Never carries the token.
    QString attachmentPictureUrl(const Attachment &attachment);
    // An undecodable marker counts as none; never an error of its own.
    StreamProvider<std::optional<SeedRowIds>> &demoSeedIdsProvider();
    // For a guest with a marker: its ids; otherwise empty.
    ComputedProvider<QSet<qint64>> &guestDemoTaskIdsProvider();
    ComputedProvider<QSet<qint64>> &guestDemoModuleIdsProvider();

private:
    ComputedProvider<QSet<qint64>> &guestDemoIds(std::unique_ptr<ComputedProvider<QSet<qint64>>> &slot,
                                                 QSet<qint64> SeedRowIds::*ids);
    // The service origin and time limits, read from the environment once unless given.
    const ServiceConfig &serviceConfig();
    TokenStore &tokenStore();
    AuthEventBus &authEvents();
    // Removes the preferences of an account that was deleted (the appearance stays).
    void wipeAccountPreferences();

    ProviderFoundation &m_foundation;
    std::optional<ServiceConfig> m_service;
    std::unique_ptr<AuthEventBus> m_authEvents;
    std::unique_ptr<TokenStore> m_tokens;
    std::unique_ptr<ServiceClient> m_serviceClient;
    std::unique_ptr<AuthService> m_authService;
    std::unique_ptr<AuthController> m_auth;
    std::unique_ptr<RemotePictureFetcher> m_remotePictures;
    std::unique_ptr<AgentKeyService> m_agentKeys;
    std::unique_ptr<StreamProvider<std::optional<UserProfileKv>>> m_userProfileKv;
    std::unique_ptr<StreamProvider<std::optional<SeedRowIds>>> m_demoSeedIds;
    std::unique_ptr<ComputedProvider<QSet<qint64>>> m_guestDemoTaskIds;
    std::unique_ptr<ComputedProvider<QSet<qint64>>> m_guestDemoModuleIds;
};
