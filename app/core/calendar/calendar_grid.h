#pragma once

#include <QDate>
#include <QList>

// The boards of the calendar screen.
enum class CalViewMode { day, week, month, year };

// The date arithmetic of the calendar boards. Weeks begin on Monday.

// The first and the last day of the Gregorian month of the given day.
QDate firstDayOfMonth(const QDate &month);
QDate lastDayOfMonth(const QDate &month);

// The 42 days of a six-week month grid that begins on the Monday on or before the first
// day of the given day's month.
QList<QDate> monthGridCells(const QDate &month);

// The seven days, Monday to Sunday, of the week that contains the day.
QList<QDate> weekDatesOf(const QDate &day);

// The ISO-8601 week number of the day (a late-December day may be in week 1, an early
// January day in week 52 or 53); only the number, not the week's year.
int isoWeekOf(const QDate &day);
