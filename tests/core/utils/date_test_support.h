/*
 * Builds date-times in the local zone from plain numbers; omitted time parts mean midnight.
 */
#pragma once

#include <QDateTime>

// A local date-time.
inline QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}
