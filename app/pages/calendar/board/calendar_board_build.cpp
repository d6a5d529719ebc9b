#include "pages/calendar/board/calendar_board_state.h"

#include "core/calendar/holidays.h"
#include "core/calendar/lunar_calendar.h"
#include "core/utils/date_utils.h"
#include "pages/calendar/board/calendar_texts.h"

#include <algorithm>

// What the boards show, made again on every change of the inputs or the navigation: the
// entry map with the rota of the years shown, the title, and the rows and texts of the month
// grid, the year board, the day and week boards and the drill panel.

namespace {

QString cellKey(const QDate &day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QString hhmm(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("HH:mm"));
}

bool mineOn(const QList<DayEntry> &entries)
{
    return std::any_of(entries.cbegin(), entries.cend(), [](const DayEntry &entry) { return entry.isMine; });
}

}  // namespace

QString CalendarBoardState::entryKey(const DayEntry &entry)
{
    switch (entry.kind) {
    case DayEntryKind::task:
        return QStringLiteral("task-%1").arg(entry.id);
    case DayEntryKind::schedule:
        return QStringLiteral("schedule-%1").arg(entry.id);
    case DayEntryKind::duty:
        break;
    }
    return entry.id < 0 ? QStringLiteral("rota") : QStringLiteral("duty-%1").arg(entry.id);
}

QList<int> CalendarBoardState::shownYears() const
{
    // The selected day (the day board and the drill panel's day detail), the anchor (the drill
    // panel's month), and the first and last day of the main view: a month grid or a week may
    // run into the next or the previous year.
    QList<QDate> days{m_selected, m_anchor};
    switch (m_view) {
    case CalViewMode::day:
        break;
    case CalViewMode::week:
        days << weekDatesOf(weekBase());
        break;
    case CalViewMode::month: {
        const QList<QDate> cells = monthGridCells(firstDayOfMonth(m_anchor));
        days << cells.first() << cells.last();
        break;
    }
    case CalViewMode::year:
        break;
    }
    QList<int> years;
    for (const QDate &day : days) {
        if (!years.contains(day.year()))
            years.append(day.year());
    }
    std::sort(years.begin(), years.end());
    return years;
}

void CalendarBoardState::rebuild()
{
    if (!m_today.isValid())
        return;
    // The entries of the stored rows are mapped once per change of the rows; a step to another
    // month or year only adds the rota of the years shown.
    if (m_baseStale) {
        m_baseMap = monthEntryMap(m_tasks, m_schedules, m_dutyEnabled ? m_duties : QList<CalendarModuleItem>());
        m_baseStale = false;
    }
    m_map = m_baseMap;
    for (const int year : shownYears()) {
        const QHash<QDate, DayEntry> &rota = m_rota.entriesOf(m_roster, year);
        QList<QDate> rotaDays = rota.keys();
        std::sort(rotaDays.begin(), rotaDays.end());
        for (const QDate &day : rotaDays)
            m_map.append(day, rota.value(day));
    }

    QDate period = m_anchor;
    if (m_view == CalViewMode::week && desktopLayout())
        period = m_selected;
    if (m_view == CalViewMode::week && !desktopLayout())
        period = m_anchor;
    m_title = calTitleLines(period, m_map, m_selected, m_view);

    buildMonth();
    buildYear();
    buildDay();
    buildWeek();
    buildDrill();
    emit changed();
}

void CalendarBoardState::buildMonth()
{
    if (m_view != CalViewMode::month) {
        m_monthCells.setRows({});
        return;
    }
    const QDate first = firstDayOfMonth(m_anchor);
    QList<QDate> cells = monthGridCells(first);
    if (!desktopLayout() && m_weekMode) {
        int row = 0;
        for (int r = 0; r < 6; ++r) {
            if (cells.mid(r * 7, 7).contains(m_selected)) {
                row = r;
                break;
            }
        }
        cells = cells.mid(row * 7, 7);
    }
    QList<QVariantMap> rows;
    for (const QDate &day : cells) {
        const QList<DayEntry> entries = m_map.entriesOn(day);
        const std::optional<LunarDayInfo> lunar = lunarOf(day);
        const std::optional<QString> badge = holidayBadgeText(day);
        rows.append({{"key", cellKey(day)},
                     {"dateKey", dayKey(day)},
                     {"dayNum", day.day()},
                     {"lunar", lunar ? lunar->cellText() : QStringLiteral("—")},
                     {"inMonth", day.year() == first.year() && day.month() == first.month()},
                     {"isToday", day == m_today},
                     {"selected", day == m_selected},
                     {"rest", isRestDay(day)},
                     {"mine", mineOn(entries)},
                     {"lunarTerm", lunar && lunar->term.has_value()},
                     {"lunarFirst", lunar && lunar->day == 1},
                     {"badge", badge.value_or(QString())},
                     {"makeup", isMakeupWorkday(day)},
                     {"count", int(entries.size())}});
    }
    m_monthCells.setRows(rows);
    m_monthFoot =
        monthFootText(m_map, first, m_today, desktopLayout() ? QStringLiteral("点日期→右栏日详情") : QString());
}

