// The settings states without a window: the hub's groups and sign-out, the group pages'
// rows and the about dialog's actions.
#include "pages/settings/settings_fixture.h"
#include "support/utf8_text.h"

#include "core/sync/sync_status.h"
#include "pages/settings/about_dialog_state.h"
#include "pages/settings/settings_group_state.h"
#include "pages/settings/settings_hub_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

TEST(MaskPhone, KeepsTheFirstThreeAndTheTailAndNeverFailsOnShortNumbers)
{
    const struct
    {
        const char *phone;
        const char *masked;
    } cases[] = {{"13800138000", "138****8000"}, {"1380013", "138****"}, {"12345", "123****"}, {"", "****"}};
    for (const auto &c : cases)
        EXPECT_EQ(SettingsGroupState::maskPhone(QString::fromLatin1(c.phone)), QString::fromLatin1(c.masked))
            << c.phone;
}

TEST(SettingsHub, AGroupPageOpensAsADialogOnlyAboveFourHundredTwenty)
{
    EXPECT_FALSE(SettingsHubState::opensAsDialog(400));
    EXPECT_FALSE(SettingsHubState::opensAsDialog(420));
    EXPECT_TRUE(SettingsHubState::opensAsDialog(421));
    EXPECT_TRUE(SettingsHubState::opensAsDialog(1280));
}

using SettingsStatesTest = SettingsContainerTest;

TEST_F(SettingsStatesTest, TheAccountGroupFollowsTheSignInStateAndSignOutOpensTheSignInPage)
{
    SettingsHubState hub;
    waitFor(auth()->enterAsGuest());
    hub.attach(*container);
    EXPECT_FALSE(hub.accountGroupShown());
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(hub.accountGroupShown());

    QSignalSpy replaced(container->shell().navigator(), &AppNavigator::replaceAllRequested);
    hub.logoutConfirmed();
    ASSERT_TRUE(spinUntil([&] { return replaced.count() == 1; }));
    EXPECT_EQ(replaced.at(0).at(0).toUrl().fileName(), QStringLiteral("LoginPage.qml"));
    EXPECT_FALSE(auth()->loggedIn());
}

TEST_F(SettingsStatesTest, ThePhoneRowSaysUnboundUntilANumberIsBoundThenShowsItMasked)
{
    ASSERT_TRUE(signIn());
    SettingsGroupState groups;
    groups.attach(*container);
    EXPECT_EQ(groups.phoneRowTitle(), u8("绑定手机号"));
    EXPECT_EQ(groups.phoneRowValue(), u8("未绑定 · 可用于登录"));
    QSignalSpy changed(&groups, &SettingsGroupState::changed);
    EXPECT_EQ(waitFor(auth()->setPhone(QStringLiteral(" 13800138000 "))), std::nullopt);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(groups.phoneRowTitle(), u8("更换手机号"));
    EXPECT_EQ(groups.phoneRowValue(), QStringLiteral("138****8000"));
}

TEST_F(SettingsStatesTest, TheSyncRowSaysGuestModeForAGuestAndTakesTheWarningColourWhenOffline)
{
    SettingsGroupState groups;
    groups.attach(*container);
    waitFor(auth()->enterAsGuest());
    SyncStatus offline;
    offline.phase = SyncPhase::offline;
    offline.pendingCount = 3;
    container->sync().syncStatusProvider()->setState(offline);
    EXPECT_EQ(groups.syncValue(), u8("游客本地模式"));
    EXPECT_EQ(groups.syncTone(), QStringLiteral("warning"));

    ASSERT_TRUE(signIn());
    EXPECT_EQ(groups.syncValue(), u8("离线待同步 3 条"));
    SyncStatus idle;
    container->sync().syncStatusProvider()->setState(idle);
    EXPECT_EQ(groups.syncTone(), QStringLiteral("neutral"));
    EXPECT_EQ(groups.syncValue(), u8("本地模式"));
    SyncStatus pulling;
    pulling.phase = SyncPhase::pulling;
    container->sync().syncStatusProvider()->setState(pulling);
    EXPECT_EQ(groups.syncTone(), QStringLiteral("success"));
}

