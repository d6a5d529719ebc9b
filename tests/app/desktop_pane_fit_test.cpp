// The desktop shell in a 1440 x 900 window, as a clerk sees it: what the right-hand pane shows
// is not cut off by its edges.
#include "desktop_scene.h"
#include "support/qt_test_main.h"

namespace {

// Whether the whole of the item is drawn: inside the window and inside every ancestor that
// clips what it holds.
bool shownWhole(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF window(QPointF(0, 0), item->window()->size());
    if (!window.contains(rect))
        return false;
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return false;
    }
    return true;
}

}  // namespace

class DesktopPaneFitTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // 2026 has a month of six weeks in each row of month cards, the tallest year the board
    // shows: its totals line stays whole at the foot of the board, and the cards above it
    // scroll to the last one when they need to.
    void theYearViewsTotalsShowWhole()
    {
        DesktopScene scene(1440, 900);
        scene.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("side-nav-calendar")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-seg-年")));
        scene.click(scene.item(QStringLiteral("cal-seg-年")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-year")));
        QTRY_VERIFY(shownWhole(scene.item(QStringLiteral("cal-year-foot"))));
        QVERIFY(scene.text(QStringLiteral("cal-year-foot")).startsWith(QStringLiteral("2026 年共 0 项")));

        QQuickItem *cards = scene.item(QStringLiteral("cal-year-cards"));
        QVERIFY(cards);
        cards->setProperty("contentY", std::max(0.0, cards->property("contentHeight").toReal() - cards->height()));
        QTRY_VERIFY(shownWhole(scene.item(QStringLiteral("cal-heat-2026-12-31"))));
        QVERIFY(shownWhole(scene.item(QStringLiteral("cal-year-foot"))));
        // The switcher's thumb has come to rest under "年".
        QQuickItem *thumb = scene.item(QStringLiteral("cal-seg-thumb"));
        QQuickItem *yearSegment = scene.item(QStringLiteral("cal-seg-年"));
        QTRY_COMPARE(thumb->mapToScene(QPointF()).x(), yearSegment->mapToScene(QPointF()).x());
        scene.saveScreen(QStringLiteral("desktop_calendar_year_2026_1440.png"));
    }
};

LEDRA_QTEST_MAIN(DesktopPaneFitTest)
#include "desktop_pane_fit_test.moc"
