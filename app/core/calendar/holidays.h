#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A day of the public holiday arrangement: the holiday it belongs to, and whether it is a
// day off or a make-up workday (a weekend day worked in exchange for a holiday day).
struct HolidayDay
{
    QString name;
    bool makeupWorkday = false;

    bool operator==(const HolidayDay &) const = default;
};

// One entry of a year's arrangement.
struct HolidayEntry
{
    QString dayKey;
    HolidayDay day;
};

// The arrangement of a year in its stored order; empty for a year without one (only 2026
// and 2027 have one).
const std::vector<HolidayEntry> &holidayEntriesOf(int year);

// The holiday entry of the day, or nothing.
std::optional<HolidayDay> holidayOf(const QDate &day);
bool isMakeupWorkday(const QDate &day);
// A make-up workday is never a rest day; a holiday, a Saturday or a Sunday otherwise is.
bool isRestDay(const QDate &day);
// The badge of a month cell: "班" on a make-up workday, the holiday's name on a holiday
// from Monday to Friday, nothing otherwise.
std::optional<QString> holidayBadgeText(const QDate &day);
// The days from `from` through `to`, both included, that are not rest days; 0 when `to`
// lies before `from`.
int legalWorkdayCount(const QDate &from, const QDate &to);
// The workdays of the Gregorian month of the given day.
int monthLegalWorkdays(const QDate &month);
// The workdays of the month that have begun by `today` (today included).
int monthPassedWorkdays(const QDate &month, const QDate &today);
