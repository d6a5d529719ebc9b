// Drives the real settings screens over a container that talks to the stand-in service and a
// download site stub on loopback: the hub's groups and how a group opens, the rows of the
// group pages in order, sign-out, the account dialogs, the update dialog and the start-up
// prompt, the duty switch and the accent picker, the about dialog and the version history.
// Also renders them for the gallery.
#include "settings_scene.h"
#include "core/calendar/duty_roster_store.h"
#include "support/qt_test_main.h"
#include "support/utf8_text.h"

#include "pages/shell/boot/startup_update_prompt.h"

#include <QSignalSpy>

namespace {

// The named items that are shown, in the order of their tops on screen.
QStringList shownInOrder(const SettingsScene &scene, const QStringList &names)
{
    QList<QPair<qreal, QString>> found;
    for (const QString &name : names) {
        if (scene.item(name))
            found.append({scene.top(name), name});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList order;
    for (const auto &entry : found)
        order << entry.second;
    return order;
}

const QStringList kGroups{QStringLiteral("settings-group-account"), QStringLiteral("settings-group-data"),
                          QStringLiteral("settings-group-general"), QStringLiteral("settings-group-update"),
                          QStringLiteral("settings-group-help"),    QStringLiteral("settings-logout-btn")};

}  // namespace

class SettingsScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aGuestSeesFourGroupsAndAnAccountFiveWithTheAccountGroupFirst()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.enterAsGuest());
        QVERIFY(scene.load(QStringLiteral("SettingsPage.qml")));
        QCOMPARE(scene.text(QStringLiteral("topbar-title")), u8("设置"));
        QCOMPARE(shownInOrder(scene, kGroups),
                 (QStringList{QStringLiteral("settings-group-data"), QStringLiteral("settings-group-general"),
                              QStringLiteral("settings-group-update"), QStringLiteral("settings-group-help"),
                              QStringLiteral("settings-logout-btn")}));
        QVERIFY(scene.signIn());
        QTRY_COMPARE(shownInOrder(scene, kGroups), kGroups);
    }

    void aGroupOpensAsAPageUpToFourHundredTwentyAndAsADialogAboveIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("420") << 420 << false;
        QTest::newRow("421") << 421 << true;
    }

    void aGroupOpensAsAPageUpToFourHundredTwentyAndAsADialogAboveIt()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        SettingsScene scene(width, 820);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("SettingsPage.qml")));
        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        if (dialog) {
            QTRY_VERIFY(scene.item(QStringLiteral("settings-page-dialog-clip")));
            QVERIFY(scene.item(QStringLiteral("data-sync-row")));
            QCOMPARE(pushed.count(), 0);
            // A tap outside closes it.
            QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(4, 4));
            QTRY_VERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
        } else {
            QCOMPARE(pushed.count(), 1);
            QCOMPARE(pushed.at(0).at(0).toUrl().fileName(), QStringLiteral("DataManagementPage.qml"));
            QVERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
        }
        // The help entry is a dialog in both layouts.
        QVERIFY(scene.click(QStringLiteral("settings-group-help")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-about-dialog")));
        QCOMPARE(scene.text(QStringLiteral("about-version")), u8("版本 2.2.46 (106) · 内测版"));
        QCOMPARE(scene.text(QStringLiteral("about-footer")), u8("内测版 · 数据存储在本机"));
    }

    void theDesktopsHubHasNoSignOutAndItsDataPageShowsTheRecycleBin()
    {
        SettingsScene scene(1280, 800);
        QVERIFY(scene.signIn());
        QVERIFY(scene.loadDesktopHub());
        QVERIFY(!scene.item(QStringLiteral("settings-logout-btn")));
        QVERIFY(!scene.item(QStringLiteral("topbar-title")));
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-recycle-bin-entry")));
        // Opening the recycle bin pushes its page, which takes the dialog's place.
        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("settings-recycle-bin-entry")));
        QCOMPARE(pushed.count(), 1);
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
    }

    void signingOutAsksFirstAndThenShowsTheSignInPage()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("SettingsPage.qml")));
        QSignalSpy replaced(scene.container->shell().navigator(), &AppNavigator::replaceAllRequested);
        QVERIFY(scene.click(QStringLiteral("settings-logout-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("logout-confirm-dialog")));
        QVERIFY(scene.click(QStringLiteral("logout-confirm-cancel")));
        QTRY_VERIFY(!scene.item(QStringLiteral("logout-confirm-dialog")));
        QVERIFY(scene.auth()->loggedIn());
        QCOMPARE(replaced.count(), 0);

        QVERIFY(scene.click(QStringLiteral("settings-logout-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("logout-confirm-ok")));
        QVERIFY(scene.click(QStringLiteral("logout-confirm-ok")));
        QTRY_COMPARE(replaced.count(), 1);
        QCOMPARE(replaced.at(0).at(0).toUrl().fileName(), QStringLiteral("LoginPage.qml"));
        QVERIFY(!scene.auth()->loggedIn());
    }

    void theGroupPagesListTheirRowsInOrder()
    {
        SettingsScene scene(400, 1400);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("settings/account/AccountSecurityPage.qml")));
        QCOMPARE(shownInOrder(scene, {QStringLiteral("account-delete-link"), QStringLiteral("account-wechat-row"),
                                      QStringLiteral("account-logout-btn"), QStringLiteral("account-phone-row"),
                                      QStringLiteral("account-password-row"), QStringLiteral("account-profile-entry")}),
                 (QStringList{QStringLiteral("account-profile-entry"), QStringLiteral("account-password-row"),
                              QStringLiteral("account-phone-row"), QStringLiteral("account-wechat-row"),
                              QStringLiteral("account-logout-btn"), QStringLiteral("account-delete-link")}));
        QVERIFY(scene.click(QStringLiteral("account-wechat-row")));
        QTRY_COMPARE(scene.toastText(), u8("微信登录即将开放，敬请期待"));
        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("account-profile-entry")));
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl().fileName(), QStringLiteral("ProfileEditPage.qml"));
    }

    void theGeneralPageEndsWithTheCategoryRules()
    {
        SettingsScene scene(400, 1400);
        QVERIFY(scene.enterAsGuest());
        QVERIFY(scene.load(QStringLiteral("settings/general/GeneralPage.qml")));
        const QStringList rows{QStringLiteral("general-category-rules"), QStringLiteral("general-llm-section"),
                               QStringLiteral("settings-accent-row"),    QStringLiteral("settings-duty-roster-row"),
                               QStringLiteral("settings-duty-row"),      QStringLiteral("general-theme-row")};
        QStringList expected = rows;
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(shownInOrder(scene, rows), expected);
        QVERIFY(scene.item(QStringLiteral("cat-rules-row")));
        // The theme row cycles and comes back.
        const QString start = scene.item(QStringLiteral("general-theme-row"))->property("value").toString();
        for (int i = 0; i < 3; ++i)
            QVERIFY(scene.click(QStringLiteral("general-theme-row")));
        QCOMPARE(scene.item(QStringLiteral("general-theme-row"))->property("value").toString(), start);
    }

    void theDataPageShowsGuestModeAndTheRecycleBinOnlyWhenAsked()
    {
        SettingsScene scene(400, 900);
        QVERIFY(scene.enterAsGuest());
        QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml"),
                           {{QStringLiteral("showRecycleBin"), true}}));
        QCOMPARE(scene.item(QStringLiteral("data-sync-row"))->property("value").toString(), u8("游客本地模式"));
        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("settings-recycle-bin-entry")));
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), resolveRoute(QStringLiteral("/recycle-bin"))->page);

        SettingsScene plain(400, 900);
        QVERIFY(plain.load(QStringLiteral("settings/data/DataManagementPage.qml")));
        QVERIFY(!plain.item(QStringLiteral("settings-recycle-bin-entry")));
    }

    void thePasswordDialogRefusesAnEmptyCurrentPasswordWithoutARequest()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("settings/account/AccountSecurityPage.qml")));
        scene.service.clearRequests();
        QVERIFY(scene.click(QStringLiteral("account-password-row")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-password-dialog")));
        QCOMPARE(scene.text(QStringLiteral("settings-dialog-title")), u8("修改密码"));
        QVERIFY(scene.type(QStringLiteral("password-dialog-new"), QStringLiteral("secret-2")));
        QVERIFY(scene.click(QStringLiteral("password-dialog-submit")));
        QTRY_COMPARE(scene.text(QStringLiteral("password-dialog-error")), u8("请输入旧密码"));
        QVERIFY(scene.service.requests().isEmpty());
        // The new password is drawn hidden.
        QQuickItem *input =
            findShownItem(scene.item(QStringLiteral("password-dialog-new")), QStringLiteral("settingsFieldInput"));
        QVERIFY(input);
        QCOMPARE(input->property("displayText").toString(), u8("••••••••"));

        QVERIFY(scene.type(QStringLiteral("password-dialog-current"), SettingsScene::kPassword));
        QVERIFY(scene.click(QStringLiteral("password-dialog-submit")));
        QTRY_VERIFY_WITH_TIMEOUT(!scene.item(QStringLiteral("settings-password-dialog")), 10000);
        QCOMPARE(scene.toastText(), u8("密码已修改，下次登录请使用新密码"));
        QCOMPARE(scene.service.account(SettingsScene::kUser)->password, QStringLiteral("secret-2"));
    }

    void bindingAPhoneSwitchesTheRowAtOnce()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("settings/account/AccountSecurityPage.qml")));
        QCOMPARE(scene.item(QStringLiteral("account-phone-row"))->property("title").toString(), u8("绑定手机号"));
        QVERIFY(scene.click(QStringLiteral("account-phone-row")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-phone-dialog")));
        QVERIFY(scene.type(QStringLiteral("phone-dialog-field"), QStringLiteral("2380013800")));
        QVERIFY(scene.click(QStringLiteral("phone-dialog-submit")));
        QTRY_COMPARE(scene.text(QStringLiteral("phone-dialog-error")), u8("手机号格式不正确（1 开头 11 位数字）"));
        QQuickItem *field =
            findShownItem(scene.item(QStringLiteral("phone-dialog-field")), QStringLiteral("settingsFieldInput"));
        QVERIFY(field);
        field->setProperty("text", QString());
        QVERIFY(scene.type(QStringLiteral("phone-dialog-field"), QStringLiteral("138001380009")));
        QCOMPARE(field->property("text").toString(), QStringLiteral("13800138000"));
        QVERIFY(scene.click(QStringLiteral("phone-dialog-submit")));
        QTRY_VERIFY_WITH_TIMEOUT(!scene.item(QStringLiteral("settings-phone-dialog")), 10000);
        QCOMPARE(scene.toastText(), u8("手机号已绑定，之后可用手机号登录"));
        QCOMPARE(scene.item(QStringLiteral("account-phone-row"))->property("title").toString(), u8("更换手机号"));
        QCOMPARE(scene.item(QStringLiteral("account-phone-row"))->property("value").toString(),
                 QStringLiteral("138****8000"));
    }

    void deletingTheAccountTakesTheWordAndEndsOnTheSignInPage()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("settings/account/AccountSecurityPage.qml")));
        QSignalSpy replaced(scene.container->shell().navigator(), &AppNavigator::replaceAllRequested);
        QVERIFY(scene.click(QStringLiteral("account-delete-link")));
        QTRY_VERIFY(scene.item(QStringLiteral("delete-account-dialog")));
        QCOMPARE(scene.text(QStringLiteral("settings-dialog-title")), u8("注销账号"));
        scene.service.clearRequests();
        QVERIFY(scene.click(QStringLiteral("delete-account-submit")));
        // Nothing is sent without the confirmation: a time in which a request would arrive.
        QTest::qWait(100);
        QVERIFY(scene.service.requests().isEmpty());
        QVERIFY(scene.type(QStringLiteral("delete-account-field"), u8(" 注销 ")));
        QVERIFY(scene.click(QStringLiteral("delete-account-submit")));
        QTRY_COMPARE_WITH_TIMEOUT(replaced.count(), 1, 10000);
        QCOMPARE(replaced.at(0).at(0).toUrl().fileName(), QStringLiteral("LoginPage.qml"));
        QTRY_VERIFY(!scene.item(QStringLiteral("delete-account-dialog")));
        QVERIFY(!scene.auth()->loggedIn());
        QVERIFY(!scene.service.account(SettingsScene::kUser).has_value());
    }

    void theUpdateRowFindsANewVersionAndTheDialogSendsToTheDownload()
    {
        SettingsScene scene(400, 860);
        scene.site.manifest = manifestText(107, "/downloads/ombrel-win.zip");
        QVERIFY(scene.load(QStringLiteral("settings/update/UpdatePage.qml")));
        QVERIFY(scene.click(QStringLiteral("settings_check_update_row")));
        QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("update-dialog")), 10000);
        QCOMPARE(scene.text(QStringLiteral("settings-dialog-title")), u8("发现新版本 v2.2.107"));
        QCOMPARE(scene.text(QStringLiteral("update-dialog-published")), u8("发布于 2024-03-05"));
        QCOMPARE(scene.item(QStringLiteral("settings_check_update_row"))->property("value").toString(),
                 u8("发现新版 v2.2.107"));
        QVERIFY(!scene.item(QStringLiteral("settings_update_prominent_chip")));
        // On the Linux desktop: how an update is installed here, and the download page rather
        // than the Windows package.
        QCOMPARE(scene.text(QStringLiteral("update-dialog-install-hint")),
                 u8("Linux 版需到官网下载页获取新版：按页面说明安装即完成升级，数据不受影响。"));
        QVERIFY(scene.click(QStringLiteral("update-dialog-download")));
        QTRY_VERIFY(!scene.item(QStringLiteral("update-dialog")));
        QCOMPARE(scene.opened, QList<QUrl>{QUrl(scene.site.origin() + QStringLiteral("/#download"))});

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("settings_changelog_row")));
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl().fileName(), QStringLiteral("ChangelogPage.qml"));
    }

    void theStartUpPromptShowsTheDialogOncePerVersion()
    {
        SettingsScene scene(1280, 800);
        scene.site.manifest = manifestText(108);
        QVERIFY(scene.load(QStringLiteral("settings/update/UpdatePage.qml")));
        waitFor(
            scene.container->shell().updateCheckProvider()->silentCheck(scene.container->shell().appUpdaterProvider()));
        QVERIFY(scene.item(QStringLiteral("settings_update_prominent_chip")));
        QFuture<bool> prompted = StartupUpdatePrompt::runAfterSilentCheck(*scene.container);
        QVERIFY(!scene.item(QStringLiteral("update-dialog")));
        scene.timers.advance(StartupUpdatePrompt::kWaitMillis);
        QVERIFY(waitFor(prompted));
        QTRY_VERIFY(scene.item(QStringLiteral("update-dialog")));
        QCOMPARE(scene.prefs.getString(StartupUpdatePrompt::kPromptedVersionKey), QStringLiteral("2.2.108"));
        // The row stays on the version without its highlight.
        QTRY_VERIFY(!scene.item(QStringLiteral("settings_update_prominent_chip")));
        QVERIFY(scene.click(QStringLiteral("update-dialog-later")));
        QTRY_VERIFY(!scene.item(QStringLiteral("update-dialog")));
        QVERIFY(scene.opened.isEmpty());

        QVERIFY(!waitFor(StartupUpdatePrompt::runAfterSilentCheck(*scene.container)));
        scene.timers.advance(StartupUpdatePrompt::kWaitMillis * 2);
        // The prompt stays away: a time in which its dialog would be made.
        QTest::qWait(50);
        QVERIFY(!scene.item(QStringLiteral("update-dialog")));
    }

    void theDesktopUpdateNoticeAndAccountMenuOpenTheirDialogs()
    {
        SettingsScene scene(260, 800);
        scene.site.manifest = manifestText(107);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("shell/desktop/DesktopSideNav.qml")));
        waitFor(
            scene.container->shell().updateCheckProvider()->silentCheck(scene.container->shell().appUpdaterProvider()));
        QTRY_VERIFY(scene.item(QStringLiteral("side-update-pill")));
        QVERIFY(scene.click(QStringLiteral("side-update-pill")));
        QTRY_VERIFY(scene.item(QStringLiteral("update-dialog")));
        QCOMPARE(scene.text(QStringLiteral("settings-dialog-title")), u8("发现新版本 v2.2.107"));
        QVERIFY(!scene.item(QStringLiteral("side-update-pill")));
        QVERIFY(scene.click(QStringLiteral("update-dialog-later")));
        QTRY_VERIFY(!scene.item(QStringLiteral("update-dialog")));

        QVERIFY(scene.click(QStringLiteral("side-account-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("account-menu-delete")));
        QVERIFY(scene.click(QStringLiteral("account-menu-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("delete-account-dialog")));
        // Not armed yet: the button is drawn faded.
        QVERIFY(scene.item(QStringLiteral("delete-account-submit"))->property("opacity").toReal() < 0.9);
    }

    // The update notice is a main button: it takes the chosen accent's gradient.
    void theUpdateNoticeFollowsTheChosenAccent()
    {
        SettingsScene scene(260, 800);
        Theme::of(&scene.engine)->setAccent(QStringLiteral("green"));
        scene.site.manifest = manifestText(107);
        QVERIFY(scene.signIn());
        QVERIFY(scene.load(QStringLiteral("shell/desktop/DesktopSideNav.qml")));
        waitFor(
            scene.container->shell().updateCheckProvider()->silentCheck(scene.container->shell().appUpdaterProvider()));
        QTRY_VERIFY(scene.item(QStringLiteral("side-update-pill")));
        QVERIFY(scene.waitPolished());
        QQuickItem *pill = scene.item(QStringLiteral("side-update-pill"));
        const QPointF at = pill->mapToScene(QPointF(6, pill->height() / 2));
        const QImage shot = scene.window.grabWindow();
        const QColor seen = shot.pixelColor(at.toPoint());
        const QColor start = Theme::of(&scene.engine)->palette().accentGradientStart;
        QVERIFY2(qAbs(seen.red() - start.red()) <= 24 && qAbs(seen.green() - start.green()) <= 24
                     && qAbs(seen.blue() - start.blue()) <= 24,
                 qPrintable(QStringLiteral("%1 where the accent starts %2").arg(seen.name(), start.name())));
    }

    void theDutySwitchAndTheAccentPickerWriteTheirPreferences()
    {
        SettingsScene scene(400, 1200);
        QVERIFY(scene.load(QStringLiteral("settings/general/GeneralPage.qml")));
        QCOMPARE(scene.text(QStringLiteral("duty-row-value")), u8("关"));
        QVERIFY(scene.click(QStringLiteral("duty_enabled_switch")));
        QTRY_COMPARE(scene.text(QStringLiteral("duty-row-value")), u8("开 · 日历可录值班"));
        QCOMPARE(scene.prefs.getBool(QStringLiteral("calendar_duty_enabled")), true);
        QCOMPARE(scene.item(QStringLiteral("duty_enabled_switch"))->property("checked").toBool(), true);
        QTRY_COMPARE(scene.toastText(), u8("已开启：日历快录可录值班"));
        QVERIFY(scene.click(QStringLiteral("settings-duty-row")));
        QTRY_COMPARE(scene.prefs.getBool(QStringLiteral("calendar_duty_enabled")), false);

        QCOMPARE(scene.item(QStringLiteral("settings-accent-row"))->property("value").toString(), u8("品牌蓝"));
        QVERIFY(scene.click(QStringLiteral("settings-accent-row")));
        QTRY_VERIFY(scene.item(QStringLiteral("accent-picker-sheet")));
        QVERIFY(scene.item(QStringLiteral("accent-opt-blue"))->property("current").toBool());
        QVERIFY(scene.click(QStringLiteral("accent-opt-purple")));
        QTRY_VERIFY(!scene.item(QStringLiteral("accent-picker-sheet")));
        QCOMPARE(scene.prefs.getString(QStringLiteral("accent_preset")), QStringLiteral("purple"));
        QCOMPARE(scene.item(QStringLiteral("settings-accent-row"))->property("value").toString(), u8("紫"));
    }

    // A new user has no duty card to start from: the general page leads to the roster, also
    // from the desktop's dialog, and follows it as members come.
    void theGeneralPageLeadsANewUserToTheDutyRoster()
    {
        SettingsScene scene(1280, 800);
        QVERIFY(scene.enterAsGuest());
        QVERIFY(scene.loadDesktopHub());
        QVERIFY(scene.click(QStringLiteral("settings-group-general")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-duty-roster-row")));
        QCOMPARE(scene.item(QStringLiteral("settings-duty-roster-row"))->property("value").toString(),
                 u8("未配置 · 去设置"));
        QVERIFY(scene.shot(QStringLiteral("settings_general_duty_roster_1280_light.png")));
        scene.container->calendar().dutyRosterProvider().addMember(u8("张三"), false);
        scene.container->calendar().dutyRosterProvider().addMember(u8("李四"), false);
        QTRY_COMPARE(scene.item(QStringLiteral("settings-duty-roster-row"))->property("value").toString(),
                     u8("2 人轮班"));

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("settings-duty-roster-row")));
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), resolveRoute(QStringLiteral("/duty-roster"))->page);
        // The roster page takes the dialog's place.
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
    }

    void theVersionHistoryMarksOnlyTheNewestCard()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.load(QStringLiteral("settings/update/ChangelogPage.qml")));
        auto *list = scene.item(QStringLiteral("changelog_list"));
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 81);
        QTRY_VERIFY(scene.item(QStringLiteral("changelog_version_106")));
        QCOMPARE(scene.text(QStringLiteral("changelog_version_106")), u8("v2.2.46（build 106）"));
        QVERIFY(
            findShownItem(scene.item(QStringLiteral("changelog_card_106")), QStringLiteral("changelog_latest_pill")));
        QVERIFY(scene.item(QStringLiteral("changelog_card_105")));
        QVERIFY(
            !findShownItem(scene.item(QStringLiteral("changelog_card_105")), QStringLiteral("changelog_latest_pill")));
        QSignalSpy popped(scene.container->shell().navigator(), &AppNavigator::popRequested);
        QVERIFY(scene.click(QStringLiteral("topbar_close_btn")));
        QCOMPARE(popped.count(), 1);
        // The oldest release is reached by scrolling.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(scene.item(QStringLiteral("changelog_card_24")));
    }

    void aCardWithoutChangesShowsItsHeaderAlone()
    {
        SettingsScene scene(400, 300);
        QVERIFY(scene.load(QStringLiteral("settings/update/VersionCard.qml"),
                           {{QStringLiteral("headerLine"), u8("v9.9.9（build 1）")},
                            {QStringLiteral("buildNumber"), 1},
                            {QStringLiteral("dateLine"), QStringLiteral("2030-01-01")}}));
        QVERIFY(!scene.item(QStringLiteral("changelog_items")));
        QCOMPARE(scene.page()->height(), 24.0 + 28.0);
    }

    // Dialogs and sheets over the window follow it when it is resized while they are open:
    // they keep covering the whole window and their cards stay inside it.
    void anOpenOverlayFollowsTheWindowAsItIsResized_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("inner");
        QTest::newRow("about dialog") << u8("SettingsPage.qml") << u8("settings-group-help") << u8("about-footer");
        QTest::newRow("group page dialog")
            << u8("SettingsPage.qml") << u8("settings-group-data") << u8("settings-page-dialog-clip");
        QTest::newRow("sync status sheet")
            << u8("settings/data/DataManagementPage.qml") << u8("data-sync-row") << u8("sync-phase-pill");
        QTest::newRow("accent picker") << u8("settings/general/GeneralPage.qml") << u8("settings-accent-row")
                                       << u8("accent-opt-green");
    }

    void anOpenOverlayFollowsTheWindowAsItIsResized()
    {
        QFETCH(QString, page);
        QFETCH(QString, opener);
        QFETCH(QString, inner);
        SettingsScene scene(1280, 860);
        QVERIFY(scene.load(page));
        QVERIFY(scene.click(opener));
        QTRY_VERIFY(scene.item(inner));
        QQuickItem *content = scene.window.contentItem();
        QQuickItem *layer = scene.item(inner);
        while (layer->parentItem() != content)
            layer = layer->parentItem();
        QVERIFY(layer != scene.page());

        for (const QSize size : {QSize(640, 520), QSize(1440, 900)}) {
            scene.window.resize(size);
            QTRY_COMPARE(content->size(), QSizeF(size));
            QVERIFY(scene.waitPolished());
            QCOMPARE(QSizeF(layer->width(), layer->height()), QSizeF(size));
            QQuickItem *card = scene.item(inner);
            QVERIFY(card);
            const QRectF shown = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(shown),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a %6x%7 window")
                                    .arg(inner)
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(size.width())
                                    .arg(size.height())));
        }
    }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        for (const int width : {400, 1280}) {
            for (const bool dark : {false, true})
                QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
        }
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        const QString suffix =
            QStringLiteral("_%1_%2.png").arg(width).arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const int height = width == 400 ? 860 : 800;
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QStringLiteral("SettingsPage.qml")));
            QVERIFY(scene.shot(QStringLiteral("settings_hub") + suffix));
            QVERIFY(scene.click(QStringLiteral("settings-group-account")));
            if (width > 420) {
                QTRY_VERIFY(scene.item(QStringLiteral("settings-page-dialog-clip")));
                QVERIFY(scene.shot(QStringLiteral("settings_account_dialog") + suffix));
                QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(4, height - 4));
                QTRY_VERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
                QVERIFY(scene.click(QStringLiteral("settings-group-general")));
                QTRY_VERIFY(scene.item(QStringLiteral("settings-page-dialog-clip")));
                QVERIFY(scene.shot(QStringLiteral("settings_general_dialog") + suffix));
            }
        }
        const struct
        {
            const char *page;
            const char *name;
        } pages[] = {{"settings/account/AccountSecurityPage.qml", "settings_account"},
                     {"settings/data/DataManagementPage.qml", "settings_data"},
                     {"settings/general/GeneralPage.qml", "settings_general"},
                     {"settings/update/UpdatePage.qml", "settings_update"},
                     {"settings/update/ChangelogPage.qml", "settings_changelog"}};
        for (const auto &p : pages) {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QString::fromLatin1(p.page)));
            QVERIFY(scene.shot(QString::fromLatin1(p.name) + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QStringLiteral("SettingsPage.qml")));
            QVERIFY(scene.click(QStringLiteral("settings-group-help")));
            QTRY_VERIFY(scene.item(QStringLiteral("settings-about-dialog")));
            QVERIFY(scene.shot(QStringLiteral("settings_about") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            scene.site.manifest = manifestText(107);
            QVERIFY(scene.load(QStringLiteral("settings/update/UpdatePage.qml")));
            waitFor(scene.container->shell().updateCheckProvider()->silentCheck(
                scene.container->shell().appUpdaterProvider()));
            QVERIFY(scene.shot(QStringLiteral("settings_update_available") + suffix));
            QVERIFY(scene.click(QStringLiteral("settings_check_update_row")));
            QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("update-dialog")), 10000);
            QVERIFY(scene.shot(QStringLiteral("settings_update_dialog") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QStringLiteral("settings/account/AccountSecurityPage.qml")));
            QVERIFY(scene.click(QStringLiteral("account-delete-link")));
            QTRY_VERIFY(scene.item(QStringLiteral("delete-account-dialog")));
            QVERIFY(scene.type(QStringLiteral("delete-account-field"), u8("注销")));
            QVERIFY(scene.shot(QStringLiteral("settings_delete_account") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QStringLiteral("settings/account/AccountSecurityPage.qml")));
            QVERIFY(scene.click(QStringLiteral("account-password-row")));
            QTRY_VERIFY(scene.item(QStringLiteral("settings-password-dialog")));
            QVERIFY(scene.click(QStringLiteral("password-dialog-submit")));
            QTRY_VERIFY(scene.item(QStringLiteral("password-dialog-error")));
            QVERIFY(scene.shot(QStringLiteral("settings_password_dialog") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.load(QStringLiteral("settings/general/GeneralPage.qml")));
            QVERIFY(scene.click(QStringLiteral("settings-accent-row")));
            QTRY_VERIFY(scene.item(QStringLiteral("accent-picker-sheet")));
            QVERIFY(scene.shot(QStringLiteral("settings_accent_sheet") + suffix));
        }
    }
};

LEDRA_QTEST_MAIN(SettingsScreensTest)
#include "settings_screens_test.moc"
