// The title bar's light or dark hint on a real X server: the program runs on Qt's xcb platform
// against a private Xvfb display, and an outside client (as a window manager would) reads the
// top-level window's _GTK_THEME_VARIANT property while the program's look changes.
#include "design_system/theme.h"
#include "platform/title_bar_theme.h"
#include "private_x_display.h"
#include "support/qt_test_main.h"
#include "support/x11_desktop.h"

#include <QQuickWindow>

namespace {

// Reads the hint as an outside client of the display (as a window manager would): the type's
// name and the text, or empty texts when the window has no such property.
class TitleBarObserver
{
public:
    bool connected() const { return m_x11.connected(); }
    X11Client::Property read(WId window)
    {
        return m_x11.property(static_cast<xcb_window_t>(window), "_GTK_THEME_VARIANT");
    }

private:
    X11Client m_x11;
};

}  // namespace

class TitleBarThemeX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateXDisplay::start(); }

private slots:
    void initTestCase()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateXDisplay::skipReason()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void theWindowsHintFollowsTheProgramsLook()
    {
        TitleBarObserver observer;
        QVERIFY(observer.connected());
        QQuickWindow window;
        window.resize(320, 200);
        window.create();
        Theme theme;
        theme.setDark(true);
        TitleBarTheme::follow(&theme, &window);
        QTRY_COMPARE(observer.read(window.winId()).value, QByteArray("dark"));
        QCOMPARE(observer.read(window.winId()).type, QByteArray("UTF8_STRING"));

        window.show();
        theme.setDark(false);
        QTRY_COMPARE(observer.read(window.winId()).value, QByteArray("light"));
        theme.setDark(true);
        QTRY_COMPARE(observer.read(window.winId()).value, QByteArray("dark"));
        // An accent change keeps the mode, and the hint with it.
        theme.setAccent(QStringLiteral("seal"));
        // The hint stays: a time in which the X server would have had a change of it.
        QTest::qWait(50);
        QCOMPARE(observer.read(window.winId()).value, QByteArray("dark"));
    }

    void aWindowThatIsGoneIsLeftAlone()
    {
        Theme theme;
        {
            QQuickWindow window;
            window.create();
            TitleBarTheme::follow(&theme, &window);
        }
        theme.setDark(true);  // no window to write to: nothing happens, nothing breaks
        QVERIFY(theme.dark());
        QVERIFY(!TitleBarTheme::apply(nullptr, true));
    }
};

LEDRA_QTEST_MAIN(TitleBarThemeX11Test)
#include "title_bar_theme_x11_test.moc"
