/*
 * Checks the built-in holiday table and the functions that read it. The table tests look at the
 * entries of a year: their number, their distinct days and the weekdays of make-up workdays. The
 * other tests check single dates, months and ranges. A date with an entry is a day off or a
 * make-up workday as the entry says, and a date without one is judged by its weekday.
 */
#include "core/calendar/holidays.h"
#include "test_days.h"

#include <gtest/gtest.h>

#include <set>

TEST(HolidayTable, HoldsBothYearsWithDistinctDaysOfTheirOwnYear)
{
    // The years before and after the two with data must give an empty list.
    const std::pair<int, std::size_t> years[] = {{2025, 0u}, {2026, 39u}, {2027, 34u}, {2028, 0u}};
    for (const auto &[year, size] : years) {
        SCOPED_TRACE(year);
        const std::vector<HolidayEntry> &entries = holidayEntriesOf(year);
        EXPECT_EQ(entries.size(), size);
        std::set<QString> keys;
        for (const HolidayEntry &entry : entries) {
            // A malformed key gives an invalid date, whose year is 0, so it fails here as well.
            EXPECT_EQ(day(entry.dayKey.toLatin1().constData()).year(), year) << entry.dayKey.toStdString();
            keys.insert(entry.dayKey);
        }
        // Duplicate keys collapse in the set and would make it smaller than the list.
        EXPECT_EQ(keys.size(), size);
    }
}

TEST(HolidayTable, EveryMakeupWorkdayIsAWeekendDay)
{
    int makeupDays = 0;
    for (int year : {2026, 2027}) {
        for (const HolidayEntry &entry : holidayEntriesOf(year)) {
            if (!entry.day.makeupWorkday)
                continue;
            ++makeupDays;
            // Qt numbers Saturday 6 and Sunday 7, so this accepts exactly the weekend. An invalid
            // date gives 0 and fails.
            EXPECT_GE(day(entry.dayKey.toLatin1().constData()).dayOfWeek(), Qt::Saturday) << entry.dayKey.toStdString();
        }
    }
    // The total keeps the test from passing when no entry is marked as a make-up workday.
    EXPECT_EQ(makeupDays, 11);
}

TEST(Holidays, TellRestDaysMakeupWorkdaysAndBadges)
{
    struct Case
    {
        const char *date;
        const char *holiday;  // "" for no entry
        bool rest;
        const char *badge;  // "" for none
    };
    // A make-up workday shows 班, and a day off that falls on a weekday shows the name of the
    // holiday. Weekend days inside a break are rest days anyway and show nothing.
    const Case cases[] = {
        {"2025-12-31", "", false, ""},         // Wednesday before the New Year break
        {"2026-01-01", "元旦", true, "元旦"},  // Thursday
        {"2026-01-03", "元旦", true, ""},      // Saturday inside the break
        {"2026-01-04", "元旦", false, "班"},   // make-up Sunday
        {"2026-02-14", "春节", false, "班"},   // make-up Saturday
        {"2026-02-15", "春节", true, ""},      // Sunday inside the break
        {"2026-02-16", "春节", true, "春节"}, {"2026-02-23", "春节", true, "春节"}, {"2026-02-24", "", false, ""},
        {"2026-03-07", "", true, ""},         {"2026-03-09", "", false, ""},        {"2026-09-20", "国庆", false, "班"},
        {"2026-12-31", "", false, ""},        {"2027-01-01", "元旦", true, "元旦"},  // Friday
        {"2027-02-14", "春节", false, "班"},  {"2025-10-01", "", false, ""},         // no arrangement for 2025
        {"2028-01-01", "", true, ""},                                                // a Saturday of 2028
        {"2028-10-02", "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const QDate d = day(c.date);
        const std::optional<HolidayDay> holiday = holidayOf(d);
        EXPECT_EQ(holiday ? holiday->name : QString(), QString::fromUtf8(c.holiday));
        EXPECT_EQ(isRestDay(d), c.rest);
        // 班 appears on make-up workdays alone, so the expected flag is derived from the badge
        // column.
        EXPECT_EQ(isMakeupWorkday(d), *c.badge && QString::fromUtf8(c.badge) == QStringLiteral("班"));
        EXPECT_EQ(holidayBadgeText(d).value_or(QString()), QString::fromUtf8(c.badge));
    }
}

TEST(Holidays, CountTheLegalWorkdaysOfMonths)
{
    struct Case
    {
        int year;
        int month;
        int workdays;
    };
    // January 2026 has 22 weekdays; two of them fall in the New Year break and Sunday the 4th is
    // worked, which gives 21. December 2025 has no entries, so 23 is its plain number of weekdays.
    const Case cases[] = {
        {2025, 12, 23}, {2026, 1, 21}, {2026, 2, 16},  {2026, 5, 19},  {2026, 9, 22},
        {2026, 10, 18}, {2027, 2, 16}, {2027, 10, 17}, {2027, 12, 23}, {2028, 2, 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(monthLegalWorkdays(QDate(c.year, c.month, 15)), c.workdays);
    }
    EXPECT_EQ(legalWorkdayCount(QDate(2026, 1, 1), QDate(2026, 12, 31)), 248);
}

TEST(Holidays, CountWorkdaysOfRangesAcrossNewYear)
{
    // The weekdays 29, 30 and 31 December and the make-up Sunday 4 January give 4. Both ends of a
    // range count, so a single workday gives 1, while a reversed range or an invalid date gives 0.
    EXPECT_EQ(legalWorkdayCount(day("2025-12-29"), day("2026-01-04")), 4);
    EXPECT_EQ(legalWorkdayCount(day("2026-12-31"), day("2027-01-04")), 2);
    EXPECT_EQ(legalWorkdayCount(day("2027-12-27"), day("2028-01-02")), 5);
    EXPECT_EQ(legalWorkdayCount(day("2026-01-04"), day("2026-01-04")), 1);
    EXPECT_EQ(legalWorkdayCount(day("2026-01-05"), day("2026-01-04")), 0);
    EXPECT_EQ(legalWorkdayCount(QDate(), day("2026-01-04")), 0);
}

TEST(Holidays, CountTheWorkdaysThatHaveBegunInAMonth)
{
    struct Case
    {
        const char *month;
        const char *today;
        int passed;
    };
    // Today counts as begun. A month still ahead gives 0, and one that is over gives its full
    // number, such as 21 for January 2026 seen from 1 February.
    const Case cases[] = {
        {"2026-01-15", "2025-12-31", 0},  {"2026-01-15", "2026-01-01", 0},  // first day is a holiday
        {"2026-01-15", "2026-01-05", 2},                                    // the make-up Sunday and Monday
        {"2026-01-15", "2026-02-01", 21}, {"2026-03-15", "2026-03-01", 0},  // first day is a Sunday
        {"2026-06-15", "2026-06-01", 1},                                    // first day is a Monday
        {"2026-06-15", "2026-06-30", 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << " on " << c.today);
        EXPECT_EQ(monthPassedWorkdays(day(c.month), day(c.today)), c.passed);
    }
}
