// The program's file dialogs on Wayland stay with the window that opened them: on weston (nested
// in a display of the test's own), a click on the window while a picker or save dialog waits
// leaves the chooser above the window, and the window takes no input meanwhile. Without a portal
// the program asks Qt for GTK's chooser, which on Wayland cannot name the window as its parent.
// Looked at from outside, as the clerk sees the screen.
#include "platform/dialog_platform_theme.h"
#include "platform/file_type_filters.h"
#include "platform/qt_file_dialogs.h"
#include "window_geometry.h"
#include "support/nested_weston.h"
#include "support/qt_test_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// A point of the window that nothing covers: the middle of a square of its colour.
std::optional<QPoint> uncoveredPoint(const QImage &screen)
{
    const auto ours = [&screen](int x, int y) {
        return (screen.pixel(x, y) | 0xff000000u) == OneColourWindow::colour.rgb();
    };
    for (int y = 12; y < screen.height() - 12; y += 4) {
        for (int x = 12; x < screen.width() - 12; x += 4) {
            bool all = true;
            for (int dy = -12; dy <= 12 && all; dy += 3) {
                for (int dx = -12; dx <= 12 && all; dx += 3)
                    all = ours(x + dx, y + dy);
            }
            if (all)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// What the screen showed of the window: how much of it the chooser covered once it had come,
// and how much once the window had been clicked.
struct Covered
{
    qsizetype whenShown = -1;
    qsizetype afterClick = -1;
};

// Runs one of the program's dialogs over `window`. While it is up: waits until a chooser covers
// part of the window and the screen is still, clicks the window where nothing covers it, waits
// until the screen is still again, notes both and closes the dialog.
Covered watchDialog(const QSize &windowSize, const std::function<void()> &run)
{
    const qsizetype area = qsizetype(windowSize.width()) * windowSize.height();
    Covered covered;
    qsizetype last = -1;
    int still = 0;
    QElapsedTimer running;
    QElapsedTimer sinceClick;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QImage screen = NestedWeston::grab();
        const qsizetype now = area - NestedWeston::count(screen, OneColourWindow::colour);
        still = now == last ? still + 1 : 0;
        last = now;
        bool done = running.elapsed() > 120000;  // a guard against a dialog that never shows
        if (covered.whenShown < 0 && now > 20000 && still >= 3) {
            covered.whenShown = now;
            if (const std::optional<QPoint> at = uncoveredPoint(screen)) {
                NestedWeston::click(*at);
                sinceClick.start();
                still = 0;
            } else {
                done = true;
            }
        } else if (covered.whenShown >= 0 && sinceClick.isValid()) {
            // Once clicked, the screen is looked at until it has been still for a while: a
            // chooser that stays above changes nothing, so this shows that nothing happens.
            if (sinceClick.elapsed() > 1500 && still >= 5) {
                covered.afterClick = now;
                done = true;
            }
        }
        if (done) {
            poll.stop();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(widget))
                    dialog->reject();
            }
        }
    });
    running.start();
    poll.start();
    run();
    return covered;
}

}  // namespace

class FileDialogOwnerWaylandTest : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        NestedWeston::start();
        qputenv("GSETTINGS_BACKEND", "memory");
        qputenv("NO_AT_BRIDGE", "1");
        // No session bus: no portal can answer, and the program asks Qt for GTK's chooser.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        chooseDialogPlatformTheme();
    }

private slots:
    void initTestCase()
    {
        if (!NestedWeston::skipReason().isEmpty())
            QSKIP(qPrintable(NestedWeston::skipReason()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    }

    void theChooserStaysAboveTheWindowThatWaitsForIt_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("attachment picker") << QStringLiteral("attachment");
        QTest::newRow("picture picker") << QStringLiteral("picture");
        QTest::newRow("save dialog") << QStringLiteral("save");
        QTest::newRow("backup chooser") << QStringLiteral("backup");
    }

    void theChooserStaysAboveTheWindowThatWaitsForIt()
    {
        QFETCH(QString, dialog);
        NestedWeston::parkPointer();
        // As large as the program's first window on this screen, so that the chooser leaves
        // some of it in view.
        QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size =
            initialWindowGeometry(screenFreeArea(screen->geometry(), screen->availableGeometry(), false)).size();
        OneColourWindow window;
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qsizetype area = qsizetype(size.width()) * size.height();
        QVERIFY(QTest::qWaitFor(
            [&] { return NestedWeston::count(NestedWeston::grab(), OneColourWindow::colour) == area; }, 30000));
        window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), 30000);

        const Covered covered = watchDialog(size, [&dialog] {
            if (dialog == QLatin1String("attachment"))
                QtFileOpenPicker().pickFile(PickKind::anyFile);
            else if (dialog == QLatin1String("picture"))
                QtFileOpenPicker().pickFile(PickKind::images);
            else if (dialog == QLatin1String("save"))
                QtFileSaveDialog().chooseSavePath(QStringLiteral("导出"), QStringLiteral("工作周报.docx"));
            else
                QtFileDialogs::chooseOpenPath(QStringLiteral("选择Ombrel备份文件"), FileTypeFilters::backups());
        });
        QVERIFY2(covered.whenShown > 0, "no chooser came over the window");
        QVERIFY2(covered.afterClick >= 0, "no place of the window was left to click");
        QVERIFY2(covered.afterClick >= covered.whenShown,
                 qPrintable(QStringLiteral("the click put the chooser behind the window: %1 pixels covered, then %2")
                                .arg(covered.whenShown)
                                .arg(covered.afterClick)));
        QCOMPARE(window.presses, 0);
    }
};

LEDRA_QTEST_MAIN(FileDialogOwnerWaylandTest)
#include "file_dialog_owner_wayland_test.moc"
