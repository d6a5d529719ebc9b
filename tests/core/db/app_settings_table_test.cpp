/*
 * Checks how the settings table behaves through its row helpers: a second upsert on a key replaces
 * the value, an empty value stays distinct from a missing row, and a null value is turned down.
 */
#include "core/db/app_settings_table.h"
#include "tables_fixture.h"

namespace {

class AppSettingsTableTest : public TablesTest
{
protected:
    // Keeps two cases apart: no row gives std::nullopt, while a row with an empty value gives an
    // optional that holds an empty string.
    std::optional<QString> valueOf(const QString &key)
    {
        const auto row = selectRow<AppSettingsTable>(db, QStringLiteral("WHERE key = ?"), {key});
        return row ? std::optional(row->value()) : std::nullopt;
    }
};

}  // namespace

TEST_F(AppSettingsTableTest, UpsertingAKeyTwiceLeavesOneRowWithTheSecondValue)
{
    upsertRow(db, AppSettingsCompanion::insert(QStringLiteral("sync_kv_departments"), QStringLiteral("{\"v\":1}")));
    upsertRow(db, AppSettingsCompanion::insert(QStringLiteral("sync_kv_departments"), QStringLiteral("{\"v\":2}")));
    EXPECT_EQ(rowCount(QStringLiteral("app_settings")), 1);
    EXPECT_EQ(valueOf(QStringLiteral("sync_kv_departments")), QStringLiteral("{\"v\":2}"));
}

TEST_F(AppSettingsTableTest, AnEmptyValueIsStoredAndDiffersFromAMissingKey)
{
    upsertRow(db, AppSettingsCompanion::insert(QStringLiteral("category_rules"), QString()));
    EXPECT_EQ(valueOf(QStringLiteral("category_rules")), QString());
    EXPECT_EQ(valueOf(QStringLiteral("missing")), std::nullopt);
}

TEST_F(AppSettingsTableTest, AnUpsertWithANullValueIsRefusedBeforeWriting)
{
    EXPECT_THROW(upsertRow(db, AppSettingsCompanion{.key = QStringLiteral("k"), .value = ColumnValue<QString>::null()}),
                 DataError);
    EXPECT_EQ(rowCount(QStringLiteral("app_settings")), 0);
}

TEST(AppSettingsCompanion, TheTextFormEndsWithTheRowId)
{
    // insert() was given a key and a value, so the rowid column stays absent and is printed that
    // way.
    EXPECT_EQ(AppSettingsCompanion::insert(QStringLiteral("k"), QStringLiteral("v")).toString(),
              QStringLiteral(
                  "AppSettingsCompanion(key: ColumnValue(k), value: ColumnValue(v), rowid: ColumnValue.absent())"));
}
