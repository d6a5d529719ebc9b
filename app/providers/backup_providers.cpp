#include "providers/backup_providers.h"

#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "core/db/app_database.h"
#include "providers/account_providers.h"
#include "providers/calendar_providers.h"
#include "providers/provider_foundation.h"

BackupProviders::BackupProviders(ProviderFoundation &foundation, AccountProviders &account, CalendarProviders &calendar,
                                 QString appVersion)
    : m_foundation(foundation), m_account(account), m_calendar(calendar), m_appVersion(std::move(appVersion))
{
}

BackupProviders::~BackupProviders() = default;

BackupService &BackupProviders::backupServiceProvider()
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
