#pragma once

#include "core/db/typed_table.h"

#include <QString>

#include <optional>

class AppSetting;
struct AppSettingsCompanion;

// The description of "app_settings": one text value per text key. Every write is an upsert
// on "key" (upsertRow), so a key has at most one row.
struct AppSettingsTable : TableDescription<AppSettingsTable, AppSetting, AppSettingsCompanion>
{
    static const TableSchema &schema();
    static const IntegrityRules &integrityRules();
};

// A partial row of "app_settings"; rowid is SQLite's implicit row id, never set by us.
struct AppSettingsCompanion
{
    using Table = AppSettingsTable;
    static constexpr const char *typeName = "AppSettingsCompanion";

    ColumnValue<QString> key{};
    ColumnValue<QString> value{};
    ColumnValue<qint64> rowid{};

    // An insert: key, value present, every other column absent.
    static AppSettingsCompanion insert(QString key, QString value);

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const AppSettingsCompanion &) const = default;

    static auto fields(auto &c) { return std::tie(c.key, c.value, c.rowid); }
};

// One setting: an immutable key and its text value (mostly a JSON document).
class AppSetting : public RowValue<AppSetting>
{
public:
    using Table = AppSettingsTable;
    using Companion = AppSettingsCompanion;
    static constexpr const char *typeName = "AppSetting";

    const QString &key() const { return m_key; }
    const QString &value() const { return m_value; }

private:
    friend class RowValue<AppSetting>;
    friend struct TableDescription<AppSettingsTable, AppSetting, AppSettingsCompanion>;
    AppSetting() = default;

    static auto fields(auto &r) { return std::tie(r.m_key, r.m_value); }

    QString m_key;
    QString m_value;
};
