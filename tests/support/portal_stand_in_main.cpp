// The desktop portal of the tests as a program of its own, for a private bus that starts it
// when a program asks for it (D-Bus activation) and for tests whose program reaches the portal
// through Qt itself:
//   ledra_portal_stand_in [--color-scheme N] [--record FILE]
// It serves the colour scheme N (default 0) and a file chooser, and writes each question of the
// chooser to FILE as one line of JSON (method, parent_window, title, modal, filters, request).
// A test answers a question by sending the Response signal on its request's path.
#include "support/fake_desktop_portal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&arguments](const QString &name) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };

    // Started by the bus, it answers on the bus that started it.
    const QDBusConnection bus =
        qEnvironmentVariableIsSet("DBUS_STARTER_ADDRESS")
            ? QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("ledra-portal-stand-in"))
            : QDBusConnection::sessionBus();
    FakeDesktopPortal portal(bus);
    portal.colorScheme = option(QStringLiteral("--color-scheme")).toUInt();
    portal.fileChooserVersion = 3;
    const QString record = option(QStringLiteral("--record"));
    QMutex writing;
    portal.chooserAsked = [&record, &writing](const FakeDesktopPortal::ChooserQuestion &question) {
        if (record.isEmpty())
            return;
        const QJsonObject line{{QStringLiteral("method"), question.method},
                               {QStringLiteral("parent_window"), question.parentWindow},
                               {QStringLiteral("title"), question.title},
                               {QStringLiteral("modal"), question.modal},
                               {QStringLiteral("filters"), QJsonArray::fromStringList(question.filters)},
                               {QStringLiteral("request"), question.request}};
        const QMutexLocker lock(&writing);
        QFile file(record);
        if (file.open(QIODevice::Append))
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    };
    if (!bus.isConnected() || !portal.serve())
        return 1;
    // Ends with the bus, which is the test's own and ends with it. The process that started it
    // is no guide: the bus starts a service through a helper process that ends once the
    // service has taken its name, so a stand-in that ended with its parent ended soon after it
    // started, and the bus had to start it again for the next question.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    watch.start(200);
    return application.exec();
}
