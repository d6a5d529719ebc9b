/*
 * Checks the tables of lunar months and solar terms and the lookups by day, month and next term.
 * The table tests make sure that the months join without gaps and that the terms run in date
 * order. The lookup tests then compare single dates, including those just outside the tables,
 * where there must be no answer. The holiday table serves as a cross-check for the lunar New Year.
 */
#include "core/calendar/holidays.h"
#include "core/calendar/lunar_calendar.h"
#include "test_days.h"

#include <gtest/gtest.h>

namespace {

// Both days belong to the covered range. The solar terms have a range of their own, the years 2026
// and 2027, so the next term can be found even from a day without a lunar date, such as
// 2025-06-01.
const QDate firstCovered(2025, 12, 20);
const QDate lastCovered(2028, 2, 24);

}  // namespace

TEST(LunarTables, MonthsFollowEachOtherWithoutGapFromFirstToLastCoveredDay)
{
    const std::vector<LunarMonthRow> &rows = lunarMonthTable();
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(rows.front().firstDay(), firstCovered);
    // Starts at 1 because each month is compared with the one before. The length of the first
    // month is checked by the join: 20 December plus its 30 days must give the start of the
    // second.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i].days == 29 || rows[i].days == 30);
        EXPECT_EQ(rows[i - 1].firstDay().addDays(rows[i - 1].days), rows[i].firstDay());
    }
    // The first day counts as one of the month's days, hence the minus one.
    EXPECT_EQ(rows.back().firstDay().addDays(rows.back().days - 1), lastCovered);
}

TEST(LunarTables, SolarTermsRunInDateOrderTwoPerMonthThroughBothYears)
{
    const std::vector<SolarTermEntry> &terms = solarTermTable();
    ASSERT_EQ(terms.size(), 48u);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        SCOPED_TRACE(terms[i].dayKey.toStdString());
        const QDate termDay = day(terms[i].dayKey.toLatin1().constData());
        ASSERT_TRUE(termDay.isValid());
        // The first 24 entries belong to 2026 and the rest to 2027, two per month. Index 25 gives
        // 25 % 24 = 1 and 1 / 2 + 1 = 1, so it is the second term of January 2027.
        EXPECT_EQ(termDay.year(), i < 24 ? 2026 : 2027);
        EXPECT_EQ(termDay.month(), int(i % 24) / 2 + 1);
        // For the second year this compares with the same position in the first, so both years
        // must use the same names in the same order.
        EXPECT_EQ(terms[i].name, terms[i % 24].name);
        if (i > 0) {
            EXPECT_LT(day(terms[i - 1].dayKey.toLatin1().constData()), termDay);
        }
    }
}

TEST(LunarTables, EveryLunarNewYearOfTheHolidayYearsFallsInTheSpringFestivalBreak)
{
    for (const LunarMonthRow &row : lunarMonthTable()) {
        // The table also holds the lunar New Year of 2028, but that year has no holiday entries,
        // so the row is skipped and not reported as a failure.
        if (row.monthName != QStringLiteral("正月") || holidayEntriesOf(row.gYear).empty())
            continue;
        SCOPED_TRACE(row.gYear);
        const std::optional<HolidayDay> holiday = holidayOf(row.firstDay());
        ASSERT_TRUE(holiday);
        EXPECT_EQ(holiday->name, QStringLiteral("春节"));
        // Make-up workdays carry the name of their holiday too, so the name alone would not prove
        // a day off.
        EXPECT_FALSE(holiday->makeupWorkday);
    }
}

