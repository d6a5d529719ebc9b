// The desktop shell in a 1440 x 900 window, as a clerk sees it: what the right-hand pane shows
// is not cut off by its edges (the year view's totals, the cards of a task's stages).
#include "desktop_scene.h"
#include "core/rules/notify_templates.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/sync_settings_rows.h"
#include "pages/tasks/detail/stage_strip_checks.h"
#include "support/qt_test_main.h"
#include "support/typed_keys.h"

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

    // A stage added in the detail pane is highlighted and its card shows whole, with no card
    // cut off at the strip's left edge; a notify template applied in that card goes to it.
    // Picking the first tab again shows the first card whole.
    void aStageAddedInThePaneShowsWholeAndTakesItsWrites()
    {
        DesktopScene scene(1440, 900);
        waitFor(writeSettingRow(
            scene.db, QString::fromLatin1(kNotifyTemplatesSettingKey),
            encodeNotifyTemplates(
                {NotifyTemplate{QStringLiteral("nt1"), QStringLiteral("报送"), {{QStringLiteral("财政局"), {}}}}})));
        const qint64 id = scene.addTask(QStringLiteral("年度预算报送"), kDesktopNow.addDays(3));
        const QString key = QString::number(id);
        const QString first = waitFor(enableMultiStages(scene.db, key))->firstStageId();
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(id));
        scene.click(scene.row(id));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-card-") + first));

        scene.click(scene.item(QStringLiteral("stage-add-tab")));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-name-field")));
        QQuickItem *nameEditor =
            findShownItem(scene.item(QStringLiteral("stage-name-field")), QStringLiteral("formTextEditor"));
        QTRY_VERIFY(nameEditor->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(typeKeyByKey(scene.window, QStringLiteral("审核报送")));
        QTest::keyClick(&scene.window, Qt::Key_Return);
        QTRY_COMPARE(scene.container->tasks().taskStagesCacheProvider().record(key)->list().size(), 2);
        const QString added = scene.container->tasks().taskStagesCacheProvider().record(key)->list().at(1).id();
        const QStringList both{first, added};
        QTRY_VERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, added));
        scene.saveScreen(QStringLiteral("desktop_detail_stage_added_1440.png"));

        QQuickItem *card = scene.item(QStringLiteral("stage-card-") + added);
        QQuickItem *templates = findShownItem(card, QStringLiteral("partners-template-entry"));
        scrollIntoView(templates);
        scene.click(templates);
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-apply-0")));
        scene.click(scene.item(QStringLiteral("notify-template-apply-0")));
        QTRY_COMPARE(storedStageRecord(scene.db, id)->notices().value(added).size(), 1);
        QVERIFY(storedStageRecord(scene.db, id)->notices().value(first).isEmpty());

        scene.click(scene.item(QStringLiteral("stage-tab-") + first));
        QTRY_VERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, first));
    }
};

LEDRA_QTEST_MAIN(DesktopPaneFitTest)
#include "desktop_pane_fit_test.moc"
