/*
 * Builds runs of consecutive days for the calendar boards, starting from the Monday that mondayOf
 * finds.
 */
#include "core/calendar/calendar_grid.h"

namespace {

QList<QDate> consecutiveDays(const QDate &first, int count)
{
    QList<QDate> days;
    days.reserve(count);
    for (int i = 0; i < count; ++i)
        days.append(first.addDays(i));
    return days;
}

QDate mondayOf(const QDate &day)
{
    // Qt numbers Monday 1 to Sunday 7, so a Monday moves back 0 days and a Sunday 6.
    return day.addDays(-(day.dayOfWeek() - 1));
}

}  // namespace

QDate firstDayOfMonth(const QDate &month)
{
    return QDate(month.year(), month.month(), 1);
}

QDate lastDayOfMonth(const QDate &month)
{
    return QDate(month.year(), month.month(), month.daysInMonth());
}

QList<QDate> monthGridCells(const QDate &month)
{
    // At most 6 days precede the first, and 6 + 31 = 37 fits in 42.
    return consecutiveDays(mondayOf(firstDayOfMonth(month)), 42);
}

QList<QDate> weekDatesOf(const QDate &day)
{
    return consecutiveDays(mondayOf(day), 7);
}

int isoWeekOf(const QDate &day)
{
    return day.weekNumber();
}
