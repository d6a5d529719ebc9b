/*
 * Checks deadline texts, elapsed-time texts, whole-day arithmetic and date formatting against
 * fixed local date-times. Functions that relate a date to today take "now" as an argument, so the
 * results don't depend on when the program runs. The two text functions are table-driven: a
 * TextCase row passes through a parameterised fixture, and the row's name becomes the end of the
 * test's name. The remaining tests loop over a table of their own or compare directly.
 */
#include "core/utils/date_utils.h"

#include "date_test_support.h"

#include <gtest/gtest.h>

// One row for either text suite; whenText reads the time as a deadline, relTimeText as a past
// moment.
struct TextCase
{
    // Becomes part of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char *name;
    QDateTime time;  // the deadline, or the past time
    QDateTime now;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase; without it a failing row would be printed as raw bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

// Passed as the name generator of both suites, which gives names such as
// Cases/WhenText.DescribesTheDeadlineRelativeToToday/endOfToday instead of a bare index.
std::string caseName(const ::testing::TestParamInfo<TextCase> &info)
{
    return info.param.name;
}

// Adds nothing to its base; a class apart from RelTimeText keeps each table running through its
// own test body only.
class WhenText : public ::testing::TestWithParam<TextCase>
{};

TEST_P(WhenText, DescribesTheDeadlineRelativeToToday)
{
    EXPECT_EQ(whenText(GetParam().time, GetParam().now), GetParam().expected);
}

// The date decides first, the time of day only for a deadline today. Midnight of 8 March seen at
// 23:59 on 7 March is one minute away but one date ahead, so it reads as one day left. On the day
// itself 23:59:59 stands for the whole day and gives "今天", while another time is shown as HH:mm,
// even once it has passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhenText,
    ::testing::Values(
        TextCase{"endOfYesterdaySeenJustAfterMidnight", localTime(2026, 3, 6, 23, 59, 59),
                 localTime(2026, 3, 7, 0, 0, 1), "超期 1 天"},
        TextCase{"threeDaysOverdue", localTime(2026, 3, 4, 10, 0), localTime(2026, 3, 7, 9, 0), "超期 3 天"},
        TextCase{"endOfToday", localTime(2026, 3, 7, 23, 59, 59), localTime(2026, 3, 7, 10, 0), "今天"},
        TextCase{"endOfTodayWithFraction", localTime(2026, 3, 7, 23, 59, 59, 500),
                 localTime(2026, 3, 7, 23, 59, 59, 900), "今天"},
        TextCase{"passedTimeTodayIsStillShown", localTime(2026, 3, 7, 9, 5), localTime(2026, 3, 7, 17, 0), "09:05 前"},
        TextCase{"midnightToday", localTime(2026, 3, 7), localTime(2026, 3, 7, 8, 0), "00:00 前"},
        TextCase{"tomorrowLateTonight", localTime(2026, 3, 8, 0, 0), localTime(2026, 3, 7, 23, 59), "剩 1 天"},
        TextCase{"endOfTomorrow", localTime(2026, 3, 8, 23, 59, 59), localTime(2026, 3, 7, 0, 0), "剩 1 天"},
        TextCase{"tenDaysAhead", localTime(2026, 3, 17, 8, 0), localTime(2026, 3, 7, 20, 0), "剩 10 天"}),
    caseName);

class RelTimeText : public ::testing::TestWithParam<TextCase>
{};

TEST_P(RelTimeText, DescribesHowLongAgo)
{
    EXPECT_EQ(relTimeText(GetParam().time, GetParam().now), GetParam().expected);
}

