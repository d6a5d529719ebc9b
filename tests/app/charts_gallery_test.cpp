// The trend chart card, the activity heatmap and the event card: rendered offscreen, light
// and dark, narrow and wide, with fixture activity and without, to PNG files in the screens
// folder; then clicked and hovered, and checked for what they show.
#include "core/reports/trend_options.h"
#include "design_system/activity_days.h"
#include "design_system/event_share_card.h"
#include "design_system/heatmap_canvas.h"
#include "design_system/theme.h"
#include "design_system/trend_chart_state.h"
#include "design_system/trend_plot.h"
#include "find_item.h"
#include "screenshot_rows.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2026, 10, 15), QTime(15, 30));

// Activity on most days of 2026 up to today, busier towards autumn, with quiet weekends.
ActivityDays fixtureActivity()
{
    ActivityDays days;
    for (QDate date(2026, 1, 1); date <= kNow.date(); date = date.addDays(1)) {
        const int n = date.dayOfYear();
        const bool weekend = date.dayOfWeek() >= 6;
        const int created = weekend ? (n % 5 == 0 ? 1 : 0) : (n * 7 + n / 30) % (2 + n / 60);
        const int completed = weekend ? 0 : (n * 3 + 1) % (2 + n / 70);
        if (created + completed == 0)
            continue;
        DayActivity &entry = days.map.entryFor(QDateTime(date, QTime(9, 0)));
        entry.created = created;
        entry.completed = completed;
    }
    return days;
}

// One window with the charts gallery, on its own engine; the scene's home stays without a
// container, as the gallery reaches no provider.
class ChartsScene : public ScreenScene
{
public:
    ChartsScene(int width, int height, bool dark = false) : ScreenScene(width, height, dark, kNow)
    {
        theme()->setAccent(QStringLiteral("blue"));
        const ActivityDays activity = fixtureActivity();
        for (TrendChartState *chart : {&m_daily, &m_month, &m_weekly, &m_empty}) {
            chart->setNow(kNow);
            chart->setByDay(activity);
        }
        m_empty.setByDay({});
        m_month.selectRange(1);
        m_weekly.selectRange(1);
        m_weekly.selectGranularity(1);
        const QVariantMap properties{{QStringLiteral("dailyChart"), QVariant::fromValue(&m_daily)},
                                     {QStringLiteral("monthChart"), QVariant::fromValue(&m_month)},
                                     {QStringLiteral("weeklyChart"), QVariant::fromValue(&m_weekly)},
                                     {QStringLiteral("emptyChart"), QVariant::fromValue(&m_empty)},
                                     {QStringLiteral("activity"), QVariant::fromValue(activity)},
                                     {QStringLiteral("now"), kNow}};
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(LEDRA_CHARTS_QML)));
        m_shown = show(component, properties, false) != nullptr;
    }

    // The gallery binds to the charts: it goes before them.
    ~ChartsScene() override { closeWindow(); }

    bool ready() const { return m_shown; }
    Theme *theme() { return Theme::of(&engine); }
    TrendChartState &daily() { return m_daily; }

    QQuickItem *in(const char *parent, const QString &name) const
    {
        return findItem(findItem(page(), QString::fromLatin1(parent)), name);
    }

    static QPoint sceneAt(QQuickItem *item, QPointF at = QPointF(-1, -1))
    {
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        return item->mapToScene(at).toPoint();
    }

    // Clicks the item where it lies now (at `at` within it, its middle by default), without
    // scrolling anything.
    void clickAt(QQuickItem *item, QPointF at = QPointF(-1, -1))
    {
        QVERIFY(item);
        QTest::mouseClick(&window, Qt::LeftButton, {}, sceneAt(item, at));
    }

private:
    TrendChartState m_daily;
    TrendChartState m_month;
    TrendChartState m_weekly;
    TrendChartState m_empty;
    bool m_shown = false;
};

