/*
 * Answers questions about holidays and workdays from the year's arrangement, falling back on the
 * weekday for a day without an entry. The other functions rest on holidayOf, directly or through
 * isRestDay, so badges and workday counts follow the same entries.
 */
#include "core/calendar/holidays.h"

#include "core/calendar/calendar_grid.h"
#include "core/calendar/day_key.h"

std::optional<HolidayDay> holidayOf(const QDate &day)
{
    const QString key = dayKey(day);
    for (const HolidayEntry &entry : holidayEntriesOf(day.year())) {
        if (entry.dayKey == key)
            return entry.day;
    }
    return std::nullopt;
}

bool isMakeupWorkday(const QDate &day)
{
    const std::optional<HolidayDay> holiday = holidayOf(day);
    return holiday && holiday->makeupWorkday;
}

bool isRestDay(const QDate &day)
{
    const std::optional<HolidayDay> holiday = holidayOf(day);
    // An entry outranks the weekday: Saturday 2026-02-14 is a workday, and Thursday 2026-01-01 is
    // not.
    if (holiday)
        return !holiday->makeupWorkday;
    // Qt numbers the days from Monday as 1 to Sunday as 7, so this covers Saturday and Sunday.
    return day.dayOfWeek() >= Qt::Saturday;
}

std::optional<QString> holidayBadgeText(const QDate &day)
{
    const std::optional<HolidayDay> holiday = holidayOf(day);
    if (!holiday)
        return std::nullopt;
    // Has to come before the weekend test, which would otherwise hide the badge of a make-up
    // Saturday or Sunday.
    if (holiday->makeupWorkday)
        return QStringLiteral("班");
    if (day.dayOfWeek() >= Qt::Saturday)
        return std::nullopt;
    return holiday->name;
}

int legalWorkdayCount(const QDate &from, const QDate &to)
{
    // addDays leaves an invalid date invalid, so the loop below could not advance from one.
    if (!from.isValid() || !to.isValid())
        return 0;
    int count = 0;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        if (!isRestDay(day))
            ++count;
    }
    return count;
}

int monthLegalWorkdays(const QDate &month)
{
    return legalWorkdayCount(firstDayOfMonth(month), lastDayOfMonth(month));
}

int monthPassedWorkdays(const QDate &month, const QDate &today)
{
    const QDate first = firstDayOfMonth(month);
    const QDate last = lastDayOfMonth(month);
    if (today < first)
        return 0;
    if (today > last)
        return monthLegalWorkdays(month);
    // For 2026-01-05 this gives 2: the first three days are off, Sunday the 4th is a make-up
    // workday and the 5th is a Monday.
    return legalWorkdayCount(first, today);
}
