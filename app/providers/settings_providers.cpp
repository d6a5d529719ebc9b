#include "providers/settings_providers.h"

#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/network/llm_config_notifier.h"
#include "providers/account_providers.h"
#include "providers/calendar_providers.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

SettingsProviders::SettingsProviders(ProviderFoundation &foundation, AccountProviders &account,
                                     CalendarProviders &calendar, LlmChat llmChat, QString appVersion)
    : m_foundation(foundation), m_account(account), m_calendar(calendar), m_llmChat(std::move(llmChat)),
      m_appVersion(std::move(appVersion))
{
}

SettingsProviders::~SettingsProviders() = default;

ThemeController *SettingsProviders::themeControllerProvider()
{
    if (!m_theme)
        m_theme = std::make_unique<ThemeController>(m_foundation.prefsProvider());
    return m_theme.get();
}

AccentController *SettingsProviders::accentControllerProvider()
{
    if (!m_accent)
        m_accent = std::make_unique<AccentController>(m_foundation.prefsProvider());
    return m_accent.get();
}

StreamProvider<std::optional<UserProfileKv>> &SettingsProviders::userProfileKvProvider()
{
    return streamSlot<std::optional<UserProfileKv>>(
        m_userProfileKv, [this] { return m_foundation.dbProvider().taskDao().watchUserProfileKv(); });
}

LlmConfigNotifier *SettingsProviders::llmConfigProvider()
{
    if (!m_llmConfig) {
        m_llmConfig = std::make_unique<LlmConfigNotifier>(m_foundation.prefsProvider(), m_foundation.credentialStore());
        m_llmConfig->load();
    }
    return m_llmConfig.get();
}

const LlmChat &SettingsProviders::llmChatProvider()
{
    if (!m_llmChat)
        m_llmChat = llmChatFunction();
    return m_llmChat;
}

BackupService &SettingsProviders::backupServiceProvider()
{
    if (!m_backup) {
        AuthController *auth = m_account.authStateProvider();
        auto account = [auth] {
            const AuthState &state = auth->state();
            return BackupAccountInfo{state.name, state.userId, state.guest};
        };
        m_backup =
            std::make_unique<BackupService>(m_foundation.dbProvider(), m_foundation.prefsProvider(), std::move(account),
                                            resolveBackupAttachmentsDir, [version = m_appVersion] { return version; });
        m_backup->setDutyRosterStore(&m_calendar.dutyRosterProvider());
    }
    return *m_backup;
}
