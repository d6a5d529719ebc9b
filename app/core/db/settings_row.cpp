/*
 * Looks up one setting by its key and stores one by upsert, on the caller's connection and so
 * within whatever transaction is open there.
 */
#include "core/db/settings_row.h"

#include "core/db/app_settings_table.h"

std::optional<QString> readSettingValue(SqlConnection &c, const QString &key)
{
    if (const std::optional<AppSetting> row = selectRow<AppSettingsTable>(c, QStringLiteral("WHERE key = ?"), {key}))
        return row->value();
    return std::nullopt;
}

void writeSettingValue(SqlConnection &c, const QString &key, const QString &value)
{
    upsertRow(c, AppSettingsCompanion::insert(key, value));
}
