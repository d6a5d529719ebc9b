/*
 * Holds the holiday arrangements of two years as fixed lists and picks one by year. Each list is
 * built when its year is first asked for and then kept until the process ends, so the returned
 * references stay valid. Entries are grouped by holiday, not sorted by date: 2026-09-20 stands
 * after 2026-10-07, so a search must not rely on date order.
 */
#include "core/calendar/holidays.h"

namespace {

// The key must match the output of dayKey character for character, since holidayOf compares texts;
// an entry spelled differently is never found.
HolidayEntry rest(const char *dayKey, const char *name)
{
    return {QString::fromLatin1(dayKey), {QString::fromUtf8(name), false}};
}

// The name is that of the holiday the workday makes up for, not of a day off.
HolidayEntry work(const char *dayKey, const char *name)
{
    return {QString::fromLatin1(dayKey), {QString::fromUtf8(name), true}};
}

const std::vector<HolidayEntry> &entries2026()
{
    // Days off that fall on a weekend are listed too, such as Saturday 2026-01-03, so that
    // holidayOf knows their name.
    static const std::vector<HolidayEntry> entries = {
        rest("2026-01-01", "元旦"), rest("2026-01-02", "元旦"), rest("2026-01-03", "元旦"), work("2026-01-04", "元旦"),
        work("2026-02-14", "春节"), rest("2026-02-15", "春节"), rest("2026-02-16", "春节"), rest("2026-02-17", "春节"),
        rest("2026-02-18", "春节"), rest("2026-02-19", "春节"), rest("2026-02-20", "春节"), rest("2026-02-21", "春节"),
        rest("2026-02-22", "春节"), rest("2026-02-23", "春节"), work("2026-02-28", "春节"), rest("2026-04-04", "清明"),
        rest("2026-04-05", "清明"), rest("2026-04-06", "清明"), rest("2026-05-01", "五一"), rest("2026-05-02", "五一"),
        rest("2026-05-03", "五一"), rest("2026-05-04", "五一"), rest("2026-05-05", "五一"), work("2026-05-09", "五一"),
        rest("2026-06-19", "端午"), rest("2026-06-20", "端午"), rest("2026-06-21", "端午"), rest("2026-09-25", "中秋"),
        rest("2026-09-26", "中秋"), rest("2026-09-27", "中秋"), rest("2026-10-01", "国庆"), rest("2026-10-02", "国庆"),
        rest("2026-10-03", "国庆"), rest("2026-10-04", "国庆"), rest("2026-10-05", "国庆"), rest("2026-10-06", "国庆"),
        rest("2026-10-07", "国庆"), work("2026-09-20", "国庆"), work("2026-10-10", "国庆"),
    };
    return entries;
}

const std::vector<HolidayEntry> &entries2027()
{
    // The work entries matter most on weekends: without its entry, Sunday 2027-02-14 would count
    // as a rest day.
    static const std::vector<HolidayEntry> entries = {
        rest("2027-01-01", "元旦"), rest("2027-01-02", "元旦"), rest("2027-01-03", "元旦"), rest("2027-02-05", "春节"),
        rest("2027-02-06", "春节"), rest("2027-02-07", "春节"), rest("2027-02-08", "春节"), rest("2027-02-09", "春节"),
        rest("2027-02-10", "春节"), rest("2027-02-11", "春节"), rest("2027-02-12", "春节"), rest("2027-02-13", "春节"),
        work("2027-02-14", "春节"), work("2027-02-20", "春节"), rest("2027-04-03", "清明"), rest("2027-04-04", "清明"),
        rest("2027-04-05", "清明"), rest("2027-05-01", "五一"), rest("2027-05-02", "五一"), rest("2027-05-03", "五一"),
        rest("2027-05-04", "五一"), rest("2027-05-05", "五一"), work("2027-05-08", "五一"), rest("2027-06-09", "端午"),
        rest("2027-09-15", "中秋"), rest("2027-10-01", "国庆"), rest("2027-10-02", "国庆"), rest("2027-10-03", "国庆"),
        rest("2027-10-04", "国庆"), rest("2027-10-05", "国庆"), rest("2027-10-06", "国庆"), rest("2027-10-07", "国庆"),
        work("2027-09-26", "国庆"), work("2027-10-09", "国庆"),
    };
    return entries;
}

}  // namespace

const std::vector<HolidayEntry> &holidayEntriesOf(int year)
{
    // Static because the function returns a reference, which must not point to a local list that
    // is gone after the return.
    static const std::vector<HolidayEntry> none;
    switch (year) {
    case 2026:
        return entries2026();
    case 2027:
        return entries2027();
    // A new year needs both its table and a case above; until then its days are judged by weekday
    // alone.
    default:
        return none;
    }
}
