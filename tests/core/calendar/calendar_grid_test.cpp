/*
 * Checks the date arithmetic of the calendar: the 42-day month grid, the Monday-to-Sunday week and
 * the ISO week number. Each test runs a table of dates, many of them chosen where a week crosses
 * the edge of a month or year.
 */
#include "core/calendar/calendar_grid.h"
#include "test_days.h"

#include <gtest/gtest.h>

TEST(MonthGridCells, SixWeeksFromTheMondayOnOrBeforeTheFirstOfTheMonth)
{
    struct Case
    {
        const char *date;
        const char *first;
        const char *last;
    };
    // 1 February 2026 is a Sunday, so its grid starts six days earlier and ends 41 days after
    // that, on 8 March. June 2026 starts on a Monday and gets no leading days.
    const Case cases[] = {
        {"2026-02-01", "2026-01-26", "2026-03-08"},  // month begins on a Sunday
        {"2026-02-28", "2026-01-26", "2026-03-08"},
        {"2026-06-17", "2026-06-01", "2026-07-12"},  // month begins on a Monday
        {"2027-01-31", "2026-12-28", "2027-02-07"},  // grid reaches back over New Year
        {"2025-12-20", "2025-12-01", "2026-01-11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const QList<QDate> cells = monthGridCells(day(c.date));
        ASSERT_EQ(cells.size(), 42);
        EXPECT_EQ(cells.front(), day(c.first));
        EXPECT_EQ(cells.back(), day(c.last));
        EXPECT_EQ(cells.front().dayOfWeek(), Qt::Monday);
        // The size and both ends could be right with a day repeated and another skipped in
        // between, so each step is checked.
        for (qsizetype i = 1; i < cells.size(); ++i)
            EXPECT_EQ(cells[i - 1].addDays(1), cells[i]);
    }
}

TEST(WeekDatesOf, MondayToSundayOfTheWeekContainingTheDay)
{
    struct Case
    {
        const char *date;
        const char *monday;
    };
    const Case cases[] = {
        {"2026-03-02", "2026-03-02"},  // a Monday
        {"2026-03-08", "2026-03-02"},  // a Sunday
        {"2026-01-01", "2025-12-29"},  // week across New Year
        {"2027-01-03", "2026-12-28"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const QList<QDate> week = weekDatesOf(day(c.date));
        ASSERT_EQ(week.size(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(week[i], day(c.monday).addDays(i));
    }
}

TEST(IsoWeekOf, NumbersWeeksAcrossNewYear)
{
    struct Case
    {
        const char *date;
        int week;
    };
    // ISO week 1 holds the year's first Thursday. 1 January 2026 is a Thursday, so 29 December
    // 2025 is already in week 1; 1 January 2027 is a Friday and still belongs to week 53.
    const Case cases[] = {
        {"2025-12-28", 52}, {"2025-12-29", 1},  {"2026-01-01", 1},  {"2026-01-04", 1},
        {"2026-01-05", 2},  {"2026-12-31", 53}, {"2027-01-01", 53}, {"2027-01-03", 53},
        {"2027-01-04", 1},  {"2027-12-31", 52}, {"2028-01-02", 52}, {"2028-01-03", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isoWeekOf(day(c.date)), c.week) << c.date;
}
