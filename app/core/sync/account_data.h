#pragma once

#include <QString>

#include <optional>

class SqlConnection;

// Whose the records and settings documents on this device are. The row "sync_stamps_account"
// names the account whose service the device's data was last kept in step with; a device
// whose data no account has had yet (a guest's, before the first sign-in) names none, and its
// data goes up to the first account that signs in. Another account's data never goes up to the
// account signing in: the engine sets it aside first (a backup archive the clerk can import),
// clears it here, and starts from the documents of the account signing in.
namespace AccountData {

inline constexpr const char *kOwnerRowKey = "sync_stamps_account";
// The service's id of that account, when known (0 or absent: not known).
inline constexpr const char *kOwnerIdRowKey = "sync_stamps_account_id";

// The account whose data is on the device: its bookkeeping namespace (its login name) and
// its id on the service (0 when not known).
struct Owner
{
    QString account;
    qint64 userId = 0;
};

// The account the data on the device belongs to when it is not `account`; nothing when it is
// the account's own or no account's yet. Inside the caller's job.
std::optional<Owner> foreignOwnerIn(SqlConnection &connection, const QString &account);
// Notes the service's id of `account` beside it, when the data on the device is that
// account's; inside the caller's job.
void noteOwnerIdIn(SqlConnection &connection, const QString &account, qint64 userId);

// Removes the synchronised data of the device, inside the caller's job: tasks with their logs,
// attachments (their files are added to filesToDelete), the records of the synchronised
// modules, the tombstones waiting, the settings documents of the synchronised list, and the
// account's bookkeeping (what it sent, how far it read the tombstone log, the versions of records
// it held and the restores it noted), so that the
// account's first pass starts as at a first sign-in. The data is no account's afterwards. The
// device's own rows (the duty roster,
// the cabinet's folders and tags, the local settings) stay. What the account's service holds
// comes in with the pass.
void clearForAccountIn(SqlConnection &connection, const QString &account, QStringList *filesToDelete);

}  // namespace AccountData
