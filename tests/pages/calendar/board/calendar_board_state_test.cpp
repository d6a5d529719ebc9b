// The calendar board's state without a window: the navigation rules of the phone and the
// desktop, the texts of its boards, and the rota entries computed once per change.
#include "core/calendar/duty_roster.h"
#include "pages/calendar/board/calendar_board_state.h"
#include "pages/calendar/board/calendar_rota.h"
#include "pages/calendar/board/calendar_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Tuesday, with the spring festival ahead.
const QDate kToday(2026, 2, 10);

// Builds a pending task whose name carries its id (id 1 gives 任务1), so a row can be traced back to
// its input. The status is progress and the last field stays empty.
CalendarTask taskOn(qint64 id, const QDateTime &deadline)
{
    return {id, QStringLiteral("任务%1").arg(id), deadline, TaskStatus::progress, QString()};
}

// A roster of two members who take turns day by day. The turn is counted from the anchor, so m1 is
// on duty on 2026-01-01, m2 on 2026-01-02, and so on. Changing the anchor or the order of the
// members shifts the names and the isMine flags that later tests expect. The selfId decides whose
// days are marked as the user's own.
DutyRosterData rosterOf(const QString &selfId)
{
    DutyRosterData roster = DutyRosterData::empty();
    roster.config.members = {{QStringLiteral("m1"), QStringLiteral("张三"), false},
                             {QStringLiteral("m2"), QStringLiteral("李四"), false}};
    roster.config.anchor = QDate(2026, 1, 1);
    roster.config.selfId = selfId;
    return roster;
}

// A board state with a fixed layout and a fixed today, so results depend neither on the platform
// the tests run on nor on its clock. No roster and no tasks are set: a test that counts entries
// has to supply them itself.
struct Board
{
    explicit Board(bool desktop)
    {
        state.setForceDesktop(desktop);
        state.setToday(kToday);
    }
    CalendarBoardState state;
};

TEST(CalendarBoardStateTest, aFreshBoardShowsTheMonthOfTodayWithTodaySelected)
{
    Board board(false);
    EXPECT_EQ(board.state.viewMode(), CalViewMode::month);
    EXPECT_EQ(board.state.anchor(), QDate(2026, 2, 1));
    EXPECT_EQ(board.state.selected(), kToday);
    EXPECT_EQ(board.state.title(), QStringLiteral("2026 年 2 月"));
    // Phone week mode: only the row of today.
    ASSERT_EQ(board.state.monthCells()->count(), 7);
    // The "key" role is written without leading zeros, unlike the ISO dates taken by pickDay and
    // held in "dateKey". February 9 is the Monday of the week that holds the 10th, since rows
    // start on Monday.
    EXPECT_EQ(board.state.monthCells()->valueAt(0, "key").toString(), QStringLiteral("2026-2-9"));
}

TEST(CalendarBoardStateTest, phoneArrowsMoveTheAnchorAndKeepTheSelectedDay)
{
    Board board(false);
    // In the month view the anchor is the first day of the month, so one step goes from February 1
    // to March 1 while the selected day stays behind.
    board.state.shift(1);
    EXPECT_EQ(board.state.anchor(), QDate(2026, 3, 1));
    EXPECT_EQ(board.state.selected(), kToday);
    // A month without the selected day shows its first row in week mode.
    EXPECT_EQ(board.state.monthCells()->valueAt(0, "key").toString(), QStringLiteral("2026-2-23"));

    // Switching to the week view takes the anchor from the selected day and not from the month
    // paged to: the board showed March, yet the anchor is February 10 again.
    board.state.switchView(int(CalViewMode::week));
    EXPECT_EQ(board.state.anchor(), kToday);
    board.state.shift(1);
    // A week step adds seven days to the anchor. February 17 lies in the Monday to Sunday span of
    // 16 to 22 February, which is ISO week 8 because week 1 of 2026 holds Thursday, January 1.
    // Label and title come from the anchor here, as the selected day is still in week 7.
    EXPECT_EQ(board.state.anchor(), QDate(2026, 2, 17));
    EXPECT_EQ(board.state.selected(), kToday);
    EXPECT_EQ(board.state.dayLabel(), QStringLiteral("第 8 周"));
    EXPECT_EQ(board.state.title(), QStringLiteral("2月16日 – 2月22日"));
}

