// The program's file dialogs through the desktop portal belong to the window that opened them:
// the portal is handed that window as the chooser's parent ("x11:" and its id in hexadecimal)
// and asked for a modal chooser, with filters that name the types (each name as shown, with no
// blank at its end). The portal here is the tests' stand-in, started by a private session bus
// as a desktop session starts the real one; it notes each question, and the test answers it
// as a clerk who cancels. A portal that stops answering (the stand-in stopped) gives way to
// the program's own dialog within a moment.
#include "app/private_x_display.h"
#include "platform/dialog_platform_theme.h"
#include "platform/qt_file_dialogs.h"
#include "support/fake_desktop_portal.h"
#include "support/portal_theme_ready.h"
#include "support/private_session_bus.h"
#include "support/qt_test_main.h"
#include "support/stopped_process.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <csignal>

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
        QTest::newRow("attachment") << QStringLiteral("OpenFile") << QString() << QStringLiteral("常用附件: ");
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

    // Runs last: the stand-in is stopped, as a portal that hangs after the start, and goes on
    // once the test is over. The program's own chooser comes instead of a chooser the window
    // would wait for without a word; what the clerk picks in it is used, and the portal is asked
    // nothing, so that no late chooser of its own turns up.
    void aPortalThatStopsAnsweringGivesWayToTheProgramsOwnChooser()
    {
        QQuickWindow owner;
        owner.setGeometry(100, 100, 640, 480);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("迎检通知.pdf"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 ombrel") > 0);
        file.close();

        const QDBusReply<uint> portalPid =
            QDBusConnection::sessionBus().interface()->servicePid(FakeDesktopPortal::service);
        QVERIFY(portalPid.isValid());
        QVERIFY(StoppedProcess::stop(pid_t(portalPid.value())));
        const auto goOn = qScopeGuard([&portalPid] { ::kill(pid_t(portalPid.value()), SIGCONT); });
        const qsizetype before = questions().size();

        // The clerk picks the file in Qt's own dialog once it shows (its list is Qt's own).
        bool ownDialog = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                const auto *list = dialog ? dialog->findChild<QTreeView *>() : nullptr;
                if (!list || !dialog->isVisible())
                    continue;
                ownDialog = true;
                poll.stop();
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        poll.start();
        const QFuture<std::optional<PickedFile>> picked = QtFileOpenPicker().pickFile(PickKind::anyFile);
        poll.stop();
        QVERIFY2(ownDialog, "no chooser of the program's own came");
        QTRY_VERIFY(picked.isFinished());
        QVERIFY(picked.result());
        QCOMPARE(picked.result()->name, QStringLiteral("迎检通知.pdf"));
        QCOMPARE(picked.result()->bytes, QByteArray("%PDF-1.4 ombrel"));
        QCOMPARE(questions().size(), before);
    }
};

LEDRA_QTEST_MAIN(PortalDialogOwnerX11Test)
#include "portal_dialog_owner_x11_test.moc"
