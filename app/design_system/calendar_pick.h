#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

// The date rules of the calendar card picker: its result, the day it assembles, the month
// grid's cells and the look of its number cards. Pure; "now" is passed in.

// What the picker shows and gives.
enum class CalendarCardMode { full, dateOnly, timeOnly };

// A confirmed pick: the moment (seconds 0 when timed, else 23:59:59 of the day) and whether
// a time of day was chosen.
struct CalendarCardPick
{
    QDateTime dateTime;
    bool timed = false;

    int hour() const { return dateTime.time().hour(); }
    int minute() const { return dateTime.time().minute(); }
    // The same calendar day at 00:00.
    QDateTime dateOnly() const { return QDateTime(dateTime.date(), QTime(0, 0)); }
};

// The day limited to 1 .. the length of the month (1..12) in that year.
int clampDayToMonth(int month, int day, int year);

// The moment in the year shown, in the month (1..12), on the day limited to that month of that
// year: at hour:minute:00 when timed, else at 23:59:59.
QDateTime assemblePickDate(int year, int month, int day, bool timed, int hour, int minute);

// The title of a day of any year: "3月7日 周六", or "2030年1月2日 周三" with the year.
QString pickerDateTitle(const QDate &date, bool withYear);

// The 42 cells of a month's grid, Sunday first: 0 for a blank, else the day number.
QList<int> monthGridCells(int year, int month0);

// The state the picker opens with: the initial day in its own year (or today).
struct CalendarPickerStart
{
    int year = 0;
    int viewMonth = 0;  // 0..11
    int selDay = 1;
    int hour = 9;
    int minuteIndex = 0;  // minute / 5, rounded to the nearest card
    bool timed = false;
    // The initial's own time when it opens timed (invalid otherwise): the result keeps it
    // while the hour and minute cards stay where they opened.
    QTime time;
};

CalendarPickerStart calendarPickerStart(CalendarCardMode mode, const QDateTime &initial, bool initialTimed,
                                        const QDateTime &now);

// The look of one number card of a card row at distance d from the current page.
struct PickerCardLook
{
    qreal scale = 1;
    qreal opacity = 1;
    bool selected = false;
};
PickerCardLook pickerCardLook(qreal distance);
// (base + step * index) modulo 360, never negative.
int pickerCardHue(int base, int step, int index);
