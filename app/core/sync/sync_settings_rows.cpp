/*
 * Reads, writes and watches single settings rows by key. Reading and watching share valueOf, and
 * the queued write ends in upsertSettingRow, which code already holding a connection can call
 * directly.
 */
#include "core/sync/sync_settings_rows.h"

#include "core/db/app_database.h"
#include "core/db/app_settings_table.h"

namespace {

std::optional<QString> valueOf(SqlConnection &connection, const QString &key)
{
    if (const auto row = selectRow<AppSettingsTable>(connection, QStringLiteral("WHERE key = ?"), {key}))
        return row->value();
    return std::nullopt;
}

}  // namespace

void upsertSettingRow(SqlConnection &connection, const QString &key, const QString &value)
{
    upsertRow(connection, AppSettingsCompanion::insert(key, value));
}

QFuture<std::optional<QString>> readSettingRow(AppDatabase &db, const QString &key)
{
    // The key is captured by copy, because the job may run after the caller's string is gone.
    return db.run([key](SqlConnection &c) { return valueOf(c, key); });
}

QFuture<void> writeSettingRow(AppDatabase &db, const QString &key, const QString &value)
{
    return db.run([key, value](SqlConnection &c) { upsertSettingRow(c, key, value); });
}

Stream<std::optional<QString>> watchSettingRow(AppDatabase &db, const QString &key)
{
    return db.watch({AppSettingsTable::schema().name}, [key](SqlConnection &c) { return valueOf(c, key); });
}
