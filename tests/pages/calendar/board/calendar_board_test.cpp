// Drives the real calendar board over a provider container on a temporary database: a
// fixture month (February 2026, with the spring festival) shows its cells, footers and
// holiday banner; renders the four boards narrow and wide for the gallery.
#include "core/calendar/duty_roster_store.h"
#include "core/db/task_dao.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

// Tuesday of the week before the spring festival.
const QDateTime kNow(QDate(2026, 2, 10), QTime(10, 0));

class Scene : public ScreenScene
{
public:
    Scene(int width, int height, bool dark = false) : ScreenScene(width, height, dark, kNow) { makeContainer(); }

    // The board goes before the background it stands on.
    ~Scene() override
    {
        delete m_board.data();
        closeWindow();
    }

    // The phone tab page when narrow, the desktop board otherwise (on the page's background,
    // inset as the desktop pane shows it).
    bool load()
    {
        if (width() <= 420) {
            QQmlComponent component(&engine,
                                    QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/calendar/board/CalendarPage.qml")));
            return show(component, {}, false);
        }
        QQmlComponent background(&engine,
                                 QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppPageBackground.qml")));
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/calendar/board/CalendarBoard.qml")));
        auto *board = qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"forceDesktop", true}}));
        if (!board) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        QQuickItem *page = show(background, {}, false);
        if (!page) {
            delete board;
            return false;
        }
        board->setParentItem(page);
        m_board = board;
        board->setPosition(QPointF(20, 16));
        board->setSize(QSizeF(width() - 40, height() - 32));
        return true;
    }

    qint64 addTask(const QString &name, const QDateTime &deadline, const QString &category = QString())
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kNow, deadline, TaskStatus::progress, TaskPriority::mid);
        task.createdAt = kNow;
        if (!category.isEmpty())
            task.category = category;
        return waitFor(db.taskDao().insertTask(task));
    }

    qint64 addSchedule(const QString &title, const QDate &day, const QString &detail)
    {
        ModuleItemsCompanion row = ModuleItemsCompanion::insert(WorkModule::schedule, title,
                                                                QDateTime(day, QTime(0, 0)), TaskStatus::progress);
        row.detail = detail;
        return waitFor(db.taskDao().insertModuleItem(row));
    }

    // The fixture month's entries: three on the 12th, two on the 10th, one on the 16th.
    void addFixture()
    {
        addTask(QStringLiteral("报送年度总结材料"), QDateTime(QDate(2026, 2, 10), QTime(17, 0)),
                QStringLiteral("公文"));
        addSchedule(QStringLiteral("局务会"), QDate(2026, 2, 10),
                    QStringLiteral(R"({"start":"14:00","end":"15:30","person":"王科长","place":"二楼会议室"})"));
        addTask(QStringLiteral("节前安全检查"), QDateTime(QDate(2026, 2, 12), QTime(9, 0)), QStringLiteral("会议"));
        addTask(QStringLiteral("春节值守安排"), QDateTime(QDate(2026, 2, 12), QTime(15, 0)));
        addTask(QStringLiteral("周例会纪要"), QDateTime(QDate(2026, 2, 12), QTime(23, 59, 59)));
        addTask(QStringLiteral("走访慰问困难职工"), QDateTime(QDate(2026, 2, 16), QTime(10, 0)));
    }

    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

protected:
    // The boards are clicked where they are.
    void bringIntoView(QQuickItem *) override {}

private:
    QPointer<QQuickItem> m_board;
};

}  // namespace

class CalendarBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theDesktopMonthShowsCellsWithLunarTextBadgesAndCounts()
    {
        Scene scene(1280, 860);
        scene.addFixture();
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("cal-month-pill-2026-2-12")), QStringLiteral("3"));
        QCOMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 2 月"));
        // The six weeks from Monday 26 January.
        QVERIFY(scene.item(QStringLiteral("cal-month-cell-2026-1-26")));
        QVERIFY(scene.item(QStringLiteral("cal-month-cell-2026-3-8")));
        QCOMPARE(scene.text(QStringLiteral("cal-month-pill-2026-2-10")), QStringLiteral("2"));
        QCOMPARE(scene.text(QStringLiteral("cal-month-pill-2026-2-11")), QStringLiteral("·"));
        // Lunar new year's day shows the month name, a solar-term day its term.
        QCOMPARE(scene.text(QStringLiteral("cal-month-lunar-2026-2-17")), QStringLiteral("正月"));
        QCOMPARE(scene.text(QStringLiteral("cal-month-lunar-2026-2-18")), QStringLiteral("雨水"));
        // A make-up workday shows 班, a weekday holiday its name.
        QQuickItem *makeupCell = scene.item(QStringLiteral("cal-month-cell-2026-2-14"));
        QVERIFY(findShownItem(makeupCell, QStringLiteral("cal-makeup-badge")));
        QVERIFY(!findShownItem(makeupCell, QStringLiteral("cal-holiday-name")));
        QQuickItem *holidayCell = scene.item(QStringLiteral("cal-month-cell-2026-2-16"));
        QCOMPARE(findShownItem(holidayCell, QStringLiteral("cal-holiday-name"))->property("text").toString(),
                 QStringLiteral("春节"));
        QCOMPARE(scene.text(QStringLiteral("cal-workday-summary")),
                 QStringLiteral("本月 6 项 · 最忙 2-12（3 项） · 应上 16 天班 · 已过 7 天 · 点日期→右栏日详情"));

        // A tap on a day turns the drill panel to that day.
        scene.click(scene.item(QStringLiteral("cal-month-cell-2026-2-12")));
        QTRY_COMPARE(scene.text(QStringLiteral("cal-drill-title")), QStringLiteral("2-12 日详情"));
        QCOMPARE(scene.text(QStringLiteral("cal-drill-subtitle")), QStringLiteral("周四 · 3 项"));
        // The month segment turns it to the month overview.
        scene.click(scene.item(QStringLiteral("cal-seg-月")));
        QTRY_COMPARE(scene.text(QStringLiteral("cal-drill-title")), QStringLiteral("2 月概览"));
        QCOMPARE(scene.text(QStringLiteral("cal-drill-subtitle")), QStringLiteral("2026 年 · 6 项 / 3 个有事日"));
        QVERIFY(scene.item(QStringLiteral("cal-drill-day-2-12")));
    }

    void thePhoneMonthShowsTheWeekOfTodayWithTheWholeMonthsFooter()
    {
        Scene scene(400, 860);
        scene.addFixture();
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("cal-month-pill-2026-2-12")), QStringLiteral("3"));
        QVERIFY(!scene.item(QStringLiteral("cal-month-cell-2026-2-1")));
        QVERIFY(scene.item(QStringLiteral("cal-month-cell-2026-2-15")));
        QCOMPARE(scene.text(QStringLiteral("cal-workday-summary")),
                 QStringLiteral("本月 6 项 · 最忙 2-12（3 项） · 应上 16 天班 · 已过 7 天"));
        // Expanding shows the whole month and is remembered.
        scene.click(scene.item(QStringLiteral("cal-expand")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-month-cell-2026-2-1")));
        QCOMPARE(scene.prefs.getBool(QStringLiteral("calendar_week_mode")), std::optional<bool>(false));
    }

    // A long press on 今天 asks for any day from 1900 to 2100 under its heading, over the whole
    // window; the day picked in another year is the one the board turns to.
    void theJumpDialogPicksADayOfAnotherYear()
    {
        Scene scene(400, 860);
        QVERIFY(scene.load());
        QVERIFY(scene.item(QStringLiteral("cal-today")));
        QVERIFY(scene.longPress(QStringLiteral("cal-today"), QStringLiteral("ccp-heading")));
        QTRY_VERIFY(scene.item(QStringLiteral("ccp-heading")));
        QCOMPARE(scene.text(QStringLiteral("ccp-heading")), QStringLiteral("跳转到指定日期"));
        QCOMPARE(scene.item(QStringLiteral("calendar-card-picker"))->parentItem(), scene.window.contentItem());
        for (int year = 0; year < 4; ++year)
            scene.click(scene.item(QStringLiteral("ccp-next-year")));
        scene.click(scene.item(QStringLiteral("ccp-prev-month")));
        QTRY_COMPARE(scene.text(QStringLiteral("m2030-0")), QStringLiteral("2030年1月"));
        QVERIFY(scene.waitPickerMonth(2030, 0));  // the month has slid in, December's grid gone
        scene.click(scene.item(QStringLiteral("ccp-day-2")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("2030年1月2日 周三"));
        QVERIFY(scene.shot(QStringLiteral("calendar_jump_picker_400_light.png")));  // once the title has faded over
        scene.click(scene.item(QStringLiteral("ccp-ok")));
        QQuickItem *board = scene.item(QStringLiteral("calendarBoard"));
        auto *state = qvariant_cast<QObject *>(board->property("state"));
        QTRY_COMPARE(state->property("selectedDate").toDateTime().date(), QDate(2030, 1, 2));
        QCOMPARE(state->property("view").toInt(), 0);
    }

    void aHolidayShowsItsPlaceInTheRunOnTheDayBoardsBanner()
    {
        Scene scene(400, 860);
        scene.addFixture();
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("cal-expand")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-month-cell-2026-2-16")));
        scene.click(scene.item(QStringLiteral("cal-month-cell-2026-2-16")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-day")));
        QCOMPARE(scene.text(QStringLiteral("cal-banner-holiday")), QStringLiteral("· 春节假期 第 2 天"));
        QCOMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2月16日 · 周一"));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-day-list"))->property("count").toInt() == 1);
    }

    // On the phone a tap takes the day to the day board only once no second tap has come: a
    // double tap starts the quick entry on that day, as a long press does, and the month
    // stays.
    void aDoubleTapOnAPhoneMonthCellStartsTheQuickEntryOnThatDay()
    {
        Scene scene(400, 860);
        scene.addFixture();
        QVERIFY(scene.load());
        scene.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&scene.window));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-month-cell-2026-2-12")));
        QQuickItem *cell = scene.item(QStringLiteral("cal-month-cell-2026-2-12"));
        QTest::mouseDClick(&scene.window, Qt::LeftButton, Qt::NoModifier,
                           cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint());
        QTRY_VERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        QCOMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建日程记录"));
        QVERIFY(scene.text(QStringLiteral("module-pick-text-date")).startsWith(QStringLiteral("02-12")));
        // No single tap is taken after the double one: a tap counts alone only once the
        // double-click time has passed without a second, so the check waits that time out.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QVERIFY(!scene.item(QStringLiteral("cal-main-day")));
        QVERIFY(scene.item(QStringLiteral("cal-month-cell-2026-2-12")));

        // A single tap still opens the day.
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));
        scene.click(scene.item(QStringLiteral("cal-month-cell-2026-2-12")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-day")));
        QCOMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2月12日 · 周四"));
    }

    void theYearBoardCountsEachMonth()
    {
        Scene scene(1280, 860);
        scene.addFixture();
        scene.addTask(QStringLiteral("半年工作小结"), QDateTime(QDate(2026, 6, 30), QTime(9, 0)));
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("cal-seg-年")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-year")));
        QTRY_COMPARE(scene.text(QStringLiteral("cal-year-foot")),
                     QStringLiteral("2026 年共 7 项 · 最忙月 2 月（6 项）· 点月名→右栏月概览 · 点日期→右栏日详情"));
        QVERIFY(scene.item(QStringLiteral("cal-heat-2026-2-12")));
        scene.click(scene.item(QStringLiteral("cal-year-month-6")));
        QTRY_COMPARE(scene.text(QStringLiteral("cal-drill-title")), QStringLiteral("6 月概览"));
    }

    // The breadcrumb's year and month are those of the period the board shows, however the
    // arrows moved it from the selected day.
    void theBreadcrumbFollowsTheMonthAndYearShown()
    {
        for (const int width : {1280, 400}) {
            Scene scene(width, 860);
            QVERIFY(scene.load());
            QTRY_COMPARE(scene.text(QStringLiteral("cal-crumb-text-1")), QStringLiteral("2 月"));
            scene.click(scene.item(QStringLiteral("cal-nav-next")));
            scene.click(scene.item(QStringLiteral("cal-nav-next")));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 4 月"));
            QCOMPARE(scene.text(QStringLiteral("cal-crumb-text-1")), QStringLiteral("4 月"));
            QCOMPARE(scene.text(QStringLiteral("cal-crumb-text-0")), QStringLiteral("2026 年"));
            // Past the year's end.
            for (int step = 0; step < 9; ++step)
                scene.click(scene.item(QStringLiteral("cal-nav-next")));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-crumb-text-1")), QStringLiteral("1 月"));
            QCOMPARE(scene.text(QStringLiteral("cal-crumb-text-0")), QStringLiteral("2027 年"));
            // The year view names the year it shows.
            scene.click(scene.item(QStringLiteral("cal-seg-年")));
            QTRY_VERIFY(scene.item(QStringLiteral("cal-main-year")));
            scene.click(scene.item(QStringLiteral("cal-nav-next")));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-crumb-text-0")),
                         width > 420 ? QStringLiteral("2028 年") : QStringLiteral("2027 年"));
        }
    }

    // With a roster, the boards show who is on duty whatever year they show, on the desktop and
    // the phone alike: January 2027, paged to from February 2026, counts its rota days, and its
    // first row (December's last days and the new year's first) carries theirs, as does the
    // week across the new year. The breadcrumb's day chip names a day of the month shown and
    // opens that day.
    void theDutyRosterShowsOnTheBoardsOfTheNextYear()
    {
        for (const int width : {1280, 400}) {
            Scene scene(width, 860);
            DutyRosterStore &roster = scene.container->calendar().dutyRosterProvider();
            QVERIFY(!roster.addMember(QStringLiteral("张三"), false));
            QVERIFY(!roster.addMember(QStringLiteral("李四"), false));
            QVERIFY(scene.load());
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 2 月"));
            for (int step = 0; step < 11; ++step)
                scene.click(scene.item(QStringLiteral("cal-nav-next")));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2027 年 1 月"));
            QVERIFY2(scene.text(QStringLiteral("cal-workday-summary")).startsWith(QStringLiteral("本月 31 项")),
                     qPrintable(scene.text(QStringLiteral("cal-workday-summary"))));
            for (const char *day : {"2026-12-28", "2026-12-31", "2027-1-1", "2027-1-3"})
                QCOMPARE(scene.text(QStringLiteral("cal-month-pill-") + QLatin1String(day)), QStringLiteral("1"));

            QCOMPARE(scene.text(QStringLiteral("cal-crumb-text-2")), QStringLiteral("10 日"));
            scene.click(scene.item(QStringLiteral("cal-crumb-2")));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("1月10日 · 周日"));
            QTRY_VERIFY(scene.item(QStringLiteral("cal-day-row-rota")));

            scene.click(scene.item(QStringLiteral("cal-seg-周")));
            QTRY_VERIFY(scene.item(QStringLiteral("cal-main-week")));
            scene.click(scene.item(QStringLiteral("cal-nav-prev")));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("12月28日 – 1月3日"));
            QVERIFY2(scene.text(QStringLiteral("cal-week-hint")).startsWith(QStringLiteral("本周共 7 项")),
                     qPrintable(scene.text(QStringLiteral("cal-week-hint"))));
        }
    }

    // Quick clicks on the arrows each act: two clicks within the double-click interval move
    // the board two months, and a click on the other arrow right after one moves it back, from
    // the month of today as from a month ahead of it; on the desktop and on the phone.
    void quickClicksOnTheArrowsEachMoveTheBoard()
    {
        for (const int width : {1280, 400}) {
            Scene scene(width, 860);
            QVERIFY(scene.load());
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 2 月"));
            const auto at = [&scene](const char *arrow) {
                return scene.waitPolished() ? Scene::centreOf(scene.item(QString::fromLatin1(arrow))) : QPoint();
            };
            QTest::mouseDClick(&scene.window, Qt::LeftButton, Qt::NoModifier, at("cal-nav-next"));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 4 月"));
            QTest::mouseDClick(&scene.window, Qt::LeftButton, Qt::NoModifier, at("cal-nav-prev"));
            QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 2 月"));
            for (int round = 0; round < 3; ++round) {
                QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, at("cal-nav-next"));
                QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 3 月"));
                QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, at("cal-nav-prev"));
                QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 2 月"));
            }
        }
    }

    // The desktop's arrows keep their place while the breadcrumb's month grows a digit: two
    // quick clicks at the same spot near the next arrow's left edge, September to October to
    // November, both act.
    void twoClicksAtOneSpotOnAnArrowBothActWhenTheMonthGrowsADigit()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 2 月"));
        for (int step = 0; step < 7; ++step)
            scene.click(scene.item(QStringLiteral("cal-nav-next")));
        QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 9 月"));
        QVERIFY(scene.waitPolished());
        QQuickItem *next = scene.item(QStringLiteral("cal-nav-next"));
        QVERIFY(next);
        const QPoint spot = next->mapToScene(QPointF(2, next->height() / 2)).toPoint();
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, spot);
        QTRY_COMPARE(scene.text(QStringLiteral("cal-crumb-text-1")), QStringLiteral("10 月"));
        QVERIFY(scene.waitPolished());
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, spot);
        QTRY_COMPARE(scene.text(QStringLiteral("cal-period-title")), QStringLiteral("2026 年 11 月"));
    }

    // A day of four entries or more is drawn full in the accent, as the legend's "满+" shows,
    // under its white number.
    void theFullestDaysOfTheYearBoardAreFilledWithTheAccent()
    {
        Scene scene(1280, 860);
        scene.addFixture();
        scene.addTask(QStringLiteral("节前走访"), QDateTime(QDate(2026, 2, 12), QTime(16, 0)));
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("cal-seg-年")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-year")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-heat-2026-2-12")));
        QCOMPARE(scene.item(QStringLiteral("cal-heat-2026-2-12"))->property("level").toInt(), 4);
        QVERIFY(scene.waitPolished());
        const auto fillOf = [&](const QString &key) {
            QQuickItem *box = scene.item(QStringLiteral("cal-heat-box-") + key);
            // Beside the number, inside the rounded corners.
            const QPoint spot = box->mapToScene(QPointF(4, box->height() / 2)).toPoint();
            const qreal ratio = scene.window.effectiveDevicePixelRatio();
            return scene.window.grabWindow().pixelColor(QPoint(int(spot.x() * ratio), int(spot.y() * ratio)));
        };
        const QColor accent = scene.item(QStringLiteral("cal-heat-box-2026-2-12"))->property("color").value<QColor>();
        const QColor full = fillOf(QStringLiteral("2026-2-12"));
        const QColor empty = fillOf(QStringLiteral("2026-2-11"));
        QVERIFY2(qAbs(full.red() - accent.red()) <= 3 && qAbs(full.green() - accent.green()) <= 3
                     && qAbs(full.blue() - accent.blue()) <= 3,
                 qPrintable(full.name() + QStringLiteral(" against ") + accent.name()));
        QVERIFY2(full != empty, qPrintable(empty.name()));
        QVERIFY(scene.shot(QStringLiteral("calendar_year_fullest_day_1280")));
    }

    void deletingARecordFromTheDayBoardAsksFirstAndQuickAddOpensTheScheduleEntry()
    {
        Scene scene(1280, 860);
        scene.addFixture();
        const qint64 meeting =
            scene.addSchedule(QStringLiteral("科室碰头会"), QDate(2026, 2, 10), QStringLiteral("{}"));
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("cal-seg-日")));
        const QString deleteKey = QStringLiteral("cal-day-delete-schedule-%1").arg(meeting);
        QTRY_VERIFY(scene.item(deleteKey));
        QCOMPARE(scene.item(QStringLiteral("cal-day-list"))->property("count").toInt(), 3);
        // Task rows have no delete button.
        QVERIFY(!scene.item(QStringLiteral("cal-day-delete-task-1")));

        scene.click(scene.item(deleteKey));
        QTRY_VERIFY(scene.item(QStringLiteral("confirm-cancel")));
        scene.click(scene.item(QStringLiteral("confirm-cancel")));
        QTRY_VERIFY(!scene.item(QStringLiteral("confirm-cancel")));
        QVERIFY(waitFor(scene.db.taskDao().getModuleItem(meeting)).has_value());

        scene.click(scene.item(deleteKey));
        QTRY_VERIFY(scene.item(QStringLiteral("confirm-ok")));
        scene.click(scene.item(QStringLiteral("confirm-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("confirm-ok")));
        QTRY_VERIFY(!waitFor(scene.db.taskDao().getModuleItem(meeting)).has_value());
        // The row leaves the list (its delegate may stay pooled for reuse).
        QTRY_COMPARE(scene.item(QStringLiteral("cal-day-list"))->property("count").toInt(), 2);

        // Without duty records the quick entry goes straight to a new schedule record, on the
        // chosen day.
        scene.click(scene.item(QStringLiteral("calendar-quick-add")));
        QTRY_VERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        QTRY_COMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建日程记录"));
        QVERIFY(scene.text(QStringLiteral("module-pick-text-date")).startsWith(QStringLiteral("02-")));
    }

    // A phone tap on a day waits to see whether a second tap follows; choosing another view in
    // that moment must not be undone by the day's pick arriving late.
    void aViewChosenWhileADayTapWaitsOnAPhoneStays()
    {
        Scene scene(400, 860, false);
        scene.addFixture();
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("cal-period-subtitle")).contains(QStringLiteral("6 项")), true);
        scene.click(scene.item(QStringLiteral("cal-month-cell-2026-2-10")));
        scene.click(scene.item(QStringLiteral("cal-seg-年")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-year")));
        // The tap on the cell opens no day board: a tap counts alone only once the
        // double-click time has passed without a second, so the check waits that time out.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
        QVERIFY(scene.item(QStringLiteral("cal-main-year")));
        QVERIFY(!scene.item(QStringLiteral("cal-main-day")));
    }

    void rendersTheFourBoardsNarrowAndWideInBothThemes()
    {
        QDir().mkpath(screensDir());
        Theme::applyApplicationFont();
        const char *segments[] = {"日", "周", "月", "年"};
        const char *names[] = {"day", "week", "month", "year"};
        for (const bool dark : {false, true}) {
            for (const int width : {400, 1280}) {
                for (int view = 0; view < 4; ++view) {
                    Scene scene(width, 860, dark);
                    scene.addFixture();
                    QVERIFY(scene.load());
                    QTRY_COMPARE(scene.text(QStringLiteral("cal-period-subtitle")).contains(QStringLiteral("6 项")),
                                 true);
                    // The 10th, with a task and a meeting, is the selected day of every board.
                    scene.click(scene.item(QStringLiteral("cal-month-cell-2026-2-10")));
                    // A phone picks a day once no second tap has come; it opens the day board.
                    if (width == 400)
                        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-day")));
                    scene.click(scene.item(QStringLiteral("cal-seg-") + QString::fromUtf8(segments[view])));
                    QTRY_VERIFY(scene.item(QStringLiteral("cal-main-") + QString::fromLatin1(names[view])));
                    QVERIFY(scene.shot(QStringLiteral("calendar_%1_%2_%3")
                                           .arg(QString::fromLatin1(names[view]))
                                           .arg(width)
                                           .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
                }
            }
        }
    }
};

LEDRA_QTEST_MAIN(CalendarBoardTest)
#include "calendar_board_test.moc"
