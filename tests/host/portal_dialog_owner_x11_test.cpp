// The program's file dialogs through the desktop portal belong to the window that opened them:
// the portal is handed that window as the chooser's parent ("x11:" and its id in hexadecimal)
// and asked for a modal chooser, with filters that name the types. The portal here is the
// tests' stand-in, started by a private session bus as a desktop session starts the real one;
// it notes each question, and the test answers it as a clerk who cancels.
#include "app/private_x_display.h"
#include "platform/dialog_platform_theme.h"
#include "platform/qt_file_dialogs.h"
#include "support/fake_desktop_portal.h"
#include "support/portal_theme_ready.h"
#include "support/private_session_bus.h"
#include "support/qt_test_main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

struct PortalScene
{
    QTemporaryDir folder;
    QString record;
    std::unique_ptr<PrivateSessionBus> bus;
    QString skipReason;
};

PortalScene &scene()
{
    static PortalScene portal;
    return portal;
}

// The questions the stand-in noted, in order.
QList<QJsonObject> questions()
{
    QList<QJsonObject> asked;
    QFile file(scene().record);
    if (!file.open(QIODevice::ReadOnly))
        return asked;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            asked.append(QJsonDocument::fromJson(line).object());
    }
    return asked;
}

}  // namespace

class PortalDialogOwnerX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        PrivateXDisplay::start();
        PortalScene &portal = scene();
        portal.record = portal.folder.filePath(QStringLiteral("questions.jsonl"));
        if (!PrivateSessionBus::describeService(portal.folder.path(), FakeDesktopPortal::service,
                                                QStringLiteral(PORTAL_STAND_IN " --record ") + portal.record)) {
            portal.skipReason = QStringLiteral("the portal's service file could not be written");
            return;
        }
        portal.bus = std::make_unique<PrivateSessionBus>(false, portal.folder.path());
        if (portal.bus->address().isEmpty()) {
            portal.skipReason = QStringLiteral("dbus-daemon is not installed (scripts/install adds it)");
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", portal.bus->address().toUtf8());
        // The portal starts as in a desktop session, and the program then chooses its theme.
        const QString name = QStringLiteral("ledra-portal-starter");
        bool running = false;
        {
            const QDBusConnection connection = QDBusConnection::connectToBus(portal.bus->address(), name);
            if (connection.interface())
                connection.interface()->startService(FakeDesktopPortal::service);
            for (int tries = 0; tries < 100 && !running; ++tries) {
                running = portalFileChooserRuns(connection);
                // A poll for the portal's chooser: the started service says nothing once it
                // serves, and this process runs no event loop to hear it.
                if (!running)
                    QThread::msleep(100);
            }
        }
        QDBusConnection::disconnectFromBus(name);
        if (!running)
            portal.skipReason = QStringLiteral("the stand-in portal did not start");
        else
            chooseDialogPlatformTheme();
    }

private slots:
    void initTestCase()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateXDisplay::skipReason()));
        if (!scene().skipReason.isEmpty())
            QSKIP(qPrintable(scene().skipReason));
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), QStringLiteral("xdgdesktopportal"));
        QVERIFY(waitForPortalTheme());
    }

    void thePortalGetsTheWindowAsParentAndTheTypesAsFilters_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("suggestedName");
        QTest::addColumn<QString>("firstFilter");
        QTest::newRow("attachment") << QStringLiteral("OpenFile") << QString() << QStringLiteral("常用附件");
        QTest::newRow("backup") << QStringLiteral("SaveFile") << QStringLiteral("Ombrel备份-20261217-0930.ombak")
                                << QStringLiteral("Ombrel 备份: *.ombak *.OMBAK");
        QTest::newRow("Word export") << QStringLiteral("SaveFile") << QStringLiteral("工作周报_2026-12-14.docx")
                                     << QStringLiteral("Word 文档: *.docx *.DOCX");
    }

    void thePortalGetsTheWindowAsParentAndTheTypesAsFilters()
    {
        QFETCH(QString, method);
        QFETCH(QString, suggestedName);
        QFETCH(QString, firstFilter);
        QQuickWindow owner;
        owner.setGeometry(100, 100, 640, 480);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        // Answers the stand-in's new question (again and again, until the dialog has returned:
        // the program listens for the answer only once the portal has taken the question).
        const qsizetype before = questions().size();
        QDBusConnection answering =
            QDBusConnection::connectToBus(scene().bus->address(), QStringLiteral("ledra-answer"));
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QList<QJsonObject> asked = questions();
            if (asked.size() <= before)
                return;
            QDBusMessage cancelled = QDBusMessage::createSignal(
                asked.last().value(QStringLiteral("request")).toString(),
                QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            cancelled << uint(1) << QVariantMap();
            answering.send(cancelled);
        });
        poll.start();
        if (method == QLatin1String("SaveFile")) {
            const QFuture<std::optional<QString>> chosen =
                QtFileSaveDialog().chooseSavePath(QStringLiteral("导出"), suggestedName);
            QVERIFY(chosen.isFinished() && !chosen.result());
        } else {
            const QFuture<std::optional<PickedFile>> picked = QtFileOpenPicker().pickFile(PickKind::anyFile);
            QVERIFY(picked.isFinished() && !picked.result());
        }
        poll.stop();
        QDBusConnection::disconnectFromBus(QStringLiteral("ledra-answer"));

        const QList<QJsonObject> asked = questions();
        QCOMPARE(asked.size(), before + 1);
        const QJsonObject question = asked.last();
        QCOMPARE(question.value(QStringLiteral("method")).toString(), method);
        QCOMPARE(question.value(QStringLiteral("parent_window")).toString(),
                 QStringLiteral("x11:") + QString::number(owner.winId(), 16));
        QVERIFY(question.value(QStringLiteral("modal")).toBool());
        const QJsonArray filters = question.value(QStringLiteral("filters")).toArray();
        QVERIFY(filters.size() >= 2);
        QVERIFY2(filters.first().toString().startsWith(firstFilter), qPrintable(filters.first().toString()));
        QCOMPARE(filters.last().toString(), QStringLiteral("所有文件: *"));
    }
};

LEDRA_QTEST_MAIN(PortalDialogOwnerX11Test)
#include "portal_dialog_owner_x11_test.moc"
