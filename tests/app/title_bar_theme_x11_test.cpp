// The title bar's light or dark hint on a real X server: the program runs on Qt's xcb platform
// against a private Xvfb display, and an outside client (as a window manager would) reads the
// top-level window's _GTK_THEME_VARIANT property while the program's look changes.
#include "design_system/theme.h"
#include "platform/title_bar_theme.h"
#include "private_x_display.h"
#include "support/qt_test_main.h"

#include <QQuickWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Reads one window property as an outside client of the display; the type's name and the
// text, or empty texts when the window has no such property.
struct TitleBarHint
{
    QByteArray type;
    QByteArray value;
};

class TitleBarObserver
{
public:
    TitleBarObserver() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~TitleBarObserver() { xcb_disconnect(m_connection); }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    TitleBarHint read(WId window)
    {
        TitleBarHint hint;
        const xcb_atom_t variant = atom("_GTK_THEME_VARIANT");
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, static_cast<xcb_window_t>(window), variant, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (!reply)
            return hint;
        if (reply->type != XCB_ATOM_NONE) {
            hint.type = atomName(reply->type);
            hint.value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                    xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return hint;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    QByteArray atomName(xcb_atom_t atom)
    {
        xcb_get_atom_name_reply_t *reply =
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr);
        if (!reply)
            return {};
        const QByteArray name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }

    xcb_connection_t *m_connection;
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
