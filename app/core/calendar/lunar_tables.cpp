/*
 * Holds the fixed data behind the lunar date and solar term lookups, one function per table. The
 * month rows carry a start date, a length and the names to show, while the term entries carry a
 * day key and a name. The callers scan the tables from front to back and trust what they find, so
 * the order, the lengths and the spelling of the keys are part of the contract. Extending the
 * covered period means adding rows to both tables, since each ends at its own date.
 */
#include "core/calendar/lunar_calendar.h"

// Both tables follow the calendar's own rule: a month begins on the day, in UTC+8, of the true
// new moon, and a term falls on the day, in UTC+8, on which the sun's apparent longitude reaches
// its multiple of 15 degrees. scripts/lunar-tables recomputes them from an ephemeris and checks
// this file against it (`scripts/lunar-tables --check`); the program itself only looks them up.

// The lunar months from 2025-12-20 through 2028-02-24; each row begins the day after the
// previous row's last day.
const std::vector<LunarMonthRow> &lunarMonthTable()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The length has to lead exactly to the next row: 2026-01-19 with 29 days ends on 2026-02-16,
    // and the next row begins on 2026-02-17. With a length one too short, lunarOf would find no
    // lunar date for the month's last day. The year name changes at 正月, not on January 1, so the
    // row of 2027-01-08 still carries 丙午.
    static const std::vector<LunarMonthRow> table = {
        {2025, 12, 20, QStringLiteral("十一月"), 30, QStringLiteral("乙巳")},
        {2026, 1, 19, QStringLiteral("十二月"), 29, QStringLiteral("乙巳")},
        {2026, 2, 17, QStringLiteral("正月"), 30, QStringLiteral("丙午")},
        {2026, 3, 19, QStringLiteral("二月"), 29, QStringLiteral("丙午")},
        {2026, 4, 17, QStringLiteral("三月"), 30, QStringLiteral("丙午")},
        {2026, 5, 17, QStringLiteral("四月"), 29, QStringLiteral("丙午")},
        {2026, 6, 15, QStringLiteral("五月"), 29, QStringLiteral("丙午")},
        {2026, 7, 14, QStringLiteral("六月"), 30, QStringLiteral("丙午")},
        {2026, 8, 13, QStringLiteral("七月"), 29, QStringLiteral("丙午")},
        {2026, 9, 11, QStringLiteral("八月"), 29, QStringLiteral("丙午")},
        {2026, 10, 10, QStringLiteral("九月"), 30, QStringLiteral("丙午")},
        {2026, 11, 9, QStringLiteral("十月"), 30, QStringLiteral("丙午")},
        {2026, 12, 9, QStringLiteral("十一月"), 30, QStringLiteral("丙午")},
        {2027, 1, 8, QStringLiteral("十二月"), 29, QStringLiteral("丙午")},
        {2027, 2, 6, QStringLiteral("正月"), 30, QStringLiteral("丁未")},
        {2027, 3, 8, QStringLiteral("二月"), 30, QStringLiteral("丁未")},
        {2027, 4, 7, QStringLiteral("三月"), 29, QStringLiteral("丁未")},
        {2027, 5, 6, QStringLiteral("四月"), 30, QStringLiteral("丁未")},
        {2027, 6, 5, QStringLiteral("五月"), 29, QStringLiteral("丁未")},
        {2027, 7, 4, QStringLiteral("六月"), 29, QStringLiteral("丁未")},
        {2027, 8, 2, QStringLiteral("七月"), 30, QStringLiteral("丁未")},
        {2027, 9, 1, QStringLiteral("八月"), 29, QStringLiteral("丁未")},
        {2027, 9, 30, QStringLiteral("九月"), 29, QStringLiteral("丁未")},
        {2027, 10, 29, QStringLiteral("十月"), 30, QStringLiteral("丁未")},
        {2027, 11, 28, QStringLiteral("十一月"), 30, QStringLiteral("丁未")},
        {2027, 12, 28, QStringLiteral("十二月"), 29, QStringLiteral("丁未")},
        {2028, 1, 26, QStringLiteral("正月"), 30, QStringLiteral("戊申")},
    };
    return table;
}