void CalendarBoardState::buildYear()
{
    if (m_view != CalViewMode::year) {
        m_yearMonths.setRows({});
        return;
    }
    const int year = m_anchor.year();
    const bool compact = !desktopLayout();
    QList<QVariantMap> rows;
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        const int total = monthTotalCount(m_map, year, month);
        QString caption;
        if (const std::optional<LunarDayInfo> lunar = lunarMonthStartOf(year, month))
            caption = lunar->yearName + (compact ? QStringLiteral("·") : QStringLiteral("年·")) + lunar->monthName;
        QVariantList dayCells;
        const int blanks = first.dayOfWeek() - 1;
        const int days = first.daysInMonth();
        const int slotCount = (blanks + days + 6) / 7 * 7;
        for (int i = 0; i < slotCount; ++i) {
            const QDate day = first.addDays(i - blanks);
            if (i < blanks || day.month() != month) {
                dayCells.append(QVariantMap{{"blank", true}});
                continue;
            }
            const std::optional<HolidayDay> holiday = holidayOf(day);
            dayCells.append(QVariantMap{{"blank", false},
                                        {"cellKey", cellKey(day)},
                                        {"dateKey", dayKey(day)},
                                        {"day", day.day()},
                                        {"level", heatLevel(int(m_map.entriesOn(day).size()))},
                                        {"isToday", day == m_today},
                                        {"selected", day == m_selected},
                                        {"holiday", holiday && !holiday->makeupWorkday},
                                        {"makeup", holiday && holiday->makeupWorkday}});
        }
        rows.append({{"key", QString::number(month)},
                     {"month", month},
                     {"caption", caption},
                     {"total", total},
                     {"busy", total > 3},
                     {"current", m_today.year() == year && m_today.month() == month},
                     {"dayCells", dayCells}});
    }
    m_yearMonths.setRows(rows);
    m_yearFoot = yearFootText(m_map, year, compact);
}

QVariantMap CalendarBoardState::entryRow(const DayEntry &entry) const
{
    const bool rota = entry.kind == DayEntryKind::duty && entry.id < 0;
    QString subtitle = entry.subtitle;
    if (!subtitle.isEmpty() && entry.isMine)
        subtitle.prepend(QStringLiteral("我值班 · "));
    return {{"key", entryKey(entry)},
            {"kind", entry.kind == DayEntryKind::task       ? "task"
                     : entry.kind == DayEntryKind::schedule ? "schedule"
                                                            : "duty"},
            {"sourceId", entry.id},
            {"title", (entry.isMine ? QStringLiteral("★ ") : QString()) + entry.title},
            {"subtitle", subtitle},
            {"timeText", hhmm(entry.at)},
            {"rangeText", entry.end.isEmpty() ? QString() : hhmm(entry.at) + QStringLiteral(" – ") + entry.end},
            {"color", entryTypeColor(entry)},
            {"typeLabel", entry.typeLabel()},
            {"deletable", entry.kind != DayEntryKind::task && !rota},
            {"mine", entry.isMine}};
}

void CalendarBoardState::buildDay()
{
    // A step to another month, week or year usually keeps the selected day and its entries
    // (a busy day can hold thousands): its rows are only made again when either changed.
    const QList<DayEntry> onDay = m_map.entriesOn(m_selected);
    if (m_dayBuilt && m_dayBuiltFor == m_selected && m_dayBuiltFrom == onDay)
        return;
    m_dayBuilt = true;
    m_dayBuiltFor = m_selected;
    m_dayBuiltFrom = onDay;
    m_selectedEntries = ::dayEntries(m_map, m_selected);
    QList<QVariantMap> rows;
    for (const DayEntry &entry : m_selectedEntries)
        rows.append(entryRow(entry));
    m_dayEntries.setRows(rows);
    m_dayHeader = QStringLiteral("%1 · %2 项").arg(fmtDate(QDateTime(m_selected, QTime(0, 0)))).arg(rows.size());
    const LunarBannerText banner = lunarBannerOf(m_selected);
    m_banner = {banner.solar, banner.lunar, banner.term, banner.holiday, banner.termToday};
}

