#include "pages/shell/boot/root_app_state.h"

#include "core/auth/profile_prefs.h"
#include "core/network/token_store.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "platform/desktop_color_scheme.h"
#include "providers/container_fixture.h"
#include "support/fake_desktop_portal.h"
#include "support/private_session_bus.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

namespace {

// The root's state over a container whose stored credentials sign an account in.
class RootAppStateTest : public ProviderFakesTest
{
protected:
    void signInAccount() { storeFixtureSignIn(credentials, prefs); }

    // The home's container, made anew over what the home holds now, with its credentials
    // loaded; its sync engine records the documents pushed (pushedKeys).
    ProviderContainer *wiredContainer()
    {
        makeContainer([this](ProviderServices &s) {
            s.service->apiOrigin = kFixtureAccountOrigin;
            recordPushes(s);
        });
        waitFor(container->account().loadCredentials());
        return container.get();
    }

    UserProfileKv storedProfile(qint64 updatedAt)
    {
        UserProfileKv profile;
        profile.name = QStringLiteral("旧名");
        profile.updatedAt = updatedAt;
        return profile;
    }

    static constexpr qint64 kLocal = 1'715'000'000'000;
};

// A private bus with a stand-in desktop portal that prefers dark, and the program's connection.
struct DarkDesktop
{
    PrivateSessionBus bus;
    QDBusConnection portalSide{QString()};
    QDBusConnection programSide{QString()};
    std::unique_ptr<FakeDesktopPortal> portal;

    bool serve()
    {
        portalSide = QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-root-portal"));
        programSide = QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-root-program"));
        portal = std::make_unique<FakeDesktopPortal>(portalSide);
        portal->colorScheme = 1;
        return portal->serve();
    }

    ~DarkDesktop()
    {
        portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("ledra-root-portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("ledra-root-program"));
    }
};

}  // namespace

TEST_F(RootAppStateTest, ANewerLocalProfileIsStoredAndPushedAfterAnAccountSignsIn)
{
    signInAccount();
    prefs.setString(ProfilePrefs::nameKey, QStringLiteral("张三"));
    prefs.setInt(ProfilePrefs::updatedAtKey, kLocal);
    waitFor(db.taskDao().saveUserProfileKv(storedProfile(kLocal - 1)));
    auto wired = wiredContainer();
    RootAppState root(*wired, nullptr, nullptr);

    waitFor(root.pushLocalProfileIfNewer());
    const std::optional<UserProfileKv> stored = waitFor(db.taskDao().getUserProfileKv());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->updatedAt, kLocal);
    EXPECT_EQ(stored->name, QStringLiteral("张三"));
    EXPECT_EQ(pushedKeys, QStringList{RootAppState::kProfileDocumentKey});
}

TEST_F(RootAppStateTest, AStoredProfileAsNewAsTheLocalOneIsLeftAlone)
{
    signInAccount();
    prefs.setInt(ProfilePrefs::updatedAtKey, kLocal);
    waitFor(db.taskDao().saveUserProfileKv(storedProfile(kLocal)));
    auto wired = wiredContainer();
    RootAppState root(*wired, nullptr, nullptr);

    waitFor(root.pushLocalProfileIfNewer());
    EXPECT_EQ(waitFor(db.taskDao().getUserProfileKv())->name, QStringLiteral("旧名"));
    EXPECT_TRUE(pushedKeys.isEmpty());
}

TEST_F(RootAppStateTest, WithoutALocalUpdateTimeNothingIsPushed)
{
    signInAccount();
    auto wired = wiredContainer();
    RootAppState root(*wired, nullptr, nullptr);
    waitFor(root.pushLocalProfileIfNewer());
    EXPECT_FALSE(waitFor(db.taskDao().getUserProfileKv()));
    EXPECT_TRUE(pushedKeys.isEmpty());
}

TEST_F(RootAppStateTest, AGuestNeverPushesTheProfile)
{
    prefs.setInt(ProfilePrefs::updatedAtKey, kLocal);
    auto wired = wiredContainer();
    waitFor(wired->account().authStateProvider()->enterAsGuest());
    RootAppState root(*wired, nullptr, nullptr);
    waitFor(root.pushLocalProfileIfNewer());
    EXPECT_FALSE(waitFor(db.taskDao().getUserProfileKv()));
    EXPECT_TRUE(pushedKeys.isEmpty());
}

TEST_F(RootAppStateTest, TheTooLargeNoticeNamesTheFile)
{
    EXPECT_EQ(RootAppState::tooLargeMessage(QStringLiteral("scan.pdf")),
              QStringLiteral("「scan.pdf」超过 20MB 上限，仅保存在本机"));
}

TEST_F(RootAppStateTest, TheStoredModeAndAccentThemeTheApplicationAndFollowChanges)
{
    prefs.setString(ThemeController::prefKey, QStringLiteral("dark"));
    prefs.setString(AccentController::prefKey, QStringLiteral("seal"));
    auto wired = wiredContainer();
    Theme theme;
    // The first look is set without an announcement; every later change is announced
    // while the theme still has its old values.
    QStringList announced;
    QObject::connect(&theme, &Theme::aboutToChange, [&] {
        announced.append(QStringLiteral("%1 %2").arg(theme.dark() ? "dark" : "light", theme.accent()));
    });
    RootAppState root(*wired, &theme, nullptr);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(theme.accentValue(), AppAccent::seal);
    EXPECT_TRUE(announced.isEmpty());

    wired->appearance().themeControllerProvider()->setMode(AppThemeMode::light);
    wired->appearance().accentControllerProvider()->set(AppAccent::green);
    wired->appearance().accentControllerProvider()->set(AppAccent::green);
    EXPECT_FALSE(theme.dark());
    EXPECT_EQ(theme.accentValue(), AppAccent::green);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("dark seal"), QStringLiteral("light seal")}));
}