TEST_F(SettingsStatesTest, TheThemeRowCyclesThroughTheThreeModesAndStoresEach)
{
    SettingsGroupState groups;
    groups.attach(*container);
    const QString start = groups.themeValue();
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        groups.toggleTheme();
        seen << groups.themeValue();
        EXPECT_EQ(prefs.getString(QStringLiteral("theme_mode")),
                  container->appearance().themeControllerProvider()->modeName());
    }
    EXPECT_EQ(seen.last(), start);
    seen.sort();
    EXPECT_EQ(seen, (QStringList{u8("浅色"), u8("深色"), u8("跟随系统")}));
}

TEST_F(SettingsStatesTest, TheDutySwitchStoresItsValueAndSaysSo)
{
    SettingsGroupState groups;
    groups.attach(*container);
    QSignalSpy toasts(&groups, &SettingsGroupState::toast);
    EXPECT_FALSE(groups.dutyEnabled());
    EXPECT_EQ(groups.dutyValue(), u8("关"));
    groups.setDutyEnabled(true);
    EXPECT_EQ(prefs.getBool(SettingsGroupState::kDutyKey), true);
    EXPECT_EQ(groups.dutyValue(), u8("开 · 日历可录值班"));
    groups.setDutyEnabled(false);
    EXPECT_EQ(prefs.getBool(SettingsGroupState::kDutyKey), false);
    EXPECT_EQ(toastTexts(toasts), (QStringList{u8("已开启：日历快录可录值班"), u8("已关闭值班带班")}));
    // The stored value is what a fresh preference store reads back.
    groups.setDutyEnabled(true);
    PreferenceStore reread(prefs.filePath());
    EXPECT_EQ(reread.getBool(SettingsGroupState::kDutyKey), true);
}

TEST_F(SettingsStatesTest, ChoosingAnAccentAppliesAndStoresItAndAnUnknownNameChangesNothing)
{
    SettingsGroupState groups;
    groups.attach(*container);
    EXPECT_EQ(groups.accentLabel(), u8("品牌蓝"));
    groups.chooseAccent(QStringLiteral("seal"));
    EXPECT_EQ(groups.accentName(), QStringLiteral("seal"));
    EXPECT_EQ(groups.accentLabel(), u8("印章红"));
    EXPECT_EQ(prefs.getString(QStringLiteral("accent_preset")), QStringLiteral("seal"));
    groups.chooseAccent(QStringLiteral("seal"));
    EXPECT_EQ(prefs.getString(QStringLiteral("accent_preset")), QStringLiteral("seal"));
    groups.chooseAccent(QStringLiteral("orange"));
    EXPECT_EQ(container->appearance().accentControllerProvider()->value(), AppAccent::seal);
}

TEST_F(SettingsStatesTest, TheAboutDialogOpensTheSiteAndAMailAndCopiesTheAddress)
{
    AboutDialogState about;
    about.attach(*container);
    QSignalSpy toasts(&about, &AboutDialogState::toast);
    EXPECT_EQ(about.versionLabel(), QStringLiteral("2.2.46 (106)"));
    about.openSite();
    about.openFeedbackMail();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), QUrl(AboutDialogState::kSiteAddress));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened.at(1).path(), AboutDialogState::kFeedbackEmail);
    EXPECT_EQ(opened.at(1).query(QUrl::FullyEncoded), QStringLiteral("subject=Ombrel%E5%8F%8D%E9%A6%88"));
    EXPECT_EQ(toasts.count(), 0);

    opens = false;
    about.openSite();
    about.openFeedbackMail();
    about.copyEmail();
    EXPECT_EQ(toastTexts(toasts), (QStringList{u8("未能打开浏览器，请手动访问 ") + AboutDialogState::kSiteAddress,
                                               u8("未能打开邮件应用，可复制邮箱后发送"), u8("邮箱已复制")}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AboutDialogState::kFeedbackEmail);
}
