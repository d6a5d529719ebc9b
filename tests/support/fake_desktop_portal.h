#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <optional>

// The XDG desktop portal as a program sees it on a (private) bus: the appearance setting
// color-scheme through org.freedesktop.portal.Settings (Read, and ReadOne where `hasReadOne`),
// its SettingChanged signal, and the version of the file chooser where `fileChooserVersion`
// is set, with its OpenFile and SaveFile questions (each handed to `chooserAsked` and answered
// with the request's object path, on which the test then sends the chooser's Response). serve()
// takes the portal's name and object on the connection; the name is given up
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
    // False: a portal that hangs, which takes every question and never answers.
    std::atomic<bool> answers = true;
    // True: a slow portal, which keeps the questions of its settings until releaseAnswers().
    std::atomic<bool> holdsAnswers = false;
    // How many questions of its settings it was asked.
    std::atomic<int> settingsQuestions = 0;
    // Set before serve().
    std::optional<uint> fileChooserVersion;

    // One question of the file chooser, as the program asked it.
    struct ChooserQuestion
    {
        QString method;        // "OpenFile" or "SaveFile"
        QString parentWindow;  // "x11:<hex id>", or empty
        QString title;
        bool modal = false;
        QStringList filters;  // each as "name: pattern pattern"
        QString request;      // the object path of the request that the Response goes to
    };
    // Called on the portal's thread for each question; set before serve().
    std::function<void(const ChooserQuestion &)> chooserAsked;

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

    bool serve() { return m_connection.registerVirtualObject(path, this) && m_connection.registerService(service); }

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

    // Answers the questions kept so far, and the later ones at once.
    void releaseAnswers()
    {
        QList<QDBusMessage> kept;
        {
            const QMutexLocker lock(&m_keptLock);
            holdsAnswers = false;
            kept.swap(m_kept);
        }
        for (const QDBusMessage &message : kept)
            answer(message, m_connection);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == settings) {
            ++settingsQuestions;
            const QMutexLocker lock(&m_keptLock);
            if (holdsAnswers) {
                m_kept.append(message);
                return true;
            }
        }
        if (!answers)
            return true;
        return answer(message, connection);
    }

    // The answer to a question that the portal answers.
    bool answer(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QList<QVariant> arguments = message.arguments();
        const bool asksForScheme = arguments.size() == 2
                                   && arguments.at(0).toString() == QStringLiteral("org.freedesktop.appearance")
                                   && arguments.at(1).toString() == QStringLiteral("color-scheme");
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
        if (message.interface() == QStringLiteral("org.freedesktop.portal.FileChooser") && fileChooserVersion
            && (message.member() == QStringLiteral("OpenFile") || message.member() == QStringLiteral("SaveFile"))
            && arguments.size() == 3) {
            const ChooserQuestion question = readChooserQuestion(message);
            if (chooserAsked)
                chooserAsked(question);
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(question.request))));
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }

    // The filters option a(sa(us)) as "name: pattern pattern" texts.
    static QStringList readFilters(const QVariant &value)
    {
        QStringList filters;
        if (!value.canConvert<QDBusArgument>())
            return filters;
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString name;
            QStringList patterns;
            argument.beginStructure();
            argument >> name;
            argument.beginArray();
            while (!argument.atEnd()) {
                uint kind = 0;
                QString pattern;
                argument.beginStructure();
                argument >> kind >> pattern;
                argument.endStructure();
                patterns << pattern;
            }
            argument.endArray();
            argument.endStructure();
            // The name as sent: a blank Qt leaves at its end shows in the chooser.
            filters << name + QStringLiteral(": ") + patterns.join(QLatin1Char(' '));
        }
        argument.endArray();
        return filters;
    }

private:
    static ChooserQuestion readChooserQuestion(const QDBusMessage &message)
    {
        const QList<QVariant> arguments = message.arguments();
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.at(2));
        ChooserQuestion question;
        question.method = message.member();
        question.parentWindow = arguments.at(0).toString();
        question.title = arguments.at(1).toString();
        question.modal = options.value(QStringLiteral("modal")).toBool();
        question.filters = readFilters(options.value(QStringLiteral("filters")));
        // The request's path as the portal makes it: the caller's name without its colon and
        // with '_' for '.', and the caller's token.
        const QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        question.request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                               .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        return question;
    }

    QDBusConnection m_connection;
    QThread m_thread;
    QMutex m_keptLock;
    QList<QDBusMessage> m_kept;
};
