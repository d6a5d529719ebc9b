// A program left open while the days pass: at local midnight, after a sleep of two days and
// across a daylight-saving change, every screen that measures against "now" shows the new
// day once and in place (no list is reset); within a day nothing moves.
#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/reports/weekly_state.h"
#include "core/tasks/reminders.h"
#include "core/tasks/task_search.h"
#include "pages/calendar/board/calendar_board_state.h"
#include "pages/calendar/calendar_rows_model.h"
#include "pages/cabinet/phone/cabinet_view_state.h"
#include "pages/cabinet/desktop/dialogs/fm_due_dialog_state.h"
#include "pages/cabinet/phone/phone_due_sheet_state.h"
#include "pages/shell/desktop/task_column/desktop_mid_column_state.h"
#include "pages/tasks/list/home_today_bar_state.h"
#include "pages/tasks/bin/recycle_bin_state.h"
#include "pages/tasks/detail/task_detail_state.h"
#include "pages/tasks/list/task_list_view_state.h"
#include "pages/tasks/search/task_search_state.h"
#include "providers/container_fixture.h"
#include "support/local_zone.h"
#include "support/settle.h"
#include "support/utf8_text.h"

#include <QSignalSpy>

#include <functional>

namespace {

constexpr qint64 kRolloverHour = 3600 * 1000;

// The screens over a container whose clock stands at Wednesday 2024-05-15 10:00, with three
// open tasks due today 18:00, Thursday 17:00 and Friday 12:00, one task in the recycle bin
// and a cabinet file due Thursday noon.
class DayRolloverTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        today = addTask(u8("今天交"), QDateTime(QDate(2024, 5, 15), QTime(18, 0)));
        thursday = addTask(u8("周四交"), QDateTime(QDate(2024, 5, 16), QTime(17, 0)));
        friday = addTask(u8("周五交"), QDateTime(QDate(2024, 5, 17), QTime(12, 0)));
        const qint64 binned = addTask(u8("已删除的"), QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
        waitFor(db.taskDao().softDeleteTask(binned));
        AttachmentsCompanion file =
            AttachmentsCompanion::insert(u8("合同.pdf"), QStringLiteral("/nowhere/contract.pdf"));
        file.dueDate = ColumnValue<QDateTime>(std::optional(QDateTime(QDate(2024, 5, 16), QTime(12, 0))));
        file.createdAt = kNow;
        waitFor(db.taskDao().insertAttachment(file));

        bar.attach(*container);
        list.attach(*container);
        column.attach(*container);
        board.attach(*container);
        bin.attach(*container);
        search.attach(*container);
        search.setQuery(u8("交"));
        cabinet.attach(*container);
        settle(db);
        ASSERT_TRUE(spinUntil([this] { return bar.todayCount() == 1 && search.taskCount() == 3; }));
        settle(db);
        resets = std::make_unique<QSignalSpy>(list.timelineGroups(), &QAbstractItemModel::modelReset);
        columnResets = std::make_unique<QSignalSpy>(column.model(), &QAbstractItemModel::modelReset);
        nowChanges = std::make_unique<QSignalSpy>(&container->foundation().nowNotifier(), &ProviderNotifier::changed);
    }

    // The machine stays awake while the time passes.
    void awake(qint64 millis)
    {
        timers.advanceWith(clock, millis);
        settle(db);
    }
    // The machine sleeps (the steady clock stands still), then wakes and the next check runs.
    void sleepFor(qint64 millis)
    {
        clock.advanceMillis(millis);
        awake(NowNotifier::kCheckMillis);
    }

    QString boardToday()
    {
        CalendarRowsModel *cells = board.monthCells();
        for (int row = 0; row < cells->count(); ++row) {
            if (cells->valueAt(row, QStringLiteral("isToday")).toBool())
                return cells->valueAt(row, QStringLiteral("dateKey")).toString();
        }
        return {};
    }
    QList<TimelineBucket> rolloverBucketsOf(qint64 id)
    {
        QList<TimelineBucket> found;
        for (const TimelineGroupData &group : container->taskList().timelineGroupsProvider().value()) {
            for (const TaskLineItem &item : group.items) {
                if (item.id() == id)
                    found << group.bucket;
            }
        }
        return found;
    }
    QString searchSubtitleOf(const QString &name)
    {
        for (const SearchResultLine &row : search.results()->lines()) {
            if (row.isTask && row.name == name)
                return row.subtitle;
        }
        return {};
    }
    QString binDetail() { return bin.rows()->rows().value(0).detail; }
    std::optional<Task> storedTask(qint64 id) { return waitFor(db.taskDao().getById(id)); }