TEST(LunarOf, GivesTheLunarDateOfEveryCoveredDayAndNothingOutside)
{
    struct Case
    {
        const char *date;
        int day;  // 0: none
        const char *month;
        const char *year;
        const char *term;  // "" for none
        const char *cell;
    };
    // The cell shows the solar term if there is one, otherwise the month's name on its first day,
    // otherwise the name of the day: 5 April 2026 shows 清明 and not 十八, and 17 April shows 三月. The
    // lunar year changes with the first day of 正月, so 1 January 2027 still belongs to 丙午.
    const Case cases[] = {
        {"2025-12-19", 0, "", "", "", ""},
        {"2025-12-20", 1, "十一月", "乙巳", "", "十一月"},
        {"2026-01-05", 17, "十一月", "乙巳", "小寒", "小寒"},
        {"2026-01-18", 30, "十一月", "乙巳", "", "三十"},
        {"2026-02-16", 29, "十二月", "乙巳", "", "廿九"},
        {"2026-02-17", 1, "正月", "丙午", "", "正月"},
        {"2026-04-05", 18, "二月", "丙午", "清明", "清明"},
        {"2026-04-16", 29, "二月", "丙午", "", "廿九"},
        {"2026-04-17", 1, "三月", "丙午", "", "三月"},
        {"2026-04-18", 2, "三月", "丙午", "", "初二"},
        {"2026-12-08", 30, "十月", "丙午", "", "三十"},
        {"2026-12-09", 1, "十一月", "丙午", "", "十一月"},
        {"2026-12-31", 23, "十一月", "丙午", "", "廿三"},
        {"2027-01-01", 24, "十一月", "丙午", "", "廿四"},
        {"2027-02-05", 29, "十二月", "丙午", "", "廿九"},
        {"2027-02-06", 1, "正月", "丁未", "", "正月"},
        {"2027-12-22", 25, "十一月", "丁未", "冬至", "冬至"},
        {"2028-01-26", 1, "正月", "戊申", "", "正月"},
        {"2028-02-24", 30, "正月", "戊申", "", "三十"},
        {"2028-02-25", 0, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const std::optional<LunarDayInfo> info = lunarOf(day(c.date));
        // Day 0 marks the dates just outside the table; their other columns are not read.
        if (c.day == 0) {
            EXPECT_FALSE(info);
            continue;
        }
        ASSERT_TRUE(info);
        // A day without a term must hold no value at all, which is not the same as an empty name.
        const std::optional<QString> term = *c.term ? std::optional<QString>(QString::fromUtf8(c.term)) : std::nullopt;
        EXPECT_EQ(*info, (LunarDayInfo{c.day, QString::fromUtf8(c.month), QString::fromUtf8(c.year), term}));
        EXPECT_EQ(info->cellText(), QString::fromUtf8(c.cell));
    }
}

// Festivals and terms as the published calendar has them: each festival is the lunar date named,
// each term falls on the day given, and no other day of the table carries that term.
TEST(LunarOf, AgreesWithThePublishedFestivalsAndTerms)
{
    struct Festival
    {
        const char *date;
        const char *full;
    };
    const Festival festivals[] = {
        {"2026-02-17", "丙午年正月初一"},                                    // 春节
        {"2027-02-06", "丁未年正月初一"}, {"2026-06-19", "丙午年五月初五"},  // 端午
        {"2027-06-09", "丁未年五月初五"}, {"2026-08-19", "丙午年七月初七"},  // 七夕
        {"2026-09-25", "丙午年八月十五"},                                    // 中秋
        {"2027-09-15", "丁未年八月十五"}, {"2026-12-17", "丙午年十一月初九"},
    };
    for (const Festival &f : festivals) {
        SCOPED_TRACE(f.date);
        const std::optional<LunarDayInfo> info = lunarOf(day(f.date));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->full(), QString::fromUtf8(f.full));
    }

    struct Term
    {
        const char *date;
        const char *name;
    };
    const Term terms[] = {
        {"2026-12-22", "冬至"}, {"2027-03-21", "春分"}, {"2026-02-18", "雨水"}, {"2026-07-23", "大暑"},
        {"2027-03-06", "惊蛰"}, {"2027-05-06", "立夏"}, {"2027-09-08", "白露"},
    };
    for (const Term &t : terms) {
        SCOPED_TRACE(t.date);
        const QDate termDay = day(t.date);
        // The results are dereferenced without a check, so the dates listed above and the days
        // next to them must lie inside the covered range.
        EXPECT_EQ(lunarOf(termDay)->term, std::optional<QString>(QString::fromUtf8(t.name)));
        EXPECT_EQ(lunarOf(termDay.addDays(-1))->term, std::nullopt);
        EXPECT_EQ(lunarOf(termDay.addDays(1))->term, std::nullopt);
        // Seen from the day before, the term must be the next one, exactly one day ahead.
        const std::optional<NextSolarTerm> next = nextTermOf(termDay.addDays(-1));
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, (NextSolarTerm{1, QString::fromUtf8(t.name)}));
    }
}

