#include "providers/theme_controllers.h"

#include "core/platform/preference_store.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

class ThemeControllersTest : public ::testing::Test
{
protected:
    TempHome home;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
};

}  // namespace

TEST_F(ThemeControllersTest, AFreshInstallationFollowsTheSystemWithTheBlueAccent)
{
    EXPECT_EQ(ThemeController(prefs).value(), AppThemeMode::system);
    EXPECT_EQ(AccentController(prefs).value(), AppAccent::blue);
}

TEST_F(ThemeControllersTest, StoredTextsThatAreNoValueNameFallBackToTheDefaults)
{
    for (const QString &text : {QStringLiteral("Dark"), QStringLiteral("auto")}) {
        prefs.setString(ThemeController::prefKey, text);
        EXPECT_EQ(ThemeController(prefs).value(), AppThemeMode::system) << text.toStdString();
    }
    prefs.setString(AccentController::prefKey, QStringLiteral("red"));
    EXPECT_EQ(AccentController(prefs).value(), AppAccent::blue);
    prefs.setString(AccentController::prefKey, QStringLiteral("seal"));
    EXPECT_EQ(AccentController(prefs).value(), AppAccent::seal);
}

TEST_F(ThemeControllersTest, ThreeTogglesFromSystemPassLightAndDarkAndStoreEachStep)
{
    ThemeController theme(prefs);
    QStringList stored;
    for (int i = 0; i < 3; ++i) {
        theme.toggle();
        stored << PreferenceStore(prefs.filePath()).getString(ThemeController::prefKey).value_or(QString());
    }
    EXPECT_EQ(stored, (QStringList{QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("system")}));
    EXPECT_EQ(theme.value(), AppThemeMode::system);
}

TEST_F(ThemeControllersTest, TheDarkThemeShowsInDarkModeAndInSystemModeWhenTheSystemIsDark)
{
    ThemeController theme(prefs);
    EXPECT_TRUE(theme.isDark(true));
    EXPECT_FALSE(theme.isDark(false));
    theme.setMode(AppThemeMode::light);
    EXPECT_FALSE(theme.isDark(true));
    theme.setMode(AppThemeMode::dark);
    EXPECT_TRUE(theme.isDark(false));
}

TEST_F(ThemeControllersTest, ChoosingTheCurrentAccentStoresItAgain)
{
    AccentController accent(prefs);
    accent.set(AppAccent::blue);
    EXPECT_EQ(PreferenceStore(prefs.filePath()).getString(AccentController::prefKey), QStringLiteral("blue"));
}
