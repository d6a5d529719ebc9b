// The program's file dialogs belong to the window that opened them, on an X11 desktop without a
// desktop portal: GTK's chooser (which the program asks Qt for) and Qt's own dialog are
// transient for that window and modal, so that a click on the window never puts them behind
// it. Looked at from outside, as the window manager sees them.
#include "app/private_x_display.h"
#include "platform/dialog_platform_theme.h"
#include "platform/qt_file_dialogs.h"
#include "support/qt_test_main.h"
#include "support/x11_desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QQuickWindow>
#include <QTimer>

namespace {

// What the window manager saw of the dialog that came up over the owner.
struct SeenDialog
{
    xcb_window_t transientFor = XCB_WINDOW_NONE;
    QList<QByteArray> states;
};

// Runs one of the program's dialogs; while it is up, waits for a shown window that names a
// transient parent, notes what it says and closes the dialog.
template<class Run>
std::optional<SeenDialog> watchDialog(X11Client &x11, Run run)
{
    std::optional<SeenDialog> seen;
    QTimer poll;
    poll.setInterval(50);
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (xcb_window_t window : x11.shownWindows()) {
            const QList<uint32_t> parent = x11.cardinals(window, "WM_TRANSIENT_FOR");
            if (!parent.isEmpty())
                seen = SeenDialog{parent.constFirst(), x11.states(window)};
        }
        // Closed once seen, or after a generous guard against a dialog that never shows.
        if (seen || ++polls > 600) {
            poll.stop();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(widget))
                    dialog->reject();
            }
        }
    });
    poll.start();
    run();
    return seen;
}

}  // namespace

class FileDialogOwnerX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        PrivateXDisplay::start();
        qputenv("GSETTINGS_BACKEND", "memory");
        qputenv("NO_AT_BRIDGE", "1");
        // No session bus: no portal can answer, and the program asks Qt for GTK's chooser.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        chooseDialogPlatformTheme();
    }

private slots:
    void initTestCase()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateXDisplay::skipReason()));
    }

    void theDialogIsTransientForAndModalToTheWindowThatOpenedIt_data()
    {
        QTest::addColumn<bool>("gtk");
        QTest::addColumn<bool>("save");
        QTest::newRow("GTK's chooser, open") << true << false;
        QTest::newRow("GTK's chooser, save") << true << true;
        QTest::newRow("Qt's own dialog, open") << false << false;
        QTest::newRow("Qt's own dialog, save") << false << true;
    }

    void theDialogIsTransientForAndModalToTheWindowThatOpenedIt()
    {
        QFETCH(bool, gtk);
        QFETCH(bool, save);
        if (gtk && qEnvironmentVariable("QT_QPA_PLATFORMTHEME") != QLatin1String("gtk3"))
            QSKIP("Qt's GTK platform theme is not installed (scripts/install adds qt6-gtk-platformtheme)");
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !gtk);
        X11Client x11(qEnvironmentVariable("DISPLAY"));
        QVERIFY(x11.connected());

        QQuickWindow owner;
        owner.setTitle(QStringLiteral("Ombrel"));
        owner.setGeometry(100, 100, 640, 480);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        const std::optional<SeenDialog> seen = watchDialog(x11, [save] {
            if (save)
                (void)QtFileSaveDialog().chooseSavePath(QStringLiteral("导出数据备份"), QStringLiteral("备份.ombak"));
            else
                (void)QtFileOpenPicker().pickFile(PickKind::anyFile);
        });
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        QVERIFY2(seen, "no dialog window named a transient parent");
        QCOMPARE(seen->transientFor, xcb_window_t(owner.winId()));
        QVERIFY2(seen->states.contains("_NET_WM_STATE_MODAL"), seen->states.join(' ').constData());
    }
};

LEDRA_QTEST_MAIN(FileDialogOwnerX11Test)
#include "file_dialog_owner_x11_test.moc"