// The 24 solar terms of 2026 and of 2027, in date order.
const std::vector<SolarTermEntry> &solarTermTable()
{
    // The keys must be spelled exactly as dayKey writes them, because solarTermOn compares them as
    // text; nextTermOf parses them and skips a key that gives no date. The dates can't be copied
    // from one year to the next: 雨水 falls on February 18 in 2026 and on February 19 in 2027. This
    // table covers less than the month table, so a day in early 2028 can have a lunar date without
    // a term, and from 2027-12-22 on nextTermOf finds nothing.
    static const std::vector<SolarTermEntry> table = {
        {QStringLiteral("2026-01-05"), QStringLiteral("小寒")}, {QStringLiteral("2026-01-20"), QStringLiteral("大寒")},
        {QStringLiteral("2026-02-04"), QStringLiteral("立春")}, {QStringLiteral("2026-02-18"), QStringLiteral("雨水")},
        {QStringLiteral("2026-03-05"), QStringLiteral("惊蛰")}, {QStringLiteral("2026-03-20"), QStringLiteral("春分")},
        {QStringLiteral("2026-04-05"), QStringLiteral("清明")}, {QStringLiteral("2026-04-20"), QStringLiteral("谷雨")},
        {QStringLiteral("2026-05-05"), QStringLiteral("立夏")}, {QStringLiteral("2026-05-21"), QStringLiteral("小满")},
        {QStringLiteral("2026-06-05"), QStringLiteral("芒种")}, {QStringLiteral("2026-06-21"), QStringLiteral("夏至")},
        {QStringLiteral("2026-07-07"), QStringLiteral("小暑")}, {QStringLiteral("2026-07-23"), QStringLiteral("大暑")},
        {QStringLiteral("2026-08-07"), QStringLiteral("立秋")}, {QStringLiteral("2026-08-23"), QStringLiteral("处暑")},
        {QStringLiteral("2026-09-07"), QStringLiteral("白露")}, {QStringLiteral("2026-09-23"), QStringLiteral("秋分")},
        {QStringLiteral("2026-10-08"), QStringLiteral("寒露")}, {QStringLiteral("2026-10-23"), QStringLiteral("霜降")},
        {QStringLiteral("2026-11-07"), QStringLiteral("立冬")}, {QStringLiteral("2026-11-22"), QStringLiteral("小雪")},
        {QStringLiteral("2026-12-07"), QStringLiteral("大雪")}, {QStringLiteral("2026-12-22"), QStringLiteral("冬至")},
        {QStringLiteral("2027-01-05"), QStringLiteral("小寒")}, {QStringLiteral("2027-01-20"), QStringLiteral("大寒")},
        {QStringLiteral("2027-02-04"), QStringLiteral("立春")}, {QStringLiteral("2027-02-19"), QStringLiteral("雨水")},
        {QStringLiteral("2027-03-06"), QStringLiteral("惊蛰")}, {QStringLiteral("2027-03-21"), QStringLiteral("春分")},
        {QStringLiteral("2027-04-05"), QStringLiteral("清明")}, {QStringLiteral("2027-04-20"), QStringLiteral("谷雨")},
        {QStringLiteral("2027-05-06"), QStringLiteral("立夏")}, {QStringLiteral("2027-05-21"), QStringLiteral("小满")},
        {QStringLiteral("2027-06-06"), QStringLiteral("芒种")}, {QStringLiteral("2027-06-21"), QStringLiteral("夏至")},
        {QStringLiteral("2027-07-07"), QStringLiteral("小暑")}, {QStringLiteral("2027-07-23"), QStringLiteral("大暑")},
        {QStringLiteral("2027-08-08"), QStringLiteral("立秋")}, {QStringLiteral("2027-08-23"), QStringLiteral("处暑")},
        {QStringLiteral("2027-09-08"), QStringLiteral("白露")}, {QStringLiteral("2027-09-23"), QStringLiteral("秋分")},
        {QStringLiteral("2027-10-08"), QStringLiteral("寒露")}, {QStringLiteral("2027-10-23"), QStringLiteral("霜降")},
        {QStringLiteral("2027-11-07"), QStringLiteral("立冬")}, {QStringLiteral("2027-11-22"), QStringLiteral("小雪")},
        {QStringLiteral("2027-12-07"), QStringLiteral("大雪")}, {QStringLiteral("2027-12-22"), QStringLiteral("冬至")},
    };
    // A reference to the one shared table; nothing is copied for a lookup.
    return table;
}