void CalendarBoardState::buildWeek()
{
    if (m_view != CalViewMode::week) {
        m_weekDays.setRows({});
        return;
    }
    const QList<QDate> days = weekDatesOf(weekBase());
    QList<QVariantMap> rows;
    int total = 0;
    for (int i = 0; i < days.size() && i < 7; ++i) {
        const QDate &day = days[i];
        const QList<DayEntry> entries = ::dayEntries(m_map, day);
        total += int(entries.size());
        QList<QVariantMap> entryRows;
        for (const DayEntry &entry : entries)
            entryRows.append(entryRow(entry));
        m_weekEntries[std::size_t(i)]->setRows(entryRows);
        const std::optional<HolidayDay> holiday = holidayOf(day);
        const std::optional<LunarDayInfo> lunar = lunarOf(day);
        const bool statutory = holiday && !holiday->makeupWorkday;
        rows.append({{"key", QString::number(i)},
                     {"dateKey", dayKey(day)},
                     {"cellKey", cellKey(day)},
                     {"weekday", QStringLiteral("周") + weekdayChar(day)},
                     {"dayNum", day.day()},
                     {"isToday", day == m_today},
                     {"rest", isRestDay(day)},
                     {"caption", statutory ? holiday->name : lunarCellText(day)},
                     {"captionGreen", !holiday && lunar && lunar->term.has_value()},
                     {"holidayTint", statutory},
                     {"entries", QVariant::fromValue<QObject *>(m_weekEntries[std::size_t(i)])},
                     {"count", int(entries.size())}});
    }
    // The row keys are the positions, so a new week updates the seven rows in place.
    m_weekDays.setRows(rows);
    m_weekHint = desktopLayout() ? QStringLiteral("本周共 %1 项").arg(total)
                                 : QStringLiteral("本周共 %1 项 · 点日卡下钻当日时间线").arg(total);
}

void CalendarBoardState::buildDrill()
{
    if (!desktopLayout() || m_focus == DrillFocus::day) {
        m_drillTitle = QStringLiteral("%1-%2 日详情").arg(m_selected.month()).arg(m_selected.day());
        m_drillSubtitle = QStringLiteral("周%1 · %2 项").arg(weekdayChar(m_selected)).arg(m_selectedEntries.size());
        m_drillRows.setRows({});
        return;
    }
    const QDate first = firstDayOfMonth(m_anchor);
    const QDate last = lastDayOfMonth(first);
    int total = 0;
    int workdays = 0;
    int passed = 0;
    QList<QVariantMap> rows;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const QList<DayEntry> entries = ::dayEntries(m_map, day);
        total += int(entries.size());
        if (!isRestDay(day)) {
            ++workdays;
            if (m_today >= day)
                ++passed;
        }
        if (entries.isEmpty())
            continue;
        const std::optional<HolidayDay> holiday = holidayOf(day);
        QString subtitle = QStringLiteral("周") + weekdayChar(day) + QStringLiteral(" · ") + lunarCellText(day);
        if (holiday && !holiday->makeupWorkday)
            subtitle += QStringLiteral(" · ") + holiday->name;
        QVariantList lines;
        for (int i = 0; i < entries.size() && i < 3; ++i) {
            const DayEntry &entry = entries[i];
            lines.append(QVariantMap{{"text", hhmm(entry.at) + QLatin1Char(' ')
                                                  + (entry.isMine ? QStringLiteral("★ ") : QString()) + entry.title},
                                     {"color", entryTypeColor(entry)}});
        }
        const int n = int(entries.size());
        rows.append({{"key", cellKey(day)},
                     {"dateKey", dayKey(day)},
                     {"mdText", QStringLiteral("%1-%2").arg(day.month()).arg(day.day())},
                     {"subtitle", subtitle},
                     {"count", n},
                     {"selected", day == m_selected},
                     {"hot", n >= 3},
                     {"lines", lines},
                     {"more", n > 3 ? QStringLiteral("… 还有 %1 项").arg(n - 3) : QString()}});
    }
    m_drillRows.setRows(rows);
    m_drillTotal = total;
    m_drillWorkdays = workdays;
    m_drillPassed = passed;
    m_drillTitle = QStringLiteral("%1 月概览").arg(first.month());
    m_drillSubtitle = QStringLiteral("%1 年 · %2 项 / %3 个有事日").arg(first.year()).arg(total).arg(rows.size());
}
