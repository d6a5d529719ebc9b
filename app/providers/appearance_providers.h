#pragma once

#include "app_export.h"
#include "providers/theme_controllers.h"

#include <memory>

class ProviderFoundation;

// The look of the program: the theme mode and the accent preset, over the foundation's
// preferences. Both belong to the device and stay when an account is deleted.
class LEDRA_APP_EXPORT AppearanceProviders
{
public:
    explicit AppearanceProviders(ProviderFoundation &foundation);
    ~AppearanceProviders();
    AppearanceProviders(const AppearanceProviders &) = delete;
    AppearanceProviders &operator=(const AppearanceProviders &) = delete;

    ThemeController *themeControllerProvider();
    AccentController *accentControllerProvider();

private:
    ProviderFoundation &m_foundation;
    std::unique_ptr<ThemeController> m_theme;
    std::unique_ptr<AccentController> m_accent;
};