TEST(LunarOf, CoversEveryDayOfTheTableAndNamesTheLunarNewYearInFull)
{
    int covered = 0;
    // Adds one for each day that has a lunar date. Both ends belong to the range, so the expected
    // number is the distance of 796 days plus one.
    for (QDate d = firstCovered; d <= lastCovered; d = d.addDays(1))
        covered += lunarOf(d).has_value();
    EXPECT_EQ(covered, firstCovered.daysTo(lastCovered) + 1);

    EXPECT_EQ(lunarOf(QDate(2026, 2, 17))->full(), QStringLiteral("丙午年正月初一"));
    EXPECT_EQ(lunarOf(QDate(2028, 2, 24))->full(), QStringLiteral("戊申年正月三十"));
}

TEST(LunarOf, MonthStartGivesTheLunarDateOfTheFirstGregorianDay)
{
    // 正月 begins on 17 February 2026, so 1 March is its 13th day.
    EXPECT_EQ(lunarMonthStartOf(2026, 3)->full(), QStringLiteral("丙午年正月十三"));
    EXPECT_EQ(lunarMonthStartOf(2028, 2)->full(), QStringLiteral("戊申年正月初七"));
    // The table covers the end of December 2025 but not its first day, and the first day is what
    // counts.
    EXPECT_FALSE(lunarMonthStartOf(2025, 12));
    EXPECT_FALSE(lunarMonthStartOf(2028, 3));
}

TEST(LunarDayCn, NamesEveryDayOfALunarMonth)
{
    const char *names[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                           "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                           "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    for (int d = 1; d <= 30; ++d)
        EXPECT_EQ(lunarDayCn(d), QString::fromUtf8(names[d - 1])) << d;
    // Numbers outside 1 to 30 have no name and come back as plain digits, with their sign.
    EXPECT_EQ(lunarDayCn(0), QStringLiteral("0"));
    EXPECT_EQ(lunarDayCn(31), QStringLiteral("31"));
    EXPECT_EQ(lunarDayCn(-2), QStringLiteral("-2"));
}

TEST(NextTermOf, GivesTheNearestTermStrictlyAfterTheDay)
{
    struct Case
    {
        const char *date;
        int days;  // 0: none
        const char *name;
    };
    // The day itself does not count: 5 April 2026 is 清明, yet the answer is 谷雨 15 days later. The
    // search crosses the turn of the year, from 22 December 2026 to 小寒 14 days on. On the last
    // term of 2027 and after it there is no next one.
    const Case cases[] = {
        {"2025-06-01", 218, "小寒"}, {"2026-01-04", 1, "小寒"}, {"2026-04-04", 1, "清明"}, {"2026-04-05", 15, "谷雨"},
        {"2026-12-22", 14, "小寒"},  {"2027-12-21", 1, "冬至"}, {"2027-12-22", 0, ""},     {"2028-01-01", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const std::optional<NextSolarTerm> next = nextTermOf(day(c.date));
        if (c.days == 0) {
            EXPECT_FALSE(next);
            continue;
        }
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, (NextSolarTerm{c.days, QString::fromUtf8(c.name)}));
    }
}
