#pragma once

#include "core/network/auth_event_bus.h"
#include "core/network/service_client.h"
#include "core/network/token_store.h"
#include "core/platform/preference_store.h"
#include "support/wait_for.h"
#include "support/in_memory_credential_store.h"
#include "support/qt_printers.h"
#include "support/stand_in_service.h"
#include "support/temp_home.h"

#include <memory>
#include <stdexcept>

// A running stand-in service and the client side wired to it, for tests: preferences under
// a temporary LEDRA_HOME, an in-memory credential store, the token store (loaded), the event
// bus and the service client. restart() builds the client side again from what was stored,
// as the next start of the program does; the stand-in and the credential store live on.
class ServiceHarness
{
public:
    explicit ServiceHarness(ServiceConfig::Millis timeouts = ServiceConfig::Millis(3'000)) : m_timeouts(timeouts)
    {
        if (!m_service.start())
            throw std::runtime_error("the stand-in service could not listen");
        restart();
    }

    // The client configuration: the stand-in's origin and short time limits.
    ServiceConfig config() const
    {
        ServiceConfig config;
        config.apiOrigin = m_service.origin();
        config.connectTimeout = config.sendTimeout = config.receiveTimeout = m_timeouts;
        return config;
    }

    void restart() { restart(config()); }
    void restart(const ServiceConfig &config)
    {
        m_client.reset();
        m_tokens.reset();
        m_prefs.reset();
        m_events.dispose();
        m_prefs = std::make_unique<PreferenceStore>(PreferenceStore::openDefault());
        m_tokens = std::make_unique<TokenStore>(m_credentials, *m_prefs, config.apiOrigin);
        waitFor(m_tokens->load());
        m_client = std::make_unique<ServiceClient>(config, *m_tokens, m_events);
    }

    StandInService &service() { return m_service; }
    InMemoryCredentialStore &credentials() { return m_credentials; }
    PreferenceStore &prefs() { return *m_prefs; }
    TokenStore &tokens() { return *m_tokens; }
    AuthEventBus &events() { return m_events; }
    ServiceClient &client() { return *m_client; }

private:
    TempHome m_home;
    ServiceConfig::Millis m_timeouts;
    StandInService m_service;
    InMemoryCredentialStore m_credentials;
    AuthEventBus m_events;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<TokenStore> m_tokens;
    std::unique_ptr<ServiceClient> m_client;
};
