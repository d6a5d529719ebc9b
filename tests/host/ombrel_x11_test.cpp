// The real program on X displays of the tests' own, seen from outside as a window manager
// sees it: where its first window lies on a laptop's screen, and how a later start's launcher
// id brings the running window forward.
#include "platform/x11_activation.h"
#include "support/temp_home.h"
#include "support/wait_for.h"
#include "support/x11_desktop.h"
#include "window_geometry.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the program on the display, as a desktop session would start it (its own session bus
// left out, so that nothing of the machine's is reached).
class ProgramOnDisplay
{
public:
    ProgramOnDisplay(const QString &display, const QString &home, const QString &runtime)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), display);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        m_environment.insert(QStringLiteral("LEDRA_HOME"), home);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        m_environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_environment.remove(QStringLiteral("OMBREL_CLOSE_WHEN_SHOWN"));
        m_environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        m_environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    }

    ~ProgramOnDisplay()
    {
        m_first.kill();
        m_first.waitForFinished();
    }

    void start()
    {
        m_first.setProcessEnvironment(m_environment);
        m_first.start(QStringLiteral(OMBREL_PATH));
    }

    qint64 pid() const { return m_first.processId(); }
    QString errors() { return QString::fromUtf8(m_first.readAllStandardError()); }

    // A later start with the launcher's variables; its exit code.
    int startAgain(const QStringList &variables)
    {
        QProcessEnvironment environment = m_environment;
        for (const QString &variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QProcess later;
        later.setProcessEnvironment(environment);
        later.start(QStringLiteral(OMBREL_PATH));
        if (!later.waitForFinished(60000))
            return -1;
        return later.exitCode();
    }

private:
    QProcessEnvironment m_environment;
    QProcess m_first;
};

// A display of the given size (its free area as the window manager announces it, where given)
// with the program started on it, and a client looking at it.
struct ProgramOnScreen
{
    explicit ProgramOnScreen(QSize size, std::optional<QRect> workArea = std::nullopt)
        : screen(size), x11(screen.display()), program(screen.display(), home.path(), runtime.path())
    {
        if (!screen.skipReason().isEmpty() || !x11.connected())
            return;
        if (workArea)
            x11.setWorkArea(*workArea);
        program.start();
    }

    // The program's window once it is shown.
    std::optional<xcb_window_t> shownWindow()
    {
        std::optional<xcb_window_t> window;
        (void)spinUntil(
            [&] {
                for (xcb_window_t candidate : x11.shownWindows(program.pid())) {
                    if (x11.geometry(candidate).width() > 100)
                        window = candidate;
                }
                return window.has_value();
            },
            90000);
        return window;
    }

    XvfbScreen screen;
    X11Client x11;
    TempHome home;
    QTemporaryDir runtime;
    ProgramOnDisplay program;
};

}  // namespace

TEST(LaunchStartupId, TheLaunchersTimeIsReadFromTheEndOfTheId)
{
    struct Case
    {
        const char *id;
        quint32 time;
    };
    const Case cases[] = {
        {"gnome-shell/Ombrel/2144-3-desk_TIME88211", 88211},
        {"xfce4-panel/Ombrel_TIME4294967295", 4294967295u},
        {"kde/ombrel/1-2-host_TIME", 0},
        {"no-time-at-all", 0},
        {"a_TIME12x", 0},
        {"a_TIME99999999999", 0},  // past 32 bits: no server time
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startupIdTime(QString::fromLatin1(c.id)), c.time) << c.id;
}

// On the screens of the common laptops the first window, with room for its title bar and
// borders, lies inside what the desktop's panels leave free, centred: nothing of it off-screen.
TEST(OmbrelOnX11, TheFirstWindowFitsTheFreeAreaOfALaptopsScreen)
{
    struct Case
    {
        const char *what;
        QSize screen;
        QRect workArea;  // the screen less a top bar
        QRect window;
    };
    const Case cases[] = {
        {"1440 x 900", {1440, 900}, {0, 32, 1440, 868}, {8, 72, 1424, 820}},
        {"1366 x 768", {1366, 768}, {0, 27, 1366, 741}, {8, 67, 1350, 693}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramOnScreen run(c.screen, c.workArea);
        if (!run.screen.skipReason().isEmpty())
            GTEST_SKIP() << run.screen.skipReason().toStdString();
        ASSERT_TRUE(run.x11.connected());
        const std::optional<xcb_window_t> window = run.shownWindow();
        ASSERT_TRUE(window) << run.program.errors().toStdString();
        const QRect placed = run.x11.geometry(*window);
        EXPECT_EQ(placed, c.window);
        EXPECT_TRUE(c.workArea.contains(placed.marginsAdded(kWindowFrameRoom)));
    }
}

// A launcher's start of the program while its window runs: the window asks the window
// manager for the focus with the launcher's time (which lets it past the focus-stealing
// prevention) and ends the launch's busy feedback.
TEST(OmbrelOnX11, AHandOverBringsTheRunningWindowForwardWithTheLaunchersStartupId)
{
    ProgramOnScreen run(QSize(1600, 1000));
    if (!run.screen.skipReason().isEmpty())
        GTEST_SKIP() << run.screen.skipReason().toStdString();
    ASSERT_TRUE(run.x11.connected());
    const std::optional<xcb_window_t> window = run.shownWindow();
    ASSERT_TRUE(window) << run.program.errors().toStdString();
    X11Client &x11 = run.x11;
    ProgramOnDisplay &program = run.program;

    x11.watchRoot();
    (void)x11.takeRootMessages();
    const QString id = QStringLiteral("xfce4-panel/Ombrel/2144-3-desk_TIME88211");
    ASSERT_EQ(program.startAgain({QStringLiteral("DESKTOP_STARTUP_ID=") + id,
                                  QStringLiteral("XDG_ACTIVATION_TOKEN=wayland-only-token")}),
              0);

    std::optional<RootMessage> activation;
    QByteArray startupInfo;
    ASSERT_TRUE(spinUntil([&] {
        for (const RootMessage &message : x11.takeRootMessages()) {
            if (message.type == "_NET_ACTIVE_WINDOW" && message.window == *window && message.data32[1] == 88211)
                activation = message;
            if (message.type == "_NET_STARTUP_INFO_BEGIN")
                startupInfo = message.data8;
            else if (message.type == "_NET_STARTUP_INFO" && !startupInfo.isEmpty())
                startupInfo += message.data8;
        }
        return activation && startupInfo.contains('\0');
    })) << program.errors().toStdString();
    EXPECT_EQ(activation->format, 32);
    EXPECT_EQ(activation->data32[0], 1u) << "asked on the user's behalf";
    EXPECT_EQ(startupInfo.left(startupInfo.indexOf('\0')), QByteArrayLiteral("remove: ID=") + id.toLatin1());
}
