// Which file dialogs the program asks Qt for: the portal's where a portal serves its file
// chooser on the session bus, GTK's otherwise, Qt's own where neither is there, and the user's
// or the headless platform's choice left alone.
#include "platform/dialog_platform_theme.h"
#include "support/fake_desktop_portal.h"
#include "support/private_session_bus.h"

#include <gtest/gtest.h>

TEST(DialogPlatformTheme, ThePortalComesFirstThenGtkAndTheUsersOrAHeadlessChoiceIsKept)
{
    struct Case
    {
        const char *name;
        DialogThemeInputs inputs;
        QString theme;
    };
    const QString portal = QStringLiteral("xdgdesktopportal");
    const QString gtk = QStringLiteral("gtk3");
    const Case cases[] = {
        {"portal and GTK", {QString(), QString(), true, true, true}, portal},
        {"portal on Wayland", {QString(), QStringLiteral("wayland"), true, true, false}, portal},
        {"GTK without a portal", {QString(), QStringLiteral("xcb"), true, false, true}, gtk},
        {"platforms in order", {QString(), QStringLiteral("wayland;xcb"), true, false, true}, gtk},
        {"neither: Qt's own", {QString(), QString(), true, false, false}, QString()},
        {"the user's theme", {QStringLiteral("kde"), QString(), true, true, true}, QString()},
        {"no display", {QString(), QString(), false, true, true}, QString()},
        {"offscreen", {QString(), QStringLiteral("offscreen"), true, true, true}, QString()},
        {"minimal", {QString(), QStringLiteral("minimal"), true, true, true}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dialogPlatformTheme(c.inputs), c.theme) << c.name;
}

TEST(DialogPlatformTheme, APortalCountsOnlyWhenItRunsAndServesItsFileChooser)
{
    // Time enough for the two round trips on the bus on a machine whose cores are all busy; a
    // guard, never a timing check (the program's own short bound is what the silent portal shows).
    constexpr int kAnswersMs = 30'000;
    PrivateSessionBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install adds it)";
    {
        QDBusConnection portalSide =
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-dialog-portal"));
        const QDBusConnection program =
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-dialog-program"));
        ASSERT_TRUE(portalSide.isConnected() && program.isConnected());
        EXPECT_FALSE(portalFileChooserRuns(program, kAnswersMs)) << "no portal on the bus";

        FakeDesktopPortal withoutChooser(portalSide);
        ASSERT_TRUE(withoutChooser.serve());
        EXPECT_FALSE(portalFileChooserRuns(program, kAnswersMs)) << "a portal whose backends choose no files";
        withoutChooser.leave();

        // Registered but silent: the start does not wait for it beyond its short bound.
        FakeDesktopPortal silent(portalSide);
        silent.fileChooserVersion = 3;
        silent.answers = false;
        ASSERT_TRUE(silent.serve());
        EXPECT_FALSE(portalFileChooserRuns(program)) << "a portal that does not answer";
        silent.leave();

        FakeDesktopPortal portal(portalSide);
        portal.fileChooserVersion = 3;
        ASSERT_TRUE(portal.serve());
        EXPECT_TRUE(portalFileChooserRuns(program, kAnswersMs));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("ledra-dialog-portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("ledra-dialog-program"));
    EXPECT_FALSE(portalFileChooserRuns(QDBusConnection(QString())));
}
