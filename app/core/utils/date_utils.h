#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Day arithmetic and the short Chinese date and deadline texts of task rows, cards and
// documents. All values are local date-times; nothing here reads the clock: functions that
// compare with the present take `now` from the caller. Whole days are counted between
// calendar dates, so a day with a daylight-saving change still counts as one day.

// The local midnight of the day (00:00:00.000; the first moment of the day when a
// daylight-saving change skips midnight).
QDateTime startOfDay(const QDateTime &dateTime);
bool isSameDay(const QDateTime &a, const QDateTime &b);
// True when the date's day lies before now's day.
bool isBeforeToday(const QDateTime &date, const QDateTime &now);
// Whole days from now's day to the date's day; negative when the date lies before.
int daysUntil(const QDateTime &date, const QDateTime &now);
// Whole days from the deadline's day to now's day; positive when the deadline lies before.
int overdueDays(const QDateTime &deadline, const QDateTime &now);
// Monday 00:00 of the date's Monday-based week: the local midnight of the day (weekday - 1)
// calendar days before the date.
QDateTime mondayOfWeek(const QDateTime &date);
// True when the time of day is 23:59:59 (fractions ignored): a deadline meaning "by the end
// of the day".
bool isEndOfDay(const QDateTime &dateTime);
// The short date of pickers and postpone texts: "3月7日", with " 09:05" when withTime.
QString fmtPickerCN(const QDateTime &dateTime, bool withTime);
// The same with the year before it ("2027年1月5日") when the year is not now's.
QString fmtPickerCN(const QDateTime &dateTime, bool withTime, const QDateTime &now);

// "周一" .. "周日".
QString weekdayCn(const QDate &date);
QString weekdayCn(const QDateTime &date);
// "MM-dd", e.g. "03-07".
QString fmtMd(const QDate &date);
QString fmtMd(const QDateTime &date);
// "MM-dd 周x", e.g. "03-07 周六".
QString fmtDate(const QDateTime &date);
// "yyyy-MM-dd" of the calendar day, e.g. "2026-03-05"; the time of day is ignored.
QString dayKey(const QDate &date);
QString dayKey(const QDateTime &date);

// The short deadline text: "超期 N 天", "剩 N 天", "今天" for an end-of-day deadline today,
// else "HH:mm 前" (also once that time has passed today).
QString whenText(const QDateTime &deadline, const QDateTime &now);
// How long ago a time was: "刚刚", "N 分钟前", "N 小时前" (same day), "昨天", "N 天前",
// "MM-dd" (same year) or "yyyy-MM-dd".
QString relTimeText(const QDateTime &time, const QDateTime &now);
