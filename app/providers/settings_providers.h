#pragma once

#include "app_export.h"
#include "core/network/llm_chat.h"
#include "core/rules/user_profile.h"
#include "providers/provider_value.h"
#include "providers/theme_controllers.h"

#include <QString>

#include <memory>
#include <optional>

class AccountProviders;
class BackupService;
class CalendarProviders;
class LlmConfigNotifier;
class ProviderFoundation;

// The settings: the appearance, the stored user profile, the chat-completion settings and
// call, and the backups. Over the foundation's database, preferences and credential store,
// the account's sign-in state and the calendar's duty roster (a backup records both).
class LEDRA_APP_EXPORT SettingsProviders
{
public:
    // llmChat: the chat-completion call; unset takes llmChatFunction(). appVersion: the running
    // version with its build number as backups record it.
    SettingsProviders(ProviderFoundation &foundation, AccountProviders &account, CalendarProviders &calendar,
                      LlmChat llmChat, QString appVersion);
    ~SettingsProviders();
    SettingsProviders(const SettingsProviders &) = delete;
    SettingsProviders &operator=(const SettingsProviders &) = delete;

    ThemeController *themeControllerProvider();
    AccentController *accentControllerProvider();
    StreamProvider<std::optional<UserProfileKv>> &userProfileKvProvider();
    // The chat-completion settings over the preferences and the credential store; the key
    // is being read from the store from the first use on.
    LlmConfigNotifier *llmConfigProvider();
    const LlmChat &llmChatProvider();
    // Over the database and the preferences; records the signed-in account and the version.
    BackupService &backupServiceProvider();

private:
    ProviderFoundation &m_foundation;
    AccountProviders &m_account;
    CalendarProviders &m_calendar;
    LlmChat m_llmChat;
    QString m_appVersion;
    std::unique_ptr<ThemeController> m_theme;
    std::unique_ptr<AccentController> m_accent;
    std::unique_ptr<StreamProvider<std::optional<UserProfileKv>>> m_userProfileKv;
    std::unique_ptr<LlmConfigNotifier> m_llmConfig;
    std::unique_ptr<BackupService> m_backup;
};