// The fixture task of the event card, with a photo and a checklist photo drawn here.
EventShareCardData fixtureCard()
{
    QImage photo(900, 520, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, 520);
        sky.setColorAt(0, QColor(0x8F, 0xB8, 0xE8));
        sky.setColorAt(1, QColor(0xE8, 0xEF, 0xF7));
        painter.fillRect(photo.rect(), sky);
        painter.fillRect(QRect(0, 360, 900, 160), QColor(0x6A, 0x8A, 0x5A));
        painter.fillRect(QRect(320, 180, 260, 200), QColor(0xD8, 0xCF, 0xC0));
        painter.fillRect(QRect(360, 240, 50, 60), QColor(0x55, 0x66, 0x77));
        painter.fillRect(QRect(490, 240, 50, 60), QColor(0x55, 0x66, 0x77));
    }
    EventShareCardData data;
    data.title = QStringLiteral("关于开展第四季度安全生产大检查的通知");
    data.category = QStringLiteral("安全生产");
    data.status = TaskStatus::overdue;
    data.code = QStringLiteral("安办〔2026〕37号");
    data.assignDate = QDateTime(QDate(2026, 10, 9), QTime(9, 30));
    data.deadline = QDateTime(QDate(2026, 10, 13), QTime(23, 59, 59));
    data.partners = {QStringLiteral("办公室"), QStringLiteral("安监科"), QStringLiteral("后勤服务中心")};
    data.remark = QStringLiteral("请各科室于本周五前完成自查，汇总隐患清单后报安监科；重大隐患当日上报。");
    data.fields = {{QStringLiteral("检查范围"), QStringLiteral("机关大楼及下属三个站点")},
                   {QStringLiteral("牵头领导"), QStringLiteral("王副局长")}};
    data.photos = {photo};
    data.checklist = {ChecklistItem(QStringLiteral("c1"), QStringLiteral("制定检查方案"), true),
                      ChecklistItem(QStringLiteral("c2"), QStringLiteral("各科室自查"), true),
                      ChecklistItem(QStringLiteral("c3"), QStringLiteral("汇总隐患清单并上报"), false)};
    data.checklistPhotos = {{}, {photo.scaled(900, 300)}};
    data.checklistSummary = ChecklistSummary{2, 3};
    data.overdue = true;
    data.overdueDays = 2;
    data.generatedAt = kNow;
    return data;
}

}  // namespace

class ChartsGalleryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareScreenshots()); }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void rendersTheChartsWithAndWithoutData_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (bool dark : {false, true}) {
            for (int width : {400, 1280}) {
                const QString name = QStringLiteral("charts-%1-%2").arg(dark ? "dark" : "light").arg(width);
                QTest::newRow(qPrintable(name)) << dark << width;
            }
        }
    }

    // Writes charts-<mode>-<width>.png.
    void rendersTheChartsWithAndWithoutData()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ChartsScene scene(width, width < 420 ? 1560 : 900, dark);
        QVERIFY(scene.ready());

        QVERIFY(scene.in("dailyCard", QStringLiteral("trend_daily_bar_chart")));
        QVERIFY(scene.in("monthCard", QStringLiteral("trend_daily_bar_chart")));
        QVERIFY(scene.in("weeklyCard", QStringLiteral("trend_weekly_line_chart")));
        QVERIFY(scene.in("emptyCard", QStringLiteral("trend_chart_empty")));
        QVERIFY(!scene.in("emptyCard", QStringLiteral("trend_plot")));
        for (const char *card : {"dailyCard", "monthCard", "weeklyCard"}) {
            QQuickItem *plot = scene.in(card, QStringLiteral("trend_plot"));
            QVERIFY2(plot, card);
            QTRY_COMPARE(plot->property("grow").toReal(), 1.0);
        }
        QCOMPARE(scene.in("dailyCard", QStringLiteral("trend_gran_0"))->property("color").value<QColor>(),
                 scene.theme()->palette().primary);

        // The heatmap scrolls so that today's week is in view.
        auto *canvas =
            qobject_cast<HeatmapCanvas *>(scene.in("heatmapCard", QStringLiteral("activity_heatmap_canvas")));
        QVERIFY(canvas);
        QCOMPARE(canvas->weeks(), 53);
        QQuickItem *scroll = scene.in("heatmapCard", QStringLiteral("activity_heatmap_scroll"));
        const qreal expected = canvas->snapshot().autoScrollX(scroll->width());
        QTRY_COMPARE(scroll->property("contentX").toReal(), expected);
        if (width < 420)
            QVERIFY(expected > 0);

        // A square with a pinned tooltip, for the picture.
        scene.clickAt(canvas, QPointF(16 * 40 + 16 + 6, 16 * 2 + 15 + 6));
        QVERIFY(canvas->pinned());
        QVERIFY(scene.in("heatmapCard", QStringLiteral("activity_heatmap_tooltip"))->isVisible());

        QVERIFY(scene.shot(QString::fromLatin1(QTest::currentDataTag())));
    }

    void theSwitchesAndChipsChangeTheChoicesAndTheBody()
    {
        ChartsScene scene(1280, 760);
        QVERIFY(scene.ready());
        TrendChartState &chart = scene.daily();

        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_gran_1")));
        QCOMPARE(chart.granularity()->index(), 1);
        QTRY_VERIFY(scene.in("dailyCard", QStringLiteral("trend_weekly_line_chart")));
        // A tap on the selected segment keeps the choice.
        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_gran_1")));
        QCOMPARE(chart.granularity()->index(), 1);
        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_gran_0")));
        QTRY_VERIFY(scene.in("dailyCard", QStringLiteral("trend_daily_bar_chart")));

        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_range_1")));
        QCOMPARE(chart.range()->index(), 1);
        QCOMPARE(chart.body().buckets.size(), 30);
        QVERIFY(chart.body().dense);

        // Hiding both series shows the empty state; showing one brings the bars back.
        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_legend_added")));
        QVERIFY(!chart.addedVisible());
        QTRY_COMPARE(scene.in("dailyCard", QStringLiteral("trend_legend_added"))->opacity(), 0.42);
        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_legend_completed")));
        QTRY_VERIFY(scene.in("dailyCard", QStringLiteral("trend_chart_empty")));
        scene.clickAt(scene.in("dailyCard", QStringLiteral("trend_legend_completed")));
        QTRY_VERIFY(scene.in("dailyCard", QStringLiteral("trend_daily_bar_chart")));
        QCOMPARE(chart.body().showAdded, false);
        QCOMPARE(chart.body().showCompleted, true);
    }

    void hoveringABarShowsBothCountsOfItsDay()
    {
        ChartsScene scene(1280, 760);
        QVERIFY(scene.ready());
        auto *plot = qobject_cast<TrendPlot *>(scene.in("dailyCard", QStringLiteral("trend_plot")));
        QVERIFY(plot);
        const TrendGeometry geometry(scene.daily().body(), plot->size());
        QTest::mouseMove(&scene.window, scene.sceneAt(plot, QPointF(geometry.xOf(6), geometry.plot().bottom() - 2)));
        QTRY_COMPARE(plot->hoverIndex(), 6);
        const TrendBucket today = scene.daily().body().buckets[6];
        QCOMPARE(plot->tooltipText(), trendBarTooltip(today));
        QVERIFY(plot->tooltipText().startsWith(QStringLiteral("10-15\n新增 ")));
        QVERIFY(scene.in("dailyCard", QStringLiteral("trend_tooltip"))->isVisible());
    }

    void aTapPinsASquareAndASecondTapLetsItGo()
    {
        ChartsScene scene(1280, 760);
        QVERIFY(scene.ready());
        auto *canvas =
            qobject_cast<HeatmapCanvas *>(scene.in("heatmapCard", QStringLiteral("activity_heatmap_canvas")));
        QVERIFY(canvas);
        QQuickItem *tooltip = scene.in("heatmapCard", QStringLiteral("activity_heatmap_tooltip"));
        // Column 10 is the week of Monday 9 March 2026; row 2 its Wednesday.
        const QPointF wednesday(16 * 10 + 16 + 6, 16 * 2 + 15 + 6);
        // (no wait)
        scene.clickAt(canvas, wednesday);
        QVERIFY(canvas->pinned());
        QVERIFY(tooltip->isVisible());
        QCOMPARE(findItem(tooltip, QStringLiteral("activity_heatmap_tooltip_title"))->property("text").toString(),
                 QStringLiteral("3月11日 · 周三"));
        // Above the square for a Wednesday.
        QCOMPARE(tooltip->y() + tooltip->height(), 16 * 2 + 15 + 8 - 10.0);
        scene.clickAt(canvas, wednesday);
        QVERIFY(!canvas->hasSelection());
        QVERIFY(!tooltip->isVisible());
        // A tap on a square after today lets a pinned one go and selects nothing.
        scene.clickAt(canvas, wednesday);
        QVERIFY(canvas->pinned());
        scene.clickAt(canvas, QPointF(16 * 45 + 16 + 6, 15 + 6));
        QVERIFY(!canvas->hasSelection());
    }

    void theChartStateFollowsTheNotifiersItIsGiven()
    {
        TrendChartState chart;
        chart.setNow(kNow);
        chart.setAvailableWidth(300);
        chart.setByDay(fixtureActivity());
        TrendRangeNotifier range;
        TrendSeriesNotifier series;
        chart.setRange(&range);
        chart.setSeries(&series);
        QSignalSpy bodyChanged(&chart, &TrendChartState::bodyChanged);

        chart.selectRange(1);
        QCOMPARE(range.state(), TrendRange::last30);
        QCOMPARE(chart.body().buckets.size(), 30);
        series.toggle(TrendSeries::added);
        series.toggle(TrendSeries::completed);
        QCOMPARE(chart.bodyKind(), TrendChartState::Empty);
        QCOMPARE(bodyChanged.count(), 3);

        // A later time of the same day changes nothing to draw.
        series.toggle(TrendSeries::added);
        bodyChanged.clear();
        chart.setNow(kNow.addSecs(3600));
        QCOMPARE(bodyChanged.count(), 0);

        // A notifier of a longer enumeration cannot reach past the bucket sizes.
        HeatmapGranularityNotifier threeWay;
        threeWay.setState(HeatmapGranularity::cumulative);
        chart.setGranularity(&threeWay);
        QCOMPARE(chart.bodyKind(), TrendChartState::Lines);
        // Without its own notifiers the state falls back to the ones it keeps.
        chart.setRange(nullptr);
        QCOMPARE(chart.rangeIndex(), 0);
    }

    void theHeatmapSelectionFollowsHoverAndTaps()
    {
        HeatmapCanvas canvas;
        canvas.setYear(2026);
        canvas.setNow(kNow);
        canvas.setByDay(fixtureActivity());
        const auto centreOf = [](int column, int row) { return QPointF(16 * column + 16 + 6, 16 * row + 15 + 6); };

        canvas.selectAt(centreOf(3, 1), false);
        QVERIFY(canvas.hasSelection() && !canvas.pinned());
        // Hovering a square after today keeps the last one.
        canvas.selectAt(centreOf(45, 1), false);
        QCOMPARE(canvas.selectedColumn(), 3);
        canvas.leave();
        QVERIFY(!canvas.hasSelection());

        canvas.tapAt(centreOf(3, 1));
        QVERIFY(canvas.pinned());
        canvas.leave();
        QVERIFY(canvas.pinned());
        // Moving over the grid turns the pinned square into a hovered one.
        canvas.selectAt(centreOf(4, 1), false);
        QVERIFY(!canvas.pinned());
        canvas.tapAt(centreOf(4, 1));
        canvas.tapAt(centreOf(4, 1));
        QVERIFY(!canvas.hasSelection());

        // The previous December's days in column 0 take no selection.
        canvas.tapAt(centreOf(0, 0));
        QVERIFY(!canvas.hasSelection());
        QVERIFY(canvas.autoScrollPending());
        QCOMPARE(canvas.takeAutoScroll(300), 16 * 41 - 300 + 40.0);
        QVERIFY(!canvas.autoScrollPending());
        // New data asks for the scroll to the current week again; the same data does not.
        canvas.setByDay(fixtureActivity());
        QVERIFY(!canvas.autoScrollPending());
        canvas.setByDay({});
        QVERIFY(canvas.autoScrollPending());
    }

    void theEventCardRendersAt1080PixelsWide()
    {
        const EventShareCard card(fixtureCard(), QStringLiteral("ombrel.example.cn"));
        const QImage image = card.render();
        QCOMPARE(image.width(), 1080);
        QVERIFY(image.height() >= 1440);
        QVERIFY(image.save(screensDir() + QStringLiteral("/event-card.png")));
        // Read back as saved: a PNG of the same size.
        const QImage saved(screensDir() + QStringLiteral("/event-card.png"));
        QCOMPARE(saved.size(), image.size());
    }
};

LEDRA_QTEST_MAIN(ChartsGalleryTest)
#include "charts_gallery_test.moc"
