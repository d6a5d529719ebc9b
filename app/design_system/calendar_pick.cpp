/*
 * Does the picker's date arithmetic in free functions that depend on their arguments. Months are
 * counted in two ways: clampDayToMonth() and assemblePickDate() take 1 to 12, while
 * monthGridCells() and CalendarPickerStart::viewMonth use 0 to 11, so callers convert between
 * them.
 */
#include "design_system/calendar_pick.h"

#include "core/utils/date_utils.h"

#include <QtMath>

#include <algorithm>

// Day 31 in month 2 becomes 29 in 2024 and 28 in 2023. The year must be one QDate accepts (not 0),
// because the month's length is the upper bound of the clamp.
int clampDayToMonth(int month, int day, int year)
{
    const int length = QDate(year, std::clamp(month, 1, 12), 1).daysInMonth();
    return std::clamp(day, 1, length);
}

QDateTime assemblePickDate(int year, int month, int day, bool timed, int hour, int minute)
{
    const QDate date(year, std::clamp(month, 1, 12), clampDayToMonth(month, day, year));
    return QDateTime(date, timed ? QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59)) : QTime(23, 59, 59));
}

QString pickerDateTitle(const QDate &date, bool withYear)
{
    static const QString names[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                    QStringLiteral("日")};
    if (!date.isValid())
        return QString();  // no day picked yet
    const QString day =
        QStringLiteral("%1月%2日 周%3").arg(date.month()).arg(date.day()).arg(names[date.dayOfWeek() - 1]);
    return withYear ? QStringLiteral("%1年").arg(date.year()) + day : day;
}

QList<int> monthGridCells(int year, int month0)
{
    const QDate first(year, month0 + 1, 1);
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so the remainder gives a Sunday no leading
    // blanks and a Saturday six. At most 6 + 31 = 37 cells are then used, which fits the 42.
    QList<int> cells(first.dayOfWeek() % 7, 0);
    for (int day = 1; day <= first.daysInMonth(); ++day)
        cells.append(day);
    while (cells.size() < 42)
        cells.append(0);
    return cells;
}

CalendarPickerStart calendarPickerStart(CalendarCardMode mode, const QDateTime &initial, bool initialTimed,
                                        const QDateTime &now)
{
    CalendarPickerStart start;
    if (!initial.isValid()) {
        start.year = now.date().year();
        start.viewMonth = now.date().month() - 1;
        start.selDay = now.date().day();
    } else {
        const QDateTime local = initial.toLocalTime();
        start.year = local.date().year();
        start.viewMonth = local.date().month() - 1;
        start.selDay = local.date().day();
        start.hour = std::clamp(local.time().hour(), 0, 23);
        // Minute 43 gives 8.6 and so card 9 (45). Minute 58 rounds to 12 and is held at 11 (55),
        // since the hour is not carried.
        start.minuteIndex = std::clamp(qRound(local.time().minute() / 5.0), 0, 11);
    }
    switch (mode) {
    case CalendarCardMode::timeOnly:
        start.timed = true;
        break;
    case CalendarCardMode::dateOnly:
        start.timed = false;
        break;
    case CalendarCardMode::full:
        // An initial moment that isEndOfDay() accepts opens without a time, even with initialTimed
        // set.
        start.timed = initial.isValid() && initialTimed && !isEndOfDay(initial.toLocalTime());
        break;
    }
    if (start.timed && initial.isValid())
        start.time = initial.toLocalTime().time();
    return start;
}

PickerCardLook pickerCardLook(qreal distance)
{
    // At distance 1 the scale is 0.87 and the opacity 0.96; the opacity reaches 0 at distance 5.
    // Exactly halfway between two cards, neither is selected.
    const qreal d = qAbs(distance);
    return {std::max<qreal>(0.55, 1 - 0.13 * d), std::max<qreal>(0, 1 - 0.04 * d * d), d < 0.5};
}

int pickerCardHue(int base, int step, int index)
{
    // The second remainder handles negative sums: base 10, step -30, index 1 gives -20, then 340.
    return ((base + step * index) % 360 + 360) % 360;
}
