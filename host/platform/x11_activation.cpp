/*
 * Talks to the X server directly to raise a window for a launch and to end that launch's startup
 * notification. The activation request depends on a time parsed from the startup id, while the
 * notification message goes out even without one. Both are client messages sent to the root
 * window, which is looked up from the window itself. Builds without xcb keep the parsing, but
 * activation just returns false.
 */
#include "platform/x11_activation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>

#include <algorithm>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

#if QT_CONFIG(xcb)
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // Waits for the server's answer. The 0 asks it to create a name it does not know yet; a failed
    // request gives XCB_ATOM_NONE. The reply belongs to the caller, and free accepts null.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return root;
}

// The startup notification message, in pieces of 20 bytes: the first as
// _NET_STARTUP_INFO_BEGIN, the others as _NET_STARTUP_INFO, the text ending with its NUL.
void sendStartupMessage(xcb_connection_t *connection, xcb_window_t root, const QByteArray &message)
{
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    // The NUL counts towards the pieces: a text of 40 bytes becomes 41 and goes out as 20, 20 and
    // 1.
    const QByteArray text = message + '\0';
    for (qsizetype sent = 0; sent < text.size(); sent += 20) {
        // Zeroed for each piece, so the bytes after a short last one are zeros.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, text.constData() + sent, size_t(std::min<qsizetype>(20, text.size() - sent)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
}
#endif

}  // namespace

quint32 startupIdTime(const QString &startupId)
{
    // "app_TIME12345" gives 12345. The time has to end the id, and digits too large for 32 bits
    // make toUInt fail, which gives 0.
    static const QRegularExpression time(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch match = time.match(startupId);
    bool ok = false;
    const quint32 value = match.hasMatch() ? match.captured(1).toUInt(&ok) : 0;
    return ok ? value : 0;
}

bool activateForLaunch(QWindow *window, const QString &startupId)
{
#if QT_CONFIG(xcb)
    // Null when the application runs on another platform plugin, such as wayland.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!window || !connection || startupId.isEmpty())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return false;
    if (const quint32 time = startupIdTime(startupId)) {
        // Source 1: an application's request on behalf of its user, at the launcher's time.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1;
        event.data.data32[1] = time;
        event.data.data32[2] = XCB_WINDOW_NONE;
        // The event names the window to activate but is sent to the root, where the window manager
        // listens with these masks.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }
    sendStartupMessage(connection, root, QByteArrayLiteral("remove: ID=") + startupId.toLatin1());
    // xcb buffers requests, so without this they could wait unsent. True means that the messages
    // were sent, not that the window manager granted the focus.
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(startupId);
    return false;
#endif
}