    qint64 today = 0;
    qint64 thursday = 0;
    qint64 friday = 0;
    HomeTodayBarState bar;
    TaskListViewState list;
    DesktopMidColumnState column;
    CalendarBoardState board;
    RecycleBinState bin;
    TaskSearchState search;
    CabinetViewState cabinet;
    std::unique_ptr<QSignalSpy> resets;
    std::unique_ptr<QSignalSpy> columnResets;
    std::unique_ptr<QSignalSpy> nowChanges;
};

TEST_F(DayRolloverTest, nothingMovesWithinTheDay)
{
    const QString dateText = bar.dateText();
    const QString binText = binDetail();
    const QString subtitle = searchSubtitleOf(u8("周四交"));
    QSignalSpy barChanges(&bar, &HomeTodayBarState::changed);
    QSignalSpy listChanges(&list, &TaskListViewState::changed);
    awake(14 * kRolloverHour - 1);  // to 23:59:59.999
    EXPECT_EQ(nowChanges->count(), 0);
    EXPECT_EQ(container->foundation().nowProvider(), kNow);
    EXPECT_EQ(barChanges.count(), 0);
    EXPECT_EQ(listChanges.count(), 0);
    EXPECT_EQ(bar.dateText(), dateText);
    EXPECT_EQ(bar.overdueCount(), 0) << "today's 18:00 deadline has passed, but the day has not";
    EXPECT_EQ(binDetail(), binText);
    EXPECT_EQ(searchSubtitleOf(u8("周四交")), subtitle);
    EXPECT_EQ(boardToday(), QStringLiteral("2024-05-15"));
}

TEST_F(DayRolloverTest, atMidnightEveryScreenShowsTheNewDayOnceAndInPlace)
{
    const QString binBefore = binDetail();
    const int binDaysBefore = binBefore.section(u8("剩 "), 1).section(u8(" 天"), 0, 0).toInt();
    EXPECT_EQ(cabinet.soonCount(), 1);
    EXPECT_EQ(rolloverBucketsOf(today), QList{TimelineBucket::today});
    QSignalSpy barChanges(&bar, &HomeTodayBarState::changed);

    awake(14 * kRolloverHour);
    ASSERT_EQ(nowChanges->count(), 1);
    const QDateTime midnight(QDate(2024, 5, 16), QTime(0, 0));
    EXPECT_EQ(container->foundation().nowProvider(), midnight);

    EXPECT_EQ(barChanges.count(), 1);
    EXPECT_EQ(bar.dateText(), todayBarDateText(midnight));
    EXPECT_EQ(bar.todayCount(), 2) << "Thursday's task and yesterday's, now overdue";
    EXPECT_EQ(bar.overdueCount(), 1);
    EXPECT_EQ(storedTask(today)->status(), TaskStatus::overdue) << "the stored mark follows the day";
    EXPECT_EQ(rolloverBucketsOf(today), QList{TimelineBucket::overdue});
    EXPECT_EQ(rolloverBucketsOf(thursday), QList{TimelineBucket::today});
    EXPECT_EQ(container->tasks().taskStatsProvider().value().dueToday, 1);
    EXPECT_EQ(container->tasks().taskStatsProvider().value().overdue, 1);
    EXPECT_EQ(list.now(), midnight);
    EXPECT_EQ(column.now(), midnight);
    EXPECT_EQ(resets->count(), 0);
    EXPECT_EQ(columnResets->count(), 0);
    EXPECT_EQ(boardToday(), QStringLiteral("2024-05-16"));
    EXPECT_EQ(board.selectedKey(), QStringLiteral("2024-05-16")) << "a board on today goes along";
    EXPECT_EQ(binDetail().section(u8("剩 "), 1).section(u8(" 天"), 0, 0).toInt(), binDaysBefore - 1);
    EXPECT_EQ(searchSubtitleOf(u8("周四交")), searchTaskSubtitle(*storedTask(thursday), midnight));
    EXPECT_EQ(cabinet.soonCount(), 1);
    EXPECT_EQ(cabinet.overdueCount(), 0);

    awake(kRolloverHour);
    EXPECT_EQ(nowChanges->count(), 1) << "one change per day";
}

