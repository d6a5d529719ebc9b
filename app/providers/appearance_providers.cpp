#include "providers/appearance_providers.h"

#include "providers/provider_foundation.h"

AppearanceProviders::AppearanceProviders(ProviderFoundation &foundation) : m_foundation(foundation) {}

AppearanceProviders::~AppearanceProviders() = default;

ThemeController *AppearanceProviders::themeControllerProvider()
{
    if (!m_theme)
        m_theme = std::make_unique<ThemeController>(m_foundation.prefsProvider());
    return m_theme.get();
}

AccentController *AppearanceProviders::accentControllerProvider()
{
    if (!m_accent)
        m_accent = std::make_unique<AccentController>(m_foundation.prefsProvider());
    return m_accent.get();
}
