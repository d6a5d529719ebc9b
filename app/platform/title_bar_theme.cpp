#include "platform/title_bar_theme.h"

#include "design_system/theme.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#if QT_CONFIG(xcb)
// The atom of that name on the connection; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t titleBarAtom(xcb_connection_t *connection, const QByteArray &name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

}  // namespace

bool TitleBarTheme::apply(QWindow *window, bool dark)
{
    if (!window)
        return false;
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_atom_t variant = titleBarAtom(connection, QByteArrayLiteral("_GTK_THEME_VARIANT"));
    const xcb_atom_t utf8 = titleBarAtom(connection, QByteArrayLiteral("UTF8_STRING"));
    if (variant == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return false;
    const QByteArray value = dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), variant, utf8, 8,
                        static_cast<uint32_t>(value.size()), value.constData());
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(dark);
    return false;
#endif
}

void TitleBarTheme::follow(Theme *theme, QWindow *window)
{
    if (!theme || !window)
        return;
    apply(window, theme->dark());
    QObject::connect(theme, &Theme::modeChanged, window, [theme, window] { apply(window, theme->dark()); });
}
