/*
 * Tells whose data the device holds and clears it when the account changes. The owner's name and
 * service id sit in two settings rows: one function reads them, one fills in the id, and the
 * clearing removes both together with the data they describe. After clearing, the owner check
 * finds no account.
 */
#include "core/sync/account_data.h"

#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/db/sql_connection.h"
#include "core/models/sync_keys.h"
#include "core/sync/known_removals.h"
#include "core/sync/sync_documents.h"
#include "core/sync/sync_meta_store.h"

#include <QStringList>

namespace AccountData {

std::optional<Owner> foreignOwnerIn(SqlConnection &c, const QString &account)
{
    const std::optional<QString> owner = readSettingValue(c, QString::fromLatin1(kOwnerRowKey));
    // A missing row and an empty one both mean that no account has had the data yet.
    if (!owner || owner->isEmpty() || *owner == account)
        return std::nullopt;
    // A missing or non-numeric id becomes 0, the value for not known.
    const qint64 userId = readSettingValue(c, QString::fromLatin1(kOwnerIdRowKey)).value_or(QString()).toLongLong();
    return Owner{*owner, userId};
}

void noteOwnerIdIn(SqlConnection &c, const QString &account, qint64 userId)
{
    const QString key = QString::fromLatin1(kOwnerIdRowKey);
    // The id is written only beside a matching owner name, so it cannot end up next to another
    // account's; an id already stored is not written again.
    if (userId <= 0 || readSettingValue(c, QString::fromLatin1(kOwnerRowKey)) != account
        || readSettingValue(c, key) == QString::number(userId))
        return;
    writeSettingValue(c, key, QString::number(userId));
}

void clearForAccountIn(SqlConnection &c, const QString &account, QStringList *filesToDelete)
{
    // The service's copy of all this is the account's; nothing here is a change to send.
    const SqlConnection::RemoteWriteScope remote(c);
    // One transaction covers the rows and the bookkeeping, so that records do not go while the
    // notes about them stay.
    c.transaction([&] {
        // The paths are collected before their rows go, since nothing else here names the files;
        // deleting them is left to the caller.
        for (const SqlRow &row : c.select(QStringLiteral("SELECT path FROM attachments WHERE path <> ''")))
            filesToDelete->append(row.text(QStringLiteral("path")));
        c.remove(TaskLogsTable::schema());
        c.remove(AttachmentsTable::schema());
        c.remove(TasksTable::schema());
        for (const WorkModule module : EnumValues<WorkModule>::all) {
            // A module without a document key is not synchronised, so its records stay.
            if (moduleDocumentKey(module))
                c.remove(ModuleItemsTable::schema(), QStringLiteral("module = ?"), {nameOf(module)});
        }
        c.remove(DeletedRecordsTable::schema());
        QStringList keys{SyncMetaStore::metaRowKeyOf(account), SyncMetaStore::watermarkRowKeyOf(account),
                         QString::fromLatin1(kOwnerRowKey), QString::fromLatin1(kOwnerIdRowKey)};
        for (const SyncDocument &document : syncDocuments()) {
            // Only documents kept as a settings row have a key to remove here.
            if (document.store == SyncDocumentStore::settingsRow)
                keys << syncSettingsRowKey(document.key);
        }
        for (const QString &key : std::as_const(keys))
            c.remove(AppSettingsTable::schema(), QStringLiteral("key = ?"), {key});
        KnownRemovals::clearIn(c);
        // The versions and restores noted of the records that went.
        RestoredRecords::clearIn(c);
        SharedRecords::forgetSeenIn(c);
    });
}

}  // namespace AccountData