// The rows fix the order of the rules. Under a minute, or in the future, is "刚刚"; under an hour
// counts minutes even across midnight, so 23:50 to 00:10 is 20 minutes. After that the date
// counts: 22:00 to 01:00 is three hours but reads "昨天". From seven dates back the date itself is
// shown, with its year only if that differs. Units are cut, not rounded: 00:30 to 23:29 is 22
// hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelTimeText,
    ::testing::Values(
        TextCase{"fiftyNineSecondsAgo", localTime(2026, 3, 7, 11, 59, 1), localTime(2026, 3, 7, 12, 0), "刚刚"},
        TextCase{"inTheFuture", localTime(2026, 3, 7, 12, 5), localTime(2026, 3, 7, 12, 0), "刚刚"},
        TextCase{"oneMinuteAgo", localTime(2026, 3, 7, 11, 59), localTime(2026, 3, 7, 12, 0), "1 分钟前"},
        TextCase{"justUnderAnHour", localTime(2026, 3, 7, 11, 0, 0, 1), localTime(2026, 3, 7, 12, 0), "59 分钟前"},
        TextCase{"sixtyMinutesAgoSameDay", localTime(2026, 3, 7, 11, 0), localTime(2026, 3, 7, 12, 0), "1 小时前"},
        TextCase{"hoursTruncated", localTime(2026, 3, 7, 0, 30), localTime(2026, 3, 7, 23, 29), "22 小时前"},
        TextCase{"minutesAcrossMidnight", localTime(2026, 3, 6, 23, 50), localTime(2026, 3, 7, 0, 10), "20 分钟前"},
        TextCase{"lateYesterday", localTime(2026, 3, 6, 22, 0), localTime(2026, 3, 7, 1, 0), "昨天"},
        TextCase{"twoDaysByDateUnderFortyEightHours", localTime(2026, 3, 5, 23, 0), localTime(2026, 3, 7, 1, 0),
                 "2 天前"},
        TextCase{"sixDaysBack", localTime(2026, 3, 1, 8, 0), localTime(2026, 3, 7, 20, 0), "6 天前"},
        TextCase{"sevenDaysBackSameYear", localTime(2026, 2, 28, 23, 0), localTime(2026, 3, 7, 1, 0), "02-28"},
        TextCase{"pastYear", localTime(2025, 12, 31, 10, 0), localTime(2026, 3, 7, 10, 0), "2025-12-31"},
        TextCase{"pastYearOverNewYearWithinAWeek", localTime(2025, 12, 30, 10, 0), localTime(2026, 1, 2, 10, 0),
                 "3 天前"}),
    caseName);

TEST(DayArithmetic, CountsCalendarDaysIgnoringTheTimeOfDay)
{
    struct Case
    {
        QDateTime date;
        QDateTime now;
        // Signed: positive for a later date, negative for an earlier one. The leap-year row gives
        // 2 from 28 February to 1 March 2024 because 29 February lies between.
        int daysUntil;
    } cases[] = {
        {localTime(2026, 3, 7, 0, 1), localTime(2026, 3, 7, 23, 59), 0},
        {localTime(2026, 3, 7, 23, 59), localTime(2026, 3, 7, 0, 1), 0},
        {localTime(2026, 3, 8, 0, 1), localTime(2026, 3, 7, 23, 59), 1},
        {localTime(2026, 3, 6, 23, 59), localTime(2026, 3, 7, 0, 1), -1},
        {localTime(2027, 3, 7, 12, 0), localTime(2026, 3, 7, 12, 0), 365},
        {localTime(2024, 3, 1), localTime(2024, 2, 28), 2},
    };
    // One expected number settles four functions: overdueDays is its negation, isBeforeToday its
    // sign, and isSameDay whether it is zero.
    for (const Case &c : cases) {
        EXPECT_EQ(daysUntil(c.date, c.now), c.daysUntil) << c.date.toString().toStdString();
        EXPECT_EQ(overdueDays(c.date, c.now), -c.daysUntil) << c.date.toString().toStdString();
        EXPECT_EQ(isBeforeToday(c.date, c.now), c.daysUntil < 0) << c.date.toString().toStdString();
        EXPECT_EQ(isSameDay(c.date, c.now), c.daysUntil == 0) << c.date.toString().toStdString();
    }
}

