#include "pages/settings/settings_hub_state.h"

#include "core/auth/auth_controller.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

SettingsHubState::SettingsHubState(QObject *parent) : QObject(parent) {}

void SettingsHubState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void SettingsHubState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    m_auth = providers.account().authStateProvider();
    connect(m_auth, &AuthController::stateChanged, this, &SettingsHubState::changed);
    emit changed();
}

bool SettingsHubState::accountGroupShown() const
{
    return m_auth && !m_auth->guest();
}

void SettingsHubState::logoutConfirmed()
{
    if (!m_auth)
        return;
    if (!m_providers)
        return;
    onFutureResult(m_providers->sync().signOut(), this, [this] {
        if (m_providers)
            m_providers->shell().navigator()->replaceAll(QStringLiteral("/login"));
    });
}