TEST_F(DayRolloverTest, afterASleepOfTwoDaysTheScreensShowTheDayOfWaking)
{
    board.pickDay(QStringLiteral("2024-05-20"));  // the user looks at next Monday
    const auto weekBefore = container->reports().weeklyRangeProvider()->range();
    const QString binBefore = binDetail();
    const int binDaysBefore = binBefore.section(u8("剩 "), 1).section(u8(" 天"), 0, 0).toInt();

    sleepFor(2 * 24 * kRolloverHour - kRolloverHour);  // Friday 09:00
    ASSERT_EQ(nowChanges->count(), 1);
    const QDateTime woke = container->foundation().nowProvider();
    EXPECT_EQ(woke.date(), QDate(2024, 5, 17));
    EXPECT_EQ(bar.todayCount(), 3);
    EXPECT_EQ(bar.overdueCount(), 2);
    EXPECT_EQ(rolloverBucketsOf(friday), QList{TimelineBucket::today});
    EXPECT_EQ(rolloverBucketsOf(thursday), QList{TimelineBucket::overdue});
    EXPECT_EQ(storedTask(thursday)->status(), TaskStatus::overdue);
    EXPECT_EQ(resets->count(), 0);
    EXPECT_EQ(board.selectedKey(), QStringLiteral("2024-05-20")) << "a day the user picked stays picked";
    EXPECT_EQ(binDetail().section(u8("剩 "), 1).section(u8(" 天"), 0, 0).toInt(), binDaysBefore - 2);
    EXPECT_EQ(cabinet.overdueCount(), 1);
    EXPECT_EQ(cabinet.soonCount(), 0);
    EXPECT_EQ(container->reports().weeklyRangeProvider()->range(), weekBefore) << "still the same week";

    // Asleep over the weekend: Monday brings the new default week.
    sleepFor(3 * 24 * kRolloverHour);
    EXPECT_EQ(nowChanges->count(), 2);
    EXPECT_EQ(container->reports().weeklyRangeProvider()->start().date(), QDate(2024, 5, 20));
}

// The last span of a task detail's time line ("· 今天", "· 剩 N 天", "· 逾 N 天").
QString rolloverTimeLineTail(const TaskDetailState &detail)
{
    const QVariantList spans = detail.timeLine();
    return spans.isEmpty() ? QString() : spans.last().toMap().value(QStringLiteral("text")).toString();
}

QString rolloverFirstQuickOf(const QVariantList &options, const char *field)
{
    return options.isEmpty() ? QString() : options.first().toMap().value(QString::fromLatin1(field)).toString();
}