// On the desktop a week step carries the selected day along, where the phone moves the anchor
// alone. From Tuesday the 10th one step back gives Tuesday the 3rd, in week 6 from 2 to 8
// February.
TEST(CalendarBoardStateTest, desktopWeekArrowsMoveTheSelectedDay)
{
    Board board(true);
    board.state.switchView(int(CalViewMode::week));
    board.state.shift(-1);
    EXPECT_EQ(board.state.selected(), QDate(2026, 2, 3));
    EXPECT_EQ(board.state.dayLabel(), QStringLiteral("第 6 周"));
    EXPECT_EQ(board.state.title(), QStringLiteral("2月2日 – 2月8日"));
}

TEST(CalendarBoardStateTest, phoneYearThenMonthOpensThatMonthOfTheShownYear)
{
    Board board(false);
    board.state.switchView(int(CalViewMode::year));
    board.state.shift(1);
    // Months are counted from 1, so 5 is May. It must be combined with the year paged to, 2027,
    // and not with the year of the selected day, which is still 2026.
    board.state.pickMonth(5);
    EXPECT_EQ(board.state.viewMode(), CalViewMode::month);
    EXPECT_EQ(board.state.anchor(), QDate(2027, 5, 1));
}

// The phone leaves the current view and opens the day picked. The desktop in its year view stays
// there and changes only the focus of the drill panel beside it, from month to day; the anchor
// stays at January 1, so the year board does not move.
TEST(CalendarBoardStateTest, pickingADayFollowsTheRulesOfTheLayout)
{
    Board phone(false);
    phone.state.pickDay(QStringLiteral("2026-02-15"));
    EXPECT_EQ(phone.state.viewMode(), CalViewMode::day);
    EXPECT_EQ(phone.state.anchor(), QDate(2026, 2, 15));

    Board desktop(true);
    desktop.state.switchView(int(CalViewMode::year));
    desktop.state.pickMonth(4);
    EXPECT_EQ(desktop.state.drillFocus(), int(DrillFocus::month));
    EXPECT_EQ(desktop.state.drillTitle(), QStringLiteral("4 月概览"));
    desktop.state.pickDay(QStringLiteral("2026-04-09"));
    EXPECT_EQ(desktop.state.viewMode(), CalViewMode::year);
    EXPECT_EQ(desktop.state.drillFocus(), int(DrillFocus::day));
    EXPECT_EQ(desktop.state.anchor(), QDate(2026, 1, 1));
    EXPECT_EQ(desktop.state.drillTitle(), QStringLiteral("4-9 日详情"));
}

TEST(CalendarBoardStateTest, backTodayAndTheJumpPickerReturnToADay)
{
    Board board(false);
    board.state.pickDay(QStringLiteral("2026-03-07"));
    board.state.switchView(int(CalViewMode::month));
    // Going back to today keeps the month view, hence an anchor on the first of the month and not
    // on today.
    board.state.backToday();
    EXPECT_EQ(board.state.selected(), kToday);
    EXPECT_EQ(board.state.anchor(), QDate(2026, 2, 1));
    board.state.jumpTo(QDateTime(QDate(2030, 1, 2), QTime(0, 0)));
    EXPECT_EQ(board.state.selected(), QDate(2030, 1, 2));
    EXPECT_EQ(board.state.viewMode(), CalViewMode::day);
    // A date beyond the supported range is ignored as a whole: the selected day from the jump
    // before it remains.
    board.state.jumpTo(QDateTime(QDate(2101, 1, 1), QTime(0, 0)));
    EXPECT_EQ(board.state.selected(), QDate(2030, 1, 2));
}

TEST(CalendarBoardStateTest, theRotaOfAYearIsResolvedOncePerChangeOfRosterOrYear)
{
    Board board(false);
    board.state.setRoster(rosterOf(QStringLiteral("m1")));
    // The count is taken as a base after the roster is set, so the test does not depend on how
    // many computations the setup itself needed.
    const int afterRoster = board.state.rotaCache().computeCount();
    // New tasks, paging to March and picking a day in May all stay within 2026 with the same
    // roster, so none of them may resolve the rota again. Entering 2027 costs one computation, and
    // a new roster one more.
    board.state.setInputs({taskOn(1, QDateTime(kToday, QTime(9, 0)))}, {}, {});
    board.state.shift(1);
    board.state.pickDay(QStringLiteral("2026-05-01"));
    EXPECT_EQ(board.state.rotaCache().computeCount(), afterRoster);
    board.state.pickDay(QStringLiteral("2027-01-01"));
    EXPECT_EQ(board.state.rotaCache().computeCount(), afterRoster + 1);
    board.state.setRoster(rosterOf(QStringLiteral("m2")));
    EXPECT_EQ(board.state.rotaCache().computeCount(), afterRoster + 2);
}

