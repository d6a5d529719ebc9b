#pragma once

// An X display of a test's own and a client on it that looks at the program's windows as a
// window manager would: their geometry and properties, and the messages a program sends the
// window manager. No window manager runs: top-level windows are children of the root, placed
// where their program asks.

#include "support/ready_line_program.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// Xvfb with one screen of the given size, on a display number it picks itself.
class XvfbScreen
{
public:
    explicit XvfbScreen(QSize size)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_skipReason = QStringLiteral("Xvfb is not installed (scripts/install adds it)");
            return;
        }
        const std::string screen = std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24";
        const std::string number = m_server.start(QFile::encodeName(xvfb).toStdString(),
                                                  {"-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", screen});
        if (number.empty())
            m_skipReason = QStringLiteral("Xvfb did not start");
        else
            m_display = QStringLiteral(":") + QString::fromStdString(number);
    }

    QString display() const { return m_display; }
    // Empty when the display runs.
    QString skipReason() const { return m_skipReason; }

private:
    ReadyLineProgram m_server;
    QString m_display;
    QString m_skipReason;
};

// A client message sent to the root window (a request to the window manager, a piece of a
// startup notification).
struct RootMessage
{
    QByteArray type;
    xcb_window_t window = XCB_WINDOW_NONE;
    int format = 0;
    uint32_t data32[5] = {};
    QByteArray data8;
};

class X11Client
{
public:
    // The display named, or DISPLAY's without a name.
    explicit X11Client(const QString &display = QString())
        : m_connection(xcb_connect(display.isEmpty() ? nullptr : display.toLatin1().constData(), nullptr))
    {
    }
    ~X11Client() { xcb_disconnect(m_connection); }
    X11Client(const X11Client &) = delete;
    X11Client &operator=(const X11Client &) = delete;

    bool connected() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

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

    // What a desktop's panels leave free, as a window manager announces it (_NET_WORKAREA).
    void setWorkArea(const QRect &area)
    {
        const uint32_t values[4] = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
                                    uint32_t(area.height())};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root(), atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32,
                            4, values);
        xcb_flush(m_connection);
    }

    // The 32-bit values of a window's property, empty when it has none.
    QList<uint32_t> cardinals(xcb_window_t window, const char *property)
    {
        QList<uint32_t> values;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                values.append(data[i]);
        }
        std::free(reply);
        return values;
    }

    // A window's property as its type's name and its bytes; empty texts when it has none.
    struct Property
    {
        QByteArray type;
        QByteArray value;
    };
    Property property(xcb_window_t window, const char *name)
    {
        Property read;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (reply && reply->type != XCB_ATOM_NONE) {
            read.type = atomName(reply->type);
            read.value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                    xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return read;
    }

    // The names of the atoms in a window's _NET_WM_STATE.
    QList<QByteArray> states(xcb_window_t window)
    {
        QList<QByteArray> names;
        for (uint32_t state : cardinals(window, "_NET_WM_STATE"))
            names.append(atomName(state));
        return names;
    }

    // The shown top-level windows, in stacking order, optionally of one process (_NET_WM_PID).
    QList<xcb_window_t> shownWindows(std::optional<qint64> pid = std::nullopt)
    {
        QList<xcb_window_t> windows;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root()), nullptr);
        if (!tree)
            return windows;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable)
                continue;
            if (pid && cardinals(children[i], "_NET_WM_PID") != QList<uint32_t>{uint32_t(*pid)})
                continue;
            windows.append(children[i]);
        }
        std::free(tree);
        return windows;
    }

    QRect geometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const QRect rect = reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
        std::free(reply);
        return rect;
    }

    // From now on, the client messages that programs send the root window are collected.
    void watchRoot()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    // The root messages that arrived since the last call.
    QList<RootMessage> takeRootMessages()
    {
        QList<RootMessage> messages;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
                RootMessage message;
                message.type = atomName(client->type);
                message.window = client->window;
                message.format = client->format;
                std::memcpy(message.data32, client->data.data32, sizeof(message.data32));
                message.data8 = QByteArray(reinterpret_cast<const char *>(client->data.data8), 20);
                messages.append(message);
            }
            std::free(event);
        }
        return messages;
    }

private:
    xcb_connection_t *m_connection;
};
