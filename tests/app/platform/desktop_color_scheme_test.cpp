// The desktop's light or dark preference as the desktop portal keeps it, read through a private
// message bus from a stand-in portal: at start, while it changes, when the portal comes later
// or goes, from a portal older than ReadOne, from one that hangs, and GTK_THEME where the portal
// has no preference.
#include "platform/desktop_color_scheme.h"
#include "support/fake_desktop_portal.h"
#include "support/private_session_bus.h"
#include "support/wait_for.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The bus, the portal's connection and the program's connection, each of its own.
class DesktopColorSchemeBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install adds it)";
        portalSide = QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-test-portal"));
        programSide = QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-test-scheme-reader"));
        ASSERT_TRUE(portalSide.isConnected() && programSide.isConnected());
        portal = std::make_unique<FakeDesktopPortal>(portalSide);
    }

    void TearDown() override
    {
        portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("ledra-test-portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("ledra-test-scheme-reader"));
    }

    PrivateSessionBus bus;
    QDBusConnection portalSide{QString()};
    QDBusConnection programSide{QString()};
    std::unique_ptr<FakeDesktopPortal> portal;
};

}  // namespace

TEST(DesktopColorSchemeValues, ThePortalsNumberDecidesElseGtkThemesDarkVariant)
{
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(1u), true);
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(2u), false);
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(0u), std::nullopt);  // no preference
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(7u), std::nullopt);
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(std::nullopt), std::nullopt);

    EXPECT_EQ(DesktopColorScheme::fromGtkTheme(QStringLiteral("Adwaita:dark")), true);
    EXPECT_EQ(DesktopColorScheme::fromGtkTheme(QStringLiteral("Arc:Dark")), true);
    EXPECT_EQ(DesktopColorScheme::fromGtkTheme(QStringLiteral("Adwaita")), false);
    EXPECT_EQ(DesktopColorScheme::fromGtkTheme(QString()), std::nullopt);

    // Without a bus only GTK_THEME speaks.
    const QDBusConnection none(QString{});
    EXPECT_EQ(DesktopColorScheme(none, QStringLiteral("Adwaita:dark")).prefersDark(), true);
    EXPECT_EQ(DesktopColorScheme(none, QString()).prefersDark(), std::nullopt);
}

TEST_F(DesktopColorSchemeBus, TheSettingIsReadAtStartAndFollowedWhenTheUserSwitches)
{
    portal->colorScheme = 1;
    ASSERT_TRUE(portal->serve());
    DesktopColorScheme scheme(programSide, QString());
    EXPECT_EQ(scheme.portalValue(), 1u);
    EXPECT_EQ(scheme.prefersDark(), true);

    QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
    portal->switchColorScheme(2);
    ASSERT_TRUE(spinUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(scheme.prefersDark(), false);

    // No preference: GTK_THEME's variant is the fallback, here none.
    portal->switchColorScheme(0);
    ASSERT_TRUE(spinUntil([&] { return changed.count() == 2; }));
    EXPECT_EQ(scheme.prefersDark(), std::nullopt);
}

TEST_F(DesktopColorSchemeBus, WithoutAPreferenceGtkThemesDarkVariantDecides)
{
    portal->colorScheme = 0;
    ASSERT_TRUE(portal->serve());
    EXPECT_EQ(DesktopColorScheme(programSide, QStringLiteral("Adwaita:dark")).prefersDark(), true);
    // A stated preference wins over GTK_THEME.
    portal->colorScheme = 2;
    EXPECT_EQ(DesktopColorScheme(programSide, QStringLiteral("Adwaita:dark")).prefersDark(), false);
}

TEST_F(DesktopColorSchemeBus, APortalWithoutReadOneIsReadThroughRead)
{
    portal->hasReadOne = false;
    portal->colorScheme = 1;
    ASSERT_TRUE(portal->serve());
    EXPECT_EQ(DesktopColorScheme(programSide, QString()).prefersDark(), true);
}

// Every question to a hung portal holds the window until it times out: it is asked once, and
// GTK_THEME decides meanwhile.
TEST_F(DesktopColorSchemeBus, APortalThatDoesNotAnswerIsAskedOnce)
{
    portal->answers = false;
    ASSERT_TRUE(portal->serve());
    DesktopColorScheme scheme(programSide, QStringLiteral("Adwaita:dark"));
    EXPECT_EQ(scheme.portalValue(), std::nullopt);
    EXPECT_EQ(scheme.prefersDark(), true);
    EXPECT_EQ(portal->settingsQuestions.load(), 1);
}

TEST_F(DesktopColorSchemeBus, APortalThatStartsLaterIsReadAndOneThatLeavesNoLongerCounts)
{
    DesktopColorScheme scheme(programSide, QStringLiteral("Adwaita"));
    EXPECT_EQ(scheme.portalValue(), std::nullopt);
    EXPECT_EQ(scheme.prefersDark(), false);

    QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
    portal->colorScheme = 1;
    ASSERT_TRUE(portal->serve());
    ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == 1u; }));
    EXPECT_EQ(scheme.prefersDark(), true);
    EXPECT_GE(changed.count(), 1);

    portal->leave();
    ASSERT_TRUE(spinUntil([&] { return !scheme.portalValue(); }));
    EXPECT_EQ(scheme.prefersDark(), false);
}