// The stored rows are mapped once per change of them and kept while the board moves; the
// rota days are those of the year shown, never left over from the year before.
TEST(CalendarBoardStateTest, storedEntriesFollowTheirChangesAndTheRotaFollowsTheShownYear)
{
    Board board(false);
    board.state.setRoster(rosterOf(QStringLiteral("m1")));
    board.state.setInputs({taskOn(1, QDateTime(kToday, QTime(9, 0)))}, {}, {});
    const QDate nextYear(2027, 3, 1);
    // Reduces the entries of a day to short names in the order the map holds them. Everything that
    // is not a task counts as rota here, which holds because the test passes no other stored
    // records.
    const auto linesOn = [&board](const QDate &day) {
        QStringList lines;
        for (const DayEntry &entry : board.state.entryMap().entriesOn(day))
            lines << (entry.kind == DayEntryKind::task ? QStringLiteral("task%1").arg(entry.id)
                                                       : QStringLiteral("rota"));
        return lines;
    };
    // The map lists stored entries ahead of the rota and does not sort by time: the task at 09:00
    // comes before the rota entry at 08:00. Sorting by time shows only in the rows of dayEntries.
    EXPECT_EQ(linesOn(kToday), (QStringList{QStringLiteral("task1"), QStringLiteral("rota")}));
    // Paging away and back must neither lose entries nor add the rota a second time.
    board.state.shift(1);
    board.state.shift(-1);
    EXPECT_EQ(linesOn(kToday), (QStringList{QStringLiteral("task1"), QStringLiteral("rota")}));

    board.state.pickDay(QStringLiteral("2027-03-01"));
    // With 2027 shown, the rota of February 2026 is gone while the stored task of that day stays,
    // since tasks are kept whatever year is shown.
    EXPECT_EQ(linesOn(kToday), QStringList{QStringLiteral("task1")});
    EXPECT_TRUE(linesOn(nextYear).contains(QStringLiteral("rota")));

    // setInputs replaces the earlier tasks and does not add to them, so today loses task 1 and,
    // with 2027 still shown, has no rota entry either.
    board.state.setInputs({taskOn(2, QDateTime(nextYear, QTime(10, 0)))}, {}, {});
    EXPECT_TRUE(linesOn(kToday).isEmpty());
    EXPECT_EQ(linesOn(nextYear).first(), QStringLiteral("task2"));
    EXPECT_EQ(board.state.dayEntries()->count(), linesOn(nextYear).size());
}

// The number of rota entries on each day that a list of the boards shows, keyed by its date.
QStringList rotaCountsOf(CalendarBoardState &state, CalendarRowsModel *rows, const char *dateRole)
{
    // Only days that break the rule are listed, each with both numbers, so an empty list means
    // that every row has exactly one rota entry and shows a count of 1. This suits boards without
    // stored records, as any task would raise the count. A model without rows gives an empty list
    // too.
    QStringList counts;
    for (int i = 0; i < rows->count(); ++i) {
        const QDate day = QDate::fromString(rows->valueAt(i, dateRole).toString(), Qt::ISODate);
        const QList<DayEntry> entries = state.entryMap().entriesOn(day);
        // Rota entries share the duty kind with stored records and are told apart by their
        // negative id; engineDutyEntryMap gives them -1.
        const auto rota = std::count_if(entries.cbegin(), entries.cend(), [](const DayEntry &entry) {
            return entry.kind == DayEntryKind::duty && entry.id < 0;
        });
        if (rota != 1 || rows->valueAt(i, "count").toInt() != 1)
            counts << day.toString(Qt::ISODate)
                          + QStringLiteral(": %1 rota, %2 shown").arg(rota).arg(rows->valueAt(i, "count").toInt());
    }
    return counts;
}