TEST_F(RootAppStateTest, FollowingTheSystemFollowsTheDesktopsColourSchemeWhileItChanges)
{
    DarkDesktop desktop;
    if (desktop.bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install adds it)";
    ASSERT_TRUE(desktop.serve());
    FakeDesktopPortal &portal = *desktop.portal;
    {
        DesktopColorScheme scheme(desktop.programSide, QString());
        // The program asks at its start and follows the answer once its container is ready.
        ASSERT_TRUE(spinUntil([&] { return scheme.portalValue().has_value(); }));
        auto wired = wiredContainer();  // a fresh installation follows the system
        Theme theme;
        RootAppState root(*wired, &theme, nullptr);
        QStringList announced;
        QObject::connect(&theme, &Theme::aboutToChange, [&] { announced.append(theme.dark() ? "dark" : "light"); });
        root.followDesktopColorScheme(&scheme);
        EXPECT_TRUE(theme.dark());

        portal.switchColorScheme(2);
        ASSERT_TRUE(spinUntil([&] { return !theme.dark(); }));
        portal.switchColorScheme(1);
        ASSERT_TRUE(spinUntil([&] { return theme.dark(); }));
        // The desktop's switches fade like the user's own.
        EXPECT_EQ(announced, (QStringList{QStringLiteral("dark"), QStringLiteral("light")}));

        // A chosen light or dark look stays whatever the desktop says.
        wired->appearance().themeControllerProvider()->setMode(AppThemeMode::light);
        EXPECT_FALSE(theme.dark());
        QSignalSpy desktopSwitches(&scheme, &DesktopColorScheme::changed);
        portal.switchColorScheme(2);
        portal.switchColorScheme(1);
        ASSERT_TRUE(spinUntil([&] { return desktopSwitches.count() == 2; }));
        EXPECT_FALSE(theme.dark());
    }
}

// Qt's GTK theme fixes a dark palette when the program starts under a dark desktop and keeps
// it; the desktop's "Default" afterwards means light all the same.
TEST_F(RootAppStateTest, TheDesktopsDefaultIsLightWhateverPaletteQtKeptFromTheStart)
{
    DarkDesktop desktop;
    if (desktop.bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install adds it)";
    ASSERT_TRUE(desktop.serve());
    FakeDesktopPortal &portal = *desktop.portal;
    const struct KeptPalette
    {
        QPalette palette = QGuiApplication::palette();
        ~KeptPalette() { QGuiApplication::setPalette(palette); }
    } kept;
    QPalette dark = kept.palette;
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QGuiApplication::setPalette(dark);
    {
        DesktopColorScheme scheme(desktop.programSide, QString());
        // The program asks at its start and follows the answer once its container is ready.
        ASSERT_TRUE(spinUntil([&] { return scheme.portalValue().has_value(); }));
        auto wired = wiredContainer();
        Theme theme;
        RootAppState root(*wired, &theme, nullptr);
        root.followDesktopColorScheme(&scheme);
        EXPECT_TRUE(theme.dark());

        struct Switch
        {
            uint value;
            bool dark;
        };
        for (const Switch to : {Switch{0, false}, Switch{1, true}, Switch{2, false}, Switch{0, false}}) {
            SCOPED_TRACE(to.value);
            portal.switchColorScheme(to.value);
            ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == to.value; }));
            EXPECT_EQ(theme.dark(), to.dark);
        }
    }
}

TEST_F(RootAppStateTest, ANewerSynchronisedProfileIsTakenOverByTheSignInState)
{
    signInAccount();
    prefs.setInt(ProfilePrefs::updatedAtKey, kLocal);
    UserProfileKv cloud = storedProfile(kLocal + 1000);
    cloud.name = QStringLiteral("李四");
    waitFor(db.taskDao().saveUserProfileKv(cloud));
    auto wired = wiredContainer();
    RootAppState root(*wired, nullptr, nullptr);
    ASSERT_TRUE(spinUntil([&] { return wired->account().authStateProvider()->name() == QStringLiteral("李四"); }));
    EXPECT_EQ(prefs.getString(ProfilePrefs::nameKey), QStringLiteral("李四"));
}

// The credential store answers no call, as on a desktop without a secret service.
TEST_F(RootAppStateTest, ASignInThatCannotBeKeptIsToldOnScreenOnceAtStart)
{
    credentials.setAvailable(false);
    ProviderContainer *wired = wiredContainer();
    ManualTimerSource toastTimers;
    AppToast toast;
    toast.useTimers(toastTimers);
    toast.setHostWidth(1280);
    RootAppState root(*wired, nullptr, &toast);
    ASSERT_TRUE(spinUntil([&] { return !toast.cards()->heldMessages().isEmpty(); }));
    EXPECT_EQ(toast.cards()->heldMessages(), QStringList{TokenStore::sessionOnlyMessage()});

    waitFor(wired->account().authStateProvider()->enterAsGuest());
    drainEvents();
    EXPECT_EQ(toast.cards()->heldMessages().size(), 1);
}
