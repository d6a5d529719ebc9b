// The first window fits the screen on Wayland, where the platform names no free area: on weston
// (nested in a display of the test's own, its panel at the top), the window placed as the program
// places its first window shows whole, none of it under the panel or off the screen.
#include "window_geometry.h"

#include "support/nested_weston.h"
#include "support/qt_test_main.h"

#include <QGuiApplication>
#include <QScreen>

class WindowGeometryWaylandTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { NestedWeston::start(); }

private slots:
    void initTestCase()
    {
        if (!NestedWeston::skipReason().isEmpty())
            QSKIP(qPrintable(NestedWeston::skipReason()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    void theFirstWindowShowsWholeBesideThePanel()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // What the program learns on Wayland: the whole screen, no free area.
        QCOMPARE(screen->availableGeometry(), screen->geometry());
        const QRect place = initialWindowGeometry(screenFreeArea(
            screen->geometry(), screen->availableGeometry(), !QGuiApplication::platformName().startsWith("wayland")));
        NestedWeston::parkPointer();
        OneColourWindow window;
        window.setGeometry(place);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qsizetype area = qsizetype(place.width()) * place.height();
        // The window's pixels on the screen, once it has drawn and the compositor has placed it.
        qsizetype shown = -1;
        const bool whole = QTest::qWaitFor(
            [&] {
                shown = NestedWeston::count(NestedWeston::grab(), OneColourWindow::colour);
                return shown == area;
            },
            30000);
        QVERIFY2(whole, qPrintable(QStringLiteral("%1 of the window's %2 x %3 pixels are hidden")
                                       .arg(area - shown)
                                       .arg(place.width())
                                       .arg(place.height())));
    }
};

LEDRA_QTEST_MAIN(WindowGeometryWaylandTest)
#include "window_geometry_wayland_test.moc"