// With a roster of two members every day has one on duty: whatever year the boards show and
// wherever they run past the new year, each day shown carries its rota entry, and the texts
// count them, while the selected day stays in the year before.
TEST(CalendarBoardStateTest, everyDayShownCarriesItsRotaAcrossTheNewYear)
{
    using Step = std::function<void(CalendarBoardState &)>;
    // Each case moves a new board to a period at the turn of the year. An empty foot marks a week
    // case and skips the checks of the month grid, while weekHint is compared in every case and
    // must be empty for a month.
    const struct
    {
        const char *what;
        bool desktop;
        Step move;
        QString title, subtitleEnd, foot, weekHint;
    } cases[] = {
        {"January 2027 paged to from December", true,
         [](CalendarBoardState &s) {
             // January 2027 begins on a Friday, so its grid of 42 cells runs from December 28 to
             // February 7 and needs the rota of both years. The texts count the days of the month
             // alone: 31, not 42.
             s.pickDay(QStringLiteral("2026-12-15"));
             s.shift(1);
         },
         QStringLiteral("2027 年 1 月"), QStringLiteral(" · 31 项"), QStringLiteral("本月 31 项"), QString()},
        {"December 2026 with the new year's first days", true,
         [](CalendarBoardState &s) { s.pickDay(QStringLiteral("2026-12-15")); }, QStringLiteral("2026 年 12 月"),
         QStringLiteral(" · 31 项"), QStringLiteral("本月 31 项"), QString()},
        {"the desktop week across the new year", true,
         [](CalendarBoardState &s) {
             // Monday, December 28 to Sunday, January 3 has four days in 2026 and three in 2027.
             // The total of 7 comes out only if both parts carry their rota.
             s.switchView(int(CalViewMode::week));
             s.pickDay(QStringLiteral("2026-12-31"));
         },
         QStringLiteral("12月28日 – 1月3日"), QStringLiteral(" · 7 项"), QString(), QStringLiteral("本周共 7 项")},
        {"the phone week across the new year", false,
         [](CalendarBoardState &s) {
             // On the phone picking a day opens the day view, so the switch to the week has to
             // come after it.
             s.pickDay(QStringLiteral("2026-12-29"));
             s.switchView(int(CalViewMode::week));
         },
         QStringLiteral("12月28日 – 1月3日"), QStringLiteral(" · 7 项"), QString(),
         QStringLiteral("本周共 7 项 · 点日卡下钻当日时间线")},
        {"the phone week after it, the selected day left behind", false,
         [](CalendarBoardState &s) {
             s.pickDay(QStringLiteral("2026-12-29"));
             s.switchView(int(CalViewMode::week));
             // The step moves the anchor to January 5 and leaves the selected day at December 29.
             // The week shown then lies wholly in 2027, while the rows of the selected day still
             // need 2026.
             s.shift(1);
         },
         QStringLiteral("1月4日 – 1月10日"), QStringLiteral(" · 7 项"), QString(),
         QStringLiteral("本周共 7 项 · 点日卡下钻当日时间线")},
        {"the phone month of January, the whole grid", false,
         [](CalendarBoardState &s) {
             // The phone starts with a single row of seven cells; this opens the full grid of 42
             // that the loop asserts for month cases. The later switch back to the month is needed
             // because pickDay leaves it for the day view.
             s.toggleWeek();
             s.pickDay(QStringLiteral("2026-12-15"));
             s.switchView(int(CalViewMode::month));
             s.shift(1);
         },
         QStringLiteral("2027 年 1 月"), QStringLiteral(" · 31 项"), QStringLiteral("本月 31 项"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board board(c.desktop);
        // The roster is set before the moves, so the rota for the new year has to come from the
        // navigation itself and not from a late call to setRoster.
        board.state.setRoster(rosterOf(QStringLiteral("m1")));
        c.move(board.state);
        EXPECT_EQ(board.state.title(), c.title);
        EXPECT_TRUE(board.state.subtitle().endsWith(c.subtitleEnd)) << qPrintable(board.state.subtitle());
        // The footer goes on with the busiest day and the workdays, so only its start is compared.
        if (!c.foot.isEmpty()) {
            EXPECT_TRUE(board.state.monthFoot().startsWith(c.foot)) << qPrintable(board.state.monthFoot());
            EXPECT_EQ(board.state.monthCells()->count(), 42);
        }
        EXPECT_EQ(board.state.weekHint(), c.weekHint);
        EXPECT_EQ(rotaCountsOf(board.state, board.state.monthCells(), "dateKey"), QStringList());
        EXPECT_EQ(rotaCountsOf(board.state, board.state.weekDays(), "dateKey"), QStringList());
        // The selected day's own rows (the day board and the drill panel's day detail).
        ASSERT_EQ(board.state.dayEntries()->count(), 1);
        EXPECT_EQ(board.state.dayEntries()->valueAt(0, "key").toString(), QStringLiteral("rota"));
    }
}

TEST(CalendarBoardStateTest, theMonthOverviewAndTheYearBoardCountTheRotaOfTheYearShown)
{
    Board board(true);
    board.state.setRoster(rosterOf(QStringLiteral("m1")));
    board.state.switchView(int(CalViewMode::year));
    board.state.shift(1);
    // One rota entry a day gives 365 for 2027, which is not a leap year.
    EXPECT_TRUE(board.state.yearFoot().startsWith(QStringLiteral("2027 年共 365 项")))
        << qPrintable(board.state.yearFoot());
    // The month focus must follow the year shown: January 2027 has 31 entries on 31 days, though
    // the selected day is still in 2026.
    board.state.pickMonth(1);
    EXPECT_EQ(board.state.drillTotal(), 31);
    EXPECT_EQ(board.state.drillSubtitle(), QStringLiteral("2027 年 · 31 项 / 31 个有事日"));
}

// The breadcrumb names the year and the month shown and a day of them: the selected day when
// they hold it, else the same day of the month shown (or its last day), the week's date in a
// week that does not hold the selected day. Each chip opens what it names.
TEST(CalendarBoardStateTest, eachBreadcrumbChipNamesAndOpensAPartOfThePeriodShown)
{
    using Step = std::function<void(CalendarBoardState &)>;
    // Returns a step that pages forward the given number of times. The number is captured by value
    // because the step outlives this call. Eleven steps from February 2026 end in January 2027.
    const auto shifts = [](int steps) -> Step {
        return [steps](CalendarBoardState &s) {
            for (int i = 0; i < steps; ++i)
                s.shift(1);
        };
    };
    // The level is the chip that is tapped: 0 opens the day, 2 the month and 3 the year. The day
    // chip moves the selected day to the date it names, whereas the month and year chips leave it
    // at today and change the view and the anchor only.
    const struct
    {
        const char *what;
        bool desktop;
        Step move;
        QString crumbs;
        int level;
        // The view, the selected day and the anchor after the tap.
        CalViewMode view;
        QDate selected, anchor;
    } cases[] = {
        {"phone month view paged to the next year, the day chip", false, shifts(11),
         QStringLiteral("2027 年 › 1 月 › 10 日"), 0, CalViewMode::day, QDate(2027, 1, 10), QDate(2027, 1, 10)},
        {"desktop month view paged to the next year, the day chip", true, shifts(11),
         QStringLiteral("2027 年 › 1 月 › 10 日"), 0, CalViewMode::day, QDate(2027, 1, 10), QDate(2027, 1, 10)},
        {"phone month view paged to the next year, the month chip", false, shifts(11),
         QStringLiteral("2027 年 › 1 月 › 10 日"), 2, CalViewMode::month, kToday, QDate(2027, 1, 1)},
        {"phone month view paged to the next year, the year chip", false, shifts(11),
         QStringLiteral("2027 年 › 1 月 › 10 日"), 3, CalViewMode::year, kToday, QDate(2027, 1, 1)},
        {"the 31st shown in February names its last day", true,
         [](CalendarBoardState &s) {
             // The 31st does not exist in February 2026, so the day is cut to the 28th and the
             // chip opens that date.
             s.pickDay(QStringLiteral("2026-01-31"));
             s.shift(1);
         },
         QStringLiteral("2026 年 › 2 月 › 28 日"), 0, CalViewMode::day, QDate(2026, 2, 28), QDate(2026, 2, 28)},
        {"the month holding the selected day names it", true,
         [](CalendarBoardState &s) { s.pickDay(QStringLiteral("2026-02-12")); },
         QStringLiteral("2026 年 › 2 月 › 12 日"), 0, CalViewMode::day, QDate(2026, 2, 12), QDate(2026, 2, 12)},
        {"phone week a week on: the week's date", false,
         [](CalendarBoardState &s) {
             // The week shown, 16 to 22 February, does not hold the selected 10th. The chip
             // therefore reads week 8, and a tap opens the anchor, February 17.
             s.switchView(int(CalViewMode::week));
             s.shift(1);
         },
         QStringLiteral("2026 年 › 2 月 › 第 8 周"), 0, CalViewMode::day, QDate(2026, 2, 17), QDate(2026, 2, 17)},
        {"phone year view a year on, the month chip", false,
         [](CalendarBoardState &s) {
             // A year step changes no month, so the month and the day in the breadcrumb still come
             // from the selected February 10, placed in 2027.
             s.switchView(int(CalViewMode::year));
             s.shift(1);
         },
         QStringLiteral("2027 年 › 2 月 › 10 日"), 2, CalViewMode::month, kToday, QDate(2027, 2, 1)},
        {"desktop year view a year on, the day chip", true,
         [](CalendarBoardState &s) {
             s.switchView(int(CalViewMode::year));
             s.shift(1);
         },
         QStringLiteral("2027 年 › 2 月 › 10 日"), 0, CalViewMode::day, QDate(2027, 2, 10), QDate(2027, 2, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board board(c.desktop);
        c.move(board.state);
        // The breadcrumb must be read before jumpLevel, which changes the view and the anchor it
        // is made from.
        EXPECT_EQ(QStringLiteral("%1 年 › %2 月 › %3")
                      .arg(board.state.crumbYear())
                      .arg(board.state.crumbMonth())
                      .arg(board.state.dayLabel()),
                  c.crumbs);
        board.state.jumpLevel(c.level);
        EXPECT_EQ(board.state.viewMode(), c.view);
        EXPECT_EQ(board.state.selected(), c.selected);
        EXPECT_EQ(board.state.anchor(), c.anchor);
    }
}

// What the boards show: the rows of every list and the texts around them.
QStringList calendarShownOf(CalendarBoardState &state)
{
    // Flattens the board into lines of text so that two boards can be compared as a whole. A new
    // role in a row model takes part in the comparison without any change here.
    QStringList shown{state.title(), state.subtitle(), state.dayHeader(), state.drillTitle(), state.drillSubtitle()};
    // The month's footer shows under the month grid only.
    if (state.viewMode() == CalViewMode::month)
        shown << state.monthFoot();
    for (CalendarRowsModel *rows : {state.monthCells(), state.dayEntries(), state.drillRows(), state.weekDays()}) {
        // The separator keeps the lists apart, so a row that slips from one list into the next
        // changes the result.
        shown << QStringLiteral("--");
        for (const QVariantMap &row : rows->rows()) {
            QStringList values;
            // A QVariantMap is walked in the order of its keys, so equal rows give equal lines.
            // The nested "entries" value is left out, as it is not a plain text value.
            for (auto value = row.cbegin(); value != row.cend(); ++value) {
                if (value.key() != QLatin1String("entries"))
                    values << value.key() + QLatin1Char('=') + value.value().toString();
            }
            shown << values.join(QLatin1Char(' '));
        }
    }
    return shown;
}

// A busy day (today) with entries at several times, the days around it and the months after.
QList<CalendarTask> calendarBusyTasks(const QString &renamed = QString())
{
    QList<CalendarTask> tasks;
    // Forty tasks with ids 1 to 40 fall on today between 08:00 and 17:59, out of time order on
    // purpose of the formula: i = 9 gives 17:03 and i = 10 gives 08:10. The day rows thus have to
    // be sorted.
    for (int i = 0; i < 40; ++i)
        tasks.append(taskOn(i + 1, QDateTime(kToday, QTime(8 + i % 10, (i * 7) % 60))));
    // One task a day with ids from 100 on, clear of the first block: i = 0 is January 21, i = 20
    // is today and i = 59 is March 21. Today therefore holds 41 tasks.
    for (int i = 0; i < 60; ++i)
        tasks.append(taskOn(100 + i, QDateTime(kToday.addDays(i - 20), QTime(9, 30))));
    // Index 3 is the task with id 4, at 11:21 today. Only its name changes, so nothing in the
    // counts or the order reveals the write.
    if (!renamed.isEmpty())
        tasks[3].name = renamed;
    return tasks;
}

// The board moves between months and the tasks change under it; after each step it shows what
// a board that was given the same tasks only now, at the same place, shows.
TEST(CalendarBoardStateTest, whatTheBoardShowsAfterMovesAndWritesEqualsAFreshBuild)
{
    using Step = std::function<void(CalendarBoardState &)>;
    // The inner function takes its value by copy, since it is stored in the table and run after
    // this call has returned.
    const auto shift = [](int step) -> Step { return [step](CalendarBoardState &s) { s.shift(step); }; };
    const auto pick = [](const char *day) -> Step {
        return [day](CalendarBoardState &s) { s.pickDay(QString::fromLatin1(day)); };
    };
    // The steps build on each other: every one starts from the place and the tasks left by those
    // before it, so their order is part of the test. An empty move leaves the board where it is,
    // and missing tasks leave the last ones in force.
    const struct
    {
        const char *what;
        Step move;
        // The tasks written before the step is looked at, if any.
        std::optional<QList<CalendarTask>> tasks;
    } steps[] = {
        {"the first tasks", {}, calendarBusyTasks()},
        {"next month", shift(1), {}},
        {"back two months",
         [](CalendarBoardState &s) {
             s.shift(-1);
             s.shift(-1);
         },
         {}},
        {"a task of the selected day renamed", {}, calendarBusyTasks(QStringLiteral("改名的任务"))},
        {"a task of the selected day moved away, next month", shift(1),
         [] {
             QList<CalendarTask> tasks = calendarBusyTasks(QStringLiteral("改名的任务"));
             // Index 5 is the task with id 6. It goes from today to March 10, so both its old and
             // its new day must change.
             tasks[5].deadline = QDateTime(kToday.addMonths(1), QTime(9, 0));
             return tasks;
         }()},
        {"another day picked, next month",
         [&](CalendarBoardState &s) {
             pick("2026-02-12")(s);
             s.shift(1);
         },
         calendarBusyTasks()},
        {"the month focus of the drill panel", [](CalendarBoardState &s) { s.pickMonth(2); }, {}},
        {"the week view, a week back",
         [](CalendarBoardState &s) {
             s.switchView(int(CalViewMode::week));
             s.shift(-1);
         },
         {}},
        {"the year view, a year on",
         [](CalendarBoardState &s) {
             s.switchView(int(CalViewMode::year));
             s.shift(1);
         },
         {}},
        {"a write while the year is shown", {}, calendarBusyTasks(QStringLiteral("又改名"))},
    };
    Board board(true);
    board.state.setRoster(rosterOf(QStringLiteral("m1")));
    std::vector<Step> path;
    QList<CalendarTask> tasks;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        // The write comes before the move, so the moved board has to carry the new tasks into the
        // next period.
        if (step.tasks) {
            tasks = *step.tasks;
            board.state.setInputs(tasks, {}, {});
        }
        if (step.move) {
            step.move(board.state);
            // The path keeps the moves without the writes. Replaying it brings a new board to the
            // same place, and there the current tasks are given once, after the last move, so
            // nothing kept from earlier tasks can be in it.
            path.push_back(step.move);
        }
        Board fresh(true);
        fresh.state.setRoster(rosterOf(QStringLiteral("m1")));
        for (const Step &move : path)
            move(fresh.state);
        fresh.state.setInputs(tasks, {}, {});
        // Joined as standard strings, a mismatch is printed by the test library as readable lines.
        EXPECT_EQ(calendarShownOf(board.state).join(QLatin1Char('\n')).toStdString(),
                  calendarShownOf(fresh.state).join(QLatin1Char('\n')).toStdString());
        // Guards against two boards that are equal only because both show nothing.
        EXPECT_GT(board.state.dayEntries()->count() + board.state.drillRows()->count(), 0);
    }
}

TEST(CalendarBoardStateTest, rotaEntriesNameTheMemberAndMarkTheUser)
{
    // The function resolves just the days it is given. On the anchor day the first member is on
    // duty, who is also the user; the next day belongs to the second member, so isMine is false. A
    // roster without members gives no entries at all.
    const QHash<QDate, DayEntry> entries =
        engineDutyEntryMap(rosterOf(QStringLiteral("m1")), {QDate(2026, 1, 1), QDate(2026, 1, 2)});
    ASSERT_EQ(entries.size(), 2);
    const DayEntry first = entries.value(QDate(2026, 1, 1));
    EXPECT_EQ(first.title, QStringLiteral("值班 · 张三"));
    EXPECT_EQ(first.at, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    EXPECT_EQ(first.id, -1);
    EXPECT_TRUE(first.isMine);
    EXPECT_FALSE(entries.value(QDate(2026, 1, 2)).isMine);
    EXPECT_TRUE(engineDutyEntryMap(DutyRosterData::empty(), {QDate(2026, 1, 1)}).isEmpty());
}

TEST(CalendarBoardStateTest, theDayBoardOffersDeletingOnlyForRecords)
{
    Board board(false);
    board.state.setRoster(rosterOf(QStringLiteral("m2")));
    // The date of the record is at midnight; the hours shown come from the JSON text, which gives
    // the range 14:00 – 15:30 and the place between the rota and the task.
    CalendarModuleItem schedule{7, QStringLiteral("局务会"), QDateTime(kToday, QTime(0, 0)),
                                QStringLiteral(R"({"start":"14:00","end":"15:30"})")};
    board.state.setInputs({taskOn(1, QDateTime(kToday, QTime(23, 59, 59)))}, {schedule}, {});
    board.state.pickDay(QStringLiteral("2026-02-10"));
    CalendarRowsModel *rows = board.state.dayEntries();
    ASSERT_EQ(rows->count(), 3);
    // Sorted by time: the rota day at 08:00, the meeting at 14:00, the task at the day's end.
    EXPECT_EQ(rows->valueAt(0, "key").toString(), QStringLiteral("rota"));
    // Of the three rows only the stored schedule can be deleted from this board. The rota entry is
    // computed and has no record behind it, and the task is not offered for deletion here either.
    EXPECT_FALSE(rows->valueAt(0, "deletable").toBool());
    EXPECT_EQ(rows->valueAt(1, "rangeText").toString(), QStringLiteral("14:00 – 15:30"));
    EXPECT_TRUE(rows->valueAt(1, "deletable").toBool());
    EXPECT_EQ(rows->valueAt(2, "timeText").toString(), QStringLiteral("23:59"));
    EXPECT_FALSE(rows->valueAt(2, "deletable").toBool());
}

TEST(CalendarBoardStateTest, monthFooterNamesTheFirstBusiestDayAndThePassedWorkdays)
{
    DayEntryMap map;
    DayEntry entry;
    // Two days with two entries each make a tie, which the earlier one, the 12th, wins. The entry
    // on March 1 lies outside the month, so the total is 4 and not 5.
    map.append(QDate(2026, 2, 12), entry);
    map.append(QDate(2026, 2, 12), entry);
    map.append(QDate(2026, 2, 25), entry);
    map.append(QDate(2026, 2, 25), entry);
    map.append(QDate(2026, 3, 1), entry);
    // The 16 workdays are the 20 weekdays of February 2026 less the 6 within the holiday of 15 to
    // 23 February, plus the working Saturdays 14 and 28. Passed are 2 to 6, 9 and 10 February, so
    // today is included in the 7.
    EXPECT_EQ(monthFootText(map, QDate(2026, 2, 1), kToday, QString()),
              QStringLiteral("本月 4 项 · 最忙 2-12（2 项） · 应上 16 天班 · 已过 7 天"));
    // With today in the month before, the part on passed days is absent and the hint closes the
    // line. Without entries the busiest day is a dash, while the year text below falls back to
    // month 1 with 0 entries.
    EXPECT_EQ(monthFootText(DayEntryMap(), QDate(2026, 2, 1), QDate(2026, 1, 31), QStringLiteral("点日期→右栏日详情")),
              QStringLiteral("本月 0 项 · 最忙 — · 应上 16 天班 · 点日期→右栏日详情"));
    EXPECT_EQ(yearFootText(DayEntryMap(), 2026, true),
              QStringLiteral("2026 年共 0 项 · 最忙月 1 月（0 项）· 点月份名→月 · 点日期→日"));
}

TEST(CalendarBoardStateTest, holidayBannerCountsTheDaysOfAHolidayRun)
{
    // Covers the kinds of day in turn: a weekend day worked in exchange, a numbered day of a
    // holiday, a plain weekend and a plain workday with no text. Numbering starts at the first day
    // off, so February 15 is day 1 and February 23 is day 9, weekends included.
    const struct
    {
        QDate day;
        QString holiday;
    } cases[] = {
        {QDate(2026, 2, 14), QStringLiteral("调休上班")},
        {QDate(2026, 2, 28), QStringLiteral("调休上班")},
        {QDate(2026, 2, 15), QStringLiteral("春节假期 第 1 天")},
        {QDate(2026, 2, 23), QStringLiteral("春节假期 第 9 天")},
        {QDate(2026, 1, 4), QStringLiteral("调休上班")},
        {QDate(2026, 1, 3), QStringLiteral("元旦假期 第 3 天")},
        {QDate(2026, 3, 7), QStringLiteral("休息日")},
        {QDate(2026, 3, 9), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lunarBannerOf(c.day).holiday, c.holiday) << qPrintable(c.day.toString(Qt::ISODate));
    // On the day of a solar term the banner names it as today's; before it, the days left are
    // counted: from February 16 to 18 makes 2.
    EXPECT_EQ(lunarBannerOf(QDate(2026, 2, 18)).term, QStringLiteral("今日节气 雨水"));
    EXPECT_EQ(lunarBannerOf(QDate(2026, 2, 16)).term, QStringLiteral("距 雨水 2 天"));
}

TEST(CalendarBoardStateTest, titleLinesOfTheDayAndTheMonth)
{
    DayEntryMap map;
    EXPECT_EQ(calTitleLines(QDate(2026, 2, 16), map, QDate(2026, 2, 16), CalViewMode::day).title,
              QStringLiteral("2月16日 · 周一"));
    // Only the end is compared, as the lunar date comes before it. February 16 is the second day
    // of the holiday run and carries its name.
    EXPECT_TRUE(calTitleLines(QDate(2026, 2, 16), map, QDate(2026, 2, 16), CalViewMode::day)
                    .subtitle.endsWith(QStringLiteral(" · 春节 · 0 项")));
    // Outside the lunar table the day subtitle starts with the separator.
    EXPECT_EQ(calTitleLines(QDate(2030, 1, 2), map, QDate(2030, 1, 2), CalViewMode::day).subtitle,
              QStringLiteral(" · 0 项"));
    EXPECT_EQ(calTitleLines(QDate(2030, 1, 1), map, QDate(2030, 1, 2), CalViewMode::month).subtitle,
              QStringLiteral("0 项"));
}

}  // namespace