// Texts derived from "now" on pages and sheets that stay open over midnight: each follows the
// new day in place, and what the user has chosen or typed there stays.
TEST_F(DayRolloverTest, openPagesAndSheetsShowTheNewDaysTextsAndKeepWhatTheUserChose)
{
    TaskDetailState todayDetail;
    todayDetail.attach(*container);
    todayDetail.setTaskId(today);
    TaskDetailState thursdayDetail;
    thursdayDetail.attach(*container);
    thursdayDetail.setTaskId(thursday);
    PhoneDueSheetState phoneDue;
    phoneDue.attach(*container);
    phoneDue.setDue(QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    FmDueDialogState fmDue;
    fmDue.attach(*container);
    fmDue.start(-1.0);
    fmDue.pickDay(QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    ASSERT_TRUE(spinUntil([&] {
        settle(db);
        return todayDetail.task() && thursdayDetail.task();
    }));

    const struct
    {
        const char *what;
        std::function<QString()> read;
        QString before;
        QString after;
    } cases[] = {
        {"detail of a task due today", [&] { return rolloverTimeLineTail(todayDetail); }, u8(" · 今天"),
         u8(" · 逾 1 天")},
        {"detail of a task due tomorrow", [&] { return rolloverTimeLineTail(thursdayDetail); }, u8(" · 剩 1 天"),
         u8(" · 今天")},
        {"phone due sheet's first quick date", [&] { return rolloverFirstQuickOf(phoneDue.quickOptions(), "label"); },
         u8("明天 05-16"), u8("明天 05-17")},
        {"phone due sheet's current due", [&] { return phoneDue.currentLine(); }, u8("当前期限：05-20 周一"),
         u8("当前期限：05-20 周一")},
        {"due dialog's first quick date", [&] { return rolloverFirstQuickOf(fmDue.quickOptions(), "text"); },
         u8("明天（2024-05-16）"), u8("明天（2024-05-17）")},
        {"due dialog's picked day", [&] { return fmDue.pendingText(); }, QStringLiteral("2024-05-20"),
         QStringLiteral("2024-05-20")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.read(), c.before) << c.what;

    QSignalSpy timeLines(&thursdayDetail, &TaskDetailState::timeLineChanged);
    QSignalSpy detailChanges(&thursdayDetail, &TaskDetailState::changed);
    awake(13 * kRolloverHour);  // 23:00: nothing yet
    EXPECT_EQ(timeLines.count(), 0);
    awake(kRolloverHour);
    ASSERT_EQ(nowChanges->count(), 1);
    for (const auto &c : cases)
        EXPECT_EQ(c.read(), c.after) << c.what;
    EXPECT_EQ(timeLines.count(), 1);
    EXPECT_EQ(detailChanges.count(), 0) << "the title and an open title editor are left alone";
}

TEST_F(DayRolloverTest, aRangeTheUserPickedForTheWeeklyReportStaysAcrossTheWeek)
{
    WeeklyRangeNotifier *range = container->reports().weeklyRangeProvider();
    range->set(QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    const auto picked = range->range();
    sleepFor(5 * 24 * kRolloverHour);  // next Monday
    EXPECT_EQ(range->range(), picked);
    EXPECT_EQ(range->resetToThisWeek().first.date(), QDate(2024, 5, 20)) << "\"this week\" is the new one";
}

// Its own fixture: the zone must be in force before the clock and the tasks are set.
TEST(DayRolloverZoneTest, aDayOfTwentyThreeHoursEndsAtItsOwnMidnight)
{
    ScopedLocalZone zone("Europe/Berlin");
    const QDateTime start(QDate(2026, 3, 28), QTime(20, 0));  // Saturday before the change
    ContainerHome home{start};
    home.makeContainer();
    ProviderContainer *container = home.container.get();
    AppDatabase &db = home.db;
    FixedClock &clock = home.clock;
    ManualTimerSource &timers = home.timers;
    TasksCompanion task =
        TasksCompanion::insert(u8("周日交"), TaskSource::other, start, QDateTime(QDate(2026, 3, 29), QTime(23, 30)),
                               TaskStatus::progress, TaskPriority::mid);
    waitFor(db.taskDao().insertTask(task));
    HomeTodayBarState bar;
    bar.attach(*container);
    ASSERT_TRUE(spinUntil([&] {
        settle(db);
        return container->tasks().tasksProvider().hasValue();
    }));
    EXPECT_EQ(bar.todayCount(), 0);

    // 4 hours to Sunday, then 23 real hours through the short day.
    timers.advanceWith(clock, 4 * kRolloverHour);
    settle(db);
    EXPECT_EQ(bar.todayCount(), 1);
    EXPECT_EQ(bar.dateText(), todayBarDateText(QDateTime(QDate(2026, 3, 29), QTime(0, 0))));
    timers.advanceWith(clock, 23 * kRolloverHour - 60 * 1000);
    settle(db);
    EXPECT_EQ(container->foundation().nowProvider().date(), QDate(2026, 3, 29));
    EXPECT_EQ(bar.overdueCount(), 0);
    timers.advanceWith(clock, 60 * 1000);
    settle(db);
    EXPECT_EQ(container->foundation().nowProvider(), QDateTime(QDate(2026, 3, 30), QTime(0, 0)));
    EXPECT_EQ(bar.overdueCount(), 1);
    EXPECT_EQ(bar.dateText(), todayBarDateText(QDateTime(QDate(2026, 3, 30), QTime(0, 0))));
}

}  // namespace
