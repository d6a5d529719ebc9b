#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <optional>

// The XDG desktop portal as a program sees it on a (private) bus: the appearance setting
// color-scheme through org.freedesktop.portal.Settings (Read, and ReadOne where `hasReadOne`),
// its SettingChanged signal, and the version of the file chooser where `fileChooserVersion`
// is set. serve() takes the portal's name and object on the connection; the name is given up
// again with the object. It answers on a thread of its own, as a portal in its own process
// would, so that the program's blocking calls reach it.
class FakeDesktopPortal final : public QDBusVirtualObject
{
public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString settings = QStringLiteral("org.freedesktop.portal.Settings");

    std::atomic<uint> colorScheme = 0;
    std::atomic<bool> hasReadOne = true;
    // False: a portal that hangs, which takes every question of its settings and never answers.
    std::atomic<bool> answers = true;
    // How many questions of its settings it was asked.
    std::atomic<int> settingsQuestions = 0;
    // Set before serve().
    std::optional<uint> fileChooserVersion;

    explicit FakeDesktopPortal(const QDBusConnection &connection) : m_connection(connection)
    {
        m_thread.start();
        moveToThread(&m_thread);
    }

    ~FakeDesktopPortal() override
    {
        leave();
        m_thread.quit();
        m_thread.wait();
    }

    bool serve()
    {
        return m_connection.registerVirtualObject(path, this) && m_connection.registerService(service);
    }

    void leave()
    {
        m_connection.unregisterService(service);
        m_connection.unregisterObject(path);
    }

    // Changes the setting and tells the bus, as the portal does when the user switches.
    void switchColorScheme(uint value)
    {
        colorScheme = value;
        QDBusMessage changed = QDBusMessage::createSignal(path, settings, QStringLiteral("SettingChanged"));
        changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                << QVariant::fromValue(QDBusVariant(colorScheme.load()));
        m_connection.send(changed);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        const bool asksForScheme = arguments.size() == 2
                                   && arguments.at(0).toString() == QStringLiteral("org.freedesktop.appearance")
                                   && arguments.at(1).toString() == QStringLiteral("color-scheme");
        if (message.interface() == settings) {
            ++settingsQuestions;
            if (!answers)
                return true;
        }
        if (message.interface() == settings && message.member() == QStringLiteral("ReadOne") && hasReadOne
            && asksForScheme) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(colorScheme.load()))));
            return true;
        }
        // The older method answers with the value wrapped once more.
        if (message.interface() == settings && message.member() == QStringLiteral("Read") && asksForScheme) {
            const QDBusVariant inner(colorScheme.load());
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(inner)))));
            return true;
        }
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties")
            && message.member() == QStringLiteral("Get") && fileChooserVersion && arguments.size() == 2
            && arguments.at(0).toString() == QStringLiteral("org.freedesktop.portal.FileChooser")
            && arguments.at(1).toString() == QStringLiteral("version")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*fileChooserVersion))));
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }

private:
    QDBusConnection m_connection;
    QThread m_thread;
};
