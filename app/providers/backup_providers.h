#pragma once

#include "app_export.h"

#include <QString>

#include <memory>

class AccountProviders;
class BackupService;
class CalendarProviders;
class ProviderFoundation;

// The backups: the export of all local data to one archive and its import. Over the
// foundation's database and preferences, the account's sign-in state and the calendar's duty
// roster (a backup records both).
class LEDRA_APP_EXPORT BackupProviders
{
public:
    // appVersion: the running version with its build number as backups record it.
    BackupProviders(ProviderFoundation &foundation, AccountProviders &account, CalendarProviders &calendar,
                    QString appVersion);
    ~BackupProviders();
    BackupProviders(const BackupProviders &) = delete;
    BackupProviders &operator=(const BackupProviders &) = delete;

    // Over the database and the preferences; records the signed-in account and the version.
    BackupService &backupServiceProvider();

private:
    ProviderFoundation &m_foundation;
    AccountProviders &m_account;
    CalendarProviders &m_calendar;
    QString m_appVersion;
    std::unique_ptr<BackupService> m_backup;
};