TEST(DayArithmetic, StartOfDayIsLocalMidnightOfTheSameDay)
{
    EXPECT_EQ(startOfDay(localTime(2026, 3, 7, 14, 30, 12, 345)), localTime(2026, 3, 7));
    // A midnight comes back unchanged, so applying startOfDay twice is harmless.
    EXPECT_EQ(startOfDay(localTime(2026, 3, 7)), localTime(2026, 3, 7));
    EXPECT_EQ(startOfDay(localTime(2026, 12, 31, 23, 59, 59, 999)), localTime(2026, 12, 31));
}

TEST(DayArithmetic, MondayOfWeekIsMidnightOfTheWeeksMondayAcrossMonthAndYearEnds)
{
    // Each expected Monday lies zero to six days back: Sunday 1 March goes back six days to 23
    // February, Thursday 1 January three days into the old year.
    const std::pair<QDateTime, QDateTime> cases[] = {
        {localTime(2026, 3, 9), localTime(2026, 3, 9)},  // Monday midnight itself
        {localTime(2026, 3, 9, 10, 30), localTime(2026, 3, 9)},
        {localTime(2026, 3, 15, 23, 59, 59, 999), localTime(2026, 3, 9)},  // Sunday belongs to the week before
        {localTime(2026, 3, 16), localTime(2026, 3, 16)},
        {localTime(2026, 3, 1, 12, 0), localTime(2026, 2, 23)},  // Sunday 1 March
        {localTime(2026, 1, 1, 8, 0), localTime(2025, 12, 29)},  // Thursday 1 January
    };
    for (const auto &[date, monday] : cases)
        EXPECT_EQ(mondayOfWeek(date), monday) << date.toString(Qt::ISODate).toStdString();
}

TEST(DayArithmetic, EndOfDayIsExactly235959WhateverTheFraction)
{
    EXPECT_TRUE(isEndOfDay(localTime(2026, 3, 7, 23, 59, 59, 999)));
    EXPECT_TRUE(isEndOfDay(localTime(2026, 3, 7, 23, 59, 59)));
    EXPECT_FALSE(isEndOfDay(localTime(2026, 3, 7, 23, 59, 58)));
    EXPECT_FALSE(isEndOfDay(localTime(2026, 3, 7)));
    // Minutes and seconds match here, so this row fails if the hour is left out of the comparison.
    EXPECT_FALSE(isEndOfDay(localTime(2026, 3, 7, 22, 59, 59)));
}

TEST(DateText, TheShortDateDropsLeadingZerosAndShowsTheTimeOnlyWhenAsked)
{
    const QDateTime moment = localTime(2026, 3, 7, 9, 5);
    EXPECT_EQ(fmtPickerCN(moment, false), QStringLiteral("3月7日"));
    EXPECT_EQ(fmtPickerCN(moment, true), QStringLiteral("3月7日 09:05"));
    // Seconds are dropped rather than rounded; rounding up would move this moment to midnight of
    // the next day.
    EXPECT_EQ(fmtPickerCN(localTime(2026, 12, 31, 23, 59, 59), true), QStringLiteral("12月31日 23:59"));
}

TEST(DateText, WeekdaysRunMondayToSunday)
{
    const QString names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(weekdayCn(QDate(2026, 3, 2).addDays(i)), names[i]);  // 2026-03-02 is a Monday
}

TEST(DateText, MonthDayDateAndDayKeyArePadded)
{
    EXPECT_EQ(fmtMd(localTime(2026, 3, 7, 9, 0)), "03-07");
    EXPECT_EQ(fmtMd(QDate(2026, 12, 25)), "12-25");
    EXPECT_EQ(fmtDate(localTime(2026, 3, 8, 18, 0)), "03-08 周日");
    EXPECT_EQ(fmtDate(localTime(2026, 3, 6)), "03-06 周五");
    EXPECT_EQ(dayKey(QDate(2026, 3, 5)), "2026-03-05");
    // Given a date-time, the key uses its date alone, even one second before midnight.
    EXPECT_EQ(dayKey(localTime(2026, 11, 30, 23, 59, 59)), "2026-11-30");
    // Padding the year to four digits keeps the text order of keys the same as their date order.
    EXPECT_EQ(dayKey(QDate(987, 1, 2)), "0987-01-02");
}
