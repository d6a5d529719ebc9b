#pragma once

#include "app_export.h"
#include "core/calendar/calendar_entries.h"
#include "core/calendar/calendar_grid.h"

#include <QColor>
#include <QDate>
#include <QString>

// The texts and colours of the calendar boards, computed from the entry map in one place.

struct CalTitleLines
{
    QString title;
    QString subtitle;

    bool operator==(const CalTitleLines &) const = default;
};

// The two title lines of the board for the period date.
LEDRA_APP_EXPORT CalTitleLines calTitleLines(const QDate &period, const DayEntryMap &map, const QDate &selected,
                                             CalViewMode view);

// "一" .. "日", Monday first.
LEDRA_APP_EXPORT QString weekdayChar(const QDate &day);
// 0 for no entries, else the count up to 4.
LEDRA_APP_EXPORT int heatLevel(int count);

// The month grid's footer: total, busiest day, workdays, passed workdays and the hint.
LEDRA_APP_EXPORT QString monthFootText(const DayEntryMap &map, const QDate &month, const QDate &today,
                                       const QString &hint);
// The year board's footer.
LEDRA_APP_EXPORT QString yearFootText(const DayEntryMap &map, int year, bool compact);

// The position of a statutory holiday day within its run of days of the same holiday
// (1 for the first), 0 for any other day; never more than 60.
LEDRA_APP_EXPORT int holidaySeqIndex(const QDate &day);

// The parts of the lunar banner of a day.
struct LunarBannerText
{
    QString solar;  // "公历 2026-03-07 星期六 · 农历 "
    QString lunar;  // "丙午年正月十九", or "—"
    QString term;   // "今日节气 惊蛰" / "距 春分 13 天" / empty
    bool termToday = false;
    QString holiday;  // "春节假期 第 1 天" / "调休上班" / "休息日" / empty

    bool operator==(const LunarBannerText &) const = default;
};
LEDRA_APP_EXPORT LunarBannerText lunarBannerOf(const QDate &day);

// The colour that marks an entry's kind.
LEDRA_APP_EXPORT QColor entryTypeColor(const DayEntry &entry);
// The lunar cell text of a day, or "—" outside the lunar table.
LEDRA_APP_EXPORT QString lunarCellText(const QDate &day);
