// The desktop's light or dark preference as the desktop portal keeps it, read through a private
// message bus from a stand-in portal: at start, while it changes in any order, when the portal
// comes later or goes, from a portal that the bus starts for the question, from a portal older
// than ReadOne, from one that hangs, and GTK_THEME where the portal has no preference.
#include "platform/desktop_color_scheme.h"
#include "support/fake_desktop_portal.h"
#include "support/private_session_bus.h"
#include "support/wait_for.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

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

// GNOME's "Dark", "Default" and "Light" are 1, 0 and 2: the default look is light, whatever
// came before it.
TEST_F(DesktopColorSchemeBus, TheSettingIsReadAtStartAndEverySwitchEndsInItsLook)
{
    portal->colorScheme = 1;
    ASSERT_TRUE(portal->serve());
    DesktopColorScheme scheme(programSide, QString());
    ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == 1u; }));
    EXPECT_EQ(scheme.prefersDark(), true);

    struct Switch
    {
        uint value;
        bool dark;
    };
    const Switch switches[] = {{0, false}, {1, true}, {2, false}, {0, false}, {1, true}, {2, false}, {1, true}};
    for (const Switch &to : switches) {
        SCOPED_TRACE(to.value);
        portal->switchColorScheme(to.value);
        ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == to.value; }));
        EXPECT_EQ(scheme.prefersDark(), to.dark);
    }
}

TEST_F(DesktopColorSchemeBus, WithoutAPreferenceGtkThemesDarkVariantDecidesElseTheLookIsLight)
{
    portal->colorScheme = 0;
    ASSERT_TRUE(portal->serve());
    // The look once the portal has answered.
    const auto answeredLook = [&](const QString &gtkTheme) {
        DesktopColorScheme scheme(programSide, gtkTheme);
        EXPECT_TRUE(spinUntil([&] { return scheme.portalValue().has_value(); }));
        return scheme.prefersDark();
    };
    EXPECT_EQ(answeredLook(QStringLiteral("Adwaita:dark")), true);
    EXPECT_EQ(answeredLook(QStringLiteral("Adwaita")), false);
    EXPECT_EQ(answeredLook(QString()), false);
    // A stated preference wins over GTK_THEME.
    portal->colorScheme = 2;
    EXPECT_EQ(answeredLook(QStringLiteral("Adwaita:dark")), false);
}

// A desktop session's bus starts the portal for the first program that asks it; a program
// that only looks whether it runs would stay light under a dark desktop until something else
// started it.
TEST(DesktopColorSchemeActivation, APortalThatIsInstalledButNotRunningIsStartedByTheQuestion)
{
    QTemporaryDir services;
    ASSERT_TRUE(services.isValid());
    ASSERT_TRUE(PrivateSessionBus::describeService(services.path(), FakeDesktopPortal::service,
                                                   QStringLiteral(PORTAL_STAND_IN " --color-scheme 1")));
    PrivateSessionBus bus(false, services.path());
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install adds it)";
    const QString name = QStringLiteral("ledra-test-activating-reader");
    {
        const QDBusConnection program = QDBusConnection::connectToBus(bus.address(), name);
        ASSERT_TRUE(program.isConnected());
        ASSERT_FALSE(program.interface()->isServiceRegistered(FakeDesktopPortal::service).value());

        DesktopColorScheme scheme(program, QString());
        QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
        ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == 1u; }));
        EXPECT_EQ(scheme.prefersDark(), true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(program.interface()->isServiceRegistered(FakeDesktopPortal::service).value());
    }
    QDBusConnection::disconnectFromBus(name);
}

TEST_F(DesktopColorSchemeBus, APortalWithoutReadOneIsReadThroughRead)
{
    portal->hasReadOne = false;
    portal->colorScheme = 1;
    ASSERT_TRUE(portal->serve());
    DesktopColorScheme scheme(programSide, QString());
    ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == 1u; }));
    EXPECT_EQ(scheme.prefersDark(), true);
}

// A hung portal holds nothing: the scheme is made at once with its question still open (the
// scheme keeps it; nobody waits for it), GTK_THEME decides meanwhile, the portal is asked once,
// and a change it announces meanwhile is followed at once.
TEST_F(DesktopColorSchemeBus, APortalThatDoesNotAnswerIsAskedOnceAndHoldsNothing)
{
    portal->answers = false;
    ASSERT_TRUE(portal->serve());
    DesktopColorScheme scheme(programSide, QStringLiteral("Adwaita:dark"));
    const QPointer<QDBusPendingCallWatcher> question = scheme.findChild<QDBusPendingCallWatcher *>();
    ASSERT_TRUE(question) << "the scheme waited for its question";
    EXPECT_FALSE(question->isFinished());
    EXPECT_EQ(scheme.portalValue(), std::nullopt);
    EXPECT_EQ(scheme.prefersDark(), true);
    ASSERT_TRUE(spinUntil([&] { return portal->settingsQuestions.load() == 1; }));
    EXPECT_EQ(scheme.portalValue(), std::nullopt);

    portal->switchColorScheme(2);
    ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == 2u; }));
    EXPECT_EQ(scheme.prefersDark(), false);
    EXPECT_EQ(portal->settingsQuestions.load(), 1);
}

// A portal slower than any start allowance: the program has not waited for it, and takes its
// answer when it comes.
TEST_F(DesktopColorSchemeBus, ALateAnswerOfTheRunningPortalIsTakenWhenItComes)
{
    portal->colorScheme = 1;
    portal->holdsAnswers = true;
    ASSERT_TRUE(portal->serve());
    DesktopColorScheme scheme(programSide, QString());
    ASSERT_TRUE(spinUntil([&] { return portal->settingsQuestions.load() == 1; }));
    EXPECT_EQ(scheme.portalValue(), std::nullopt);
    QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
    portal->releaseAnswers();
    ASSERT_TRUE(spinUntil([&] { return scheme.portalValue() == 1u; }));
    EXPECT_EQ(scheme.prefersDark(), true);
    EXPECT_EQ(changed.count(), 1);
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
