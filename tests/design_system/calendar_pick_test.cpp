/*
 * Checks the arithmetic behind a calendar picker on fixed dates: building the picked moment,
 * choosing where the picker starts, laying out a month, styling cards by distance and writing a
 * day's title. Each function is called directly with plain values. The picker's start takes the
 * current time as an argument, so a constant stands in for the clock.
 */
#include "design_system/calendar_pick.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(10, 0));

}  // namespace

TEST(CalendarPickTest, TheResultFallsInTheYearShownOnADayTheMonthHas)
{
    // Without a time the 9:00 passed in is dropped and the day's last second is stored.
    EXPECT_EQ(assemblePickDate(2027, 1, 15, false, 9, 0), QDateTime(QDate(2027, 1, 15), QTime(23, 59, 59)));
    EXPECT_EQ(assemblePickDate(2026, 2, 29, true, 14, 40), QDateTime(QDate(2026, 2, 28), QTime(14, 40)));
    EXPECT_EQ(assemblePickDate(2028, 2, 29, true, 14, 40), QDateTime(QDate(2028, 2, 29), QTime(14, 40)));
    EXPECT_EQ(clampDayToMonth(2, 31, 2028), 29);
}

TEST(CalendarPickTest, TheStartFollowsTheInitialValueAndItsTime)
{
    struct Case
    {
        QDateTime initial;
        bool initialTimed;
        int hour;
        int minuteIndex;
        bool timed;
    };
    // Minutes count in steps of five, rounded down: 14:58 gives 58 / 5 = 11, the last step of the
    // hour. A 23:59:59 value starts untimed even when flagged as timed.
    const Case cases[] = {
        {QDateTime(), true, 9, 0, false},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)), true, 23, 11, false},
        {QDateTime(QDate(2026, 3, 9), QTime(14, 40)), true, 14, 8, true},
        {QDateTime(QDate(2026, 3, 9), QTime(14, 58)), true, 14, 11, true},
        {QDateTime(QDate(2026, 3, 9), QTime(14, 40)), false, 14, 8, false},
    };
    for (const Case &c : cases) {
        const CalendarPickerStart start = calendarPickerStart(CalendarCardMode::full, c.initial, c.initialTimed, kNow);
        EXPECT_EQ(start.hour, c.hour) << c.initial.toString().toStdString();
        EXPECT_EQ(start.minuteIndex, c.minuteIndex) << c.initial.toString().toStdString();
        EXPECT_EQ(start.timed, c.timed) << c.initial.toString().toStdString();
    }
    // The time-only card is timed even with no initial value.
    EXPECT_TRUE(calendarPickerStart(CalendarCardMode::timeOnly, QDateTime(), false, kNow).timed);
}

TEST(CalendarPickTest, TheGridStartsOnSundayAndAlwaysHasFortyTwoCells)
{
    // February 2026 starts on a Sunday and has 28 days: four full rows, two empty.
    const QList<int> february = monthGridCells(2026, 1);
    // Months count from zero here, unlike in assemblePickDate, and 0 marks a blank cell.
    ASSERT_EQ(february.size(), 42);
    EXPECT_EQ(february.first(), 1);
    EXPECT_EQ(february[27], 28);
    EXPECT_EQ(february[28], 0);
    // August 2026 starts on a Saturday: six blanks.
    EXPECT_EQ(monthGridCells(2026, 7).indexOf(1), 6);
}

TEST(CalendarPickTest, CardsShrinkAndFadeWithTheirDistanceAndHuesWrap)
{
    const PickerCardLook two = pickerCardLook(2);
    EXPECT_DOUBLE_EQ(two.scale, 0.74);
    EXPECT_DOUBLE_EQ(two.opacity, 0.84);
    EXPECT_FALSE(two.selected);
    EXPECT_DOUBLE_EQ(pickerCardLook(10).scale, 0.55);
    EXPECT_DOUBLE_EQ(pickerCardLook(10).opacity, 0);
    EXPECT_TRUE(pickerCardLook(0.4).selected);
    EXPECT_EQ(pickerCardHue(190, 14, 0), 190);
    // 190 + 12 * 14 = 358; one more step gives 372, which wraps to 12.
    EXPECT_EQ(pickerCardHue(190, 14, 12), 358);
    EXPECT_EQ(pickerCardHue(190, 14, 13), 12);
}

TEST(CalendarPickTest, TheDayTitleNamesTheWeekday)
{
    EXPECT_EQ(pickerDateTitle(QDate(2026, 3, 7), false), QStringLiteral("3月7日 周六"));
    EXPECT_EQ(pickerDateTitle(QDate(2031, 1, 5), true), QStringLiteral("2031年1月5日 周日"));
    // While no day is picked the title is empty (there is no weekday to name).
    EXPECT_EQ(pickerDateTitle(QDate(), true), QString());
}
