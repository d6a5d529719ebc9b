#include "pages/calendar/board/calendar_texts.h"

#include "core/calendar/holidays.h"
#include "core/calendar/lunar_calendar.h"
#include "core/utils/date_utils.h"
#include "design_system/category_style.h"

namespace {

int countOn(const DayEntryMap &map, const QDate &day)
{
    return int(map.entriesOn(day).size());
}

}  // namespace

QString weekdayChar(const QDate &day)
{
    static const QString chars = QStringLiteral("一二三四五六日");
    const int weekday = day.dayOfWeek();
    return weekday >= 1 && weekday <= 7 ? chars.mid(weekday - 1, 1) : QString();
}

int heatLevel(int count)
{
    return count <= 0 ? 0 : std::min(count, 4);
}

CalTitleLines calTitleLines(const QDate &period, const DayEntryMap &map, const QDate &selected, CalViewMode view)
{
    switch (view) {
    case CalViewMode::year: {
        int total = 0;
        for (int month = 1; month <= 12; ++month)
            total += monthTotalCount(map, period.year(), month);
        return {QString::number(period.year()), QStringLiteral("共 %1 项 · 密度热力总览").arg(total)};
    }
    case CalViewMode::month: {
        const int total = monthTotalCount(map, period.year(), period.month());
        const QString title = QStringLiteral("%1 年 %2 月").arg(period.year()).arg(period.month());
        const std::optional<LunarDayInfo> lunar = lunarMonthStartOf(period.year(), period.month());
        if (!lunar)
            return {title, QStringLiteral("%1 项").arg(total)};
        return {title, QStringLiteral("%1年 · %2起 · %3 项").arg(lunar->yearName, lunar->monthName).arg(total)};
    }
    case CalViewMode::week: {
        const QList<QDate> days = weekDatesOf(period);
        int total = 0;
        for (const QDate &day : days)
            total += countOn(map, day);
        const QString title = QStringLiteral("%1月%2日 – %3月%4日")
                                  .arg(days.first().month())
                                  .arg(days.first().day())
                                  .arg(days.last().month())
                                  .arg(days.last().day());
        return {title, QStringLiteral("第 %1 周 · %2 项").arg(isoWeekOf(period)).arg(total)};
    }
    case CalViewMode::day:
        break;
    }
    const QString title =
        QStringLiteral("%1月%2日 · 周%3").arg(selected.month()).arg(selected.day()).arg(weekdayChar(selected));
    const std::optional<LunarDayInfo> lunar = lunarOf(selected);
    QString subtitle = lunar ? lunar->full() : QString();
    const std::optional<HolidayDay> holiday = holidayOf(selected);
    if (holiday && !holiday->makeupWorkday)
        subtitle += QStringLiteral(" · ") + holiday->name;
    subtitle += QStringLiteral(" · %1 项").arg(countOn(map, selected));
    return {title, subtitle};
}

QString monthFootText(const DayEntryMap &map, const QDate &month, const QDate &today, const QString &hint)
{
    const QDate first = firstDayOfMonth(month);
    const QDate last = lastDayOfMonth(month);
    int total = 0;
    int busiest = 0;
    QDate busiestDay;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const int count = countOn(map, day);
        total += count;
        if (count > busiest) {
            busiest = count;
            busiestDay = day;
        }
    }
    QString text = QStringLiteral("本月 %1 项 · ").arg(total);
    text += busiestDay.isValid()
                ? QStringLiteral("最忙 %1-%2（%3 项）").arg(busiestDay.month()).arg(busiestDay.day()).arg(busiest)
                : QStringLiteral("最忙 —");
    text += QStringLiteral(" · 应上 %1 天班").arg(monthLegalWorkdays(first));
    const int passed = monthPassedWorkdays(first, today);
    if (passed > 0)
        text += QStringLiteral(" · 已过 %1 天").arg(passed);
    if (!hint.isEmpty())
        text += QStringLiteral(" · ") + hint;
    return text;
}

QString yearFootText(const DayEntryMap &map, int year, bool compact)
{
    int total = 0;
    int busiestMonth = 1;
    int busiest = 0;
    for (int month = 1; month <= 12; ++month) {
        const int count = monthTotalCount(map, year, month);
        total += count;
        if (count > busiest) {
            busiest = count;
            busiestMonth = month;
        }
    }
    const QString hint =
        compact ? QStringLiteral("点月份名→月 · 点日期→日") : QStringLiteral("点月名→右栏月概览 · 点日期→右栏日详情");
    return QStringLiteral("%1 年共 %2 项 · 最忙月 %3 月（%4 项）· %5")
        .arg(year)
        .arg(total)
        .arg(busiestMonth)
        .arg(busiest)
        .arg(hint);
}

int holidaySeqIndex(const QDate &day)
{
    const std::optional<HolidayDay> holiday = holidayOf(day);
    if (!holiday || holiday->makeupWorkday)
        return 0;
    int n = 1;
    QDate walk = day;
    while (n < 60) {
        walk = walk.addDays(-1);
        const std::optional<HolidayDay> before = holidayOf(walk);
        if (!before || before->makeupWorkday || before->name != holiday->name)
            break;
        ++n;
    }
    return n;
}

LunarBannerText lunarBannerOf(const QDate &day)
{
    LunarBannerText banner;
    banner.solar = QStringLiteral("公历 %1 星期%2 · 农历 ").arg(dayKey(day), weekdayChar(day));
    const std::optional<LunarDayInfo> lunar = lunarOf(day);
    banner.lunar = lunar ? lunar->full() : QStringLiteral("—");
    if (lunar && lunar->term) {
        banner.term = QStringLiteral("今日节气 ") + *lunar->term;
        banner.termToday = true;
    } else if (const std::optional<NextSolarTerm> next = nextTermOf(day)) {
        banner.term = QStringLiteral("距 %1 %2 天").arg(next->name).arg(next->days);
    }
    const std::optional<HolidayDay> holiday = holidayOf(day);
    if (holiday && !holiday->makeupWorkday)
        banner.holiday = QStringLiteral("%1假期 第 %2 天").arg(holiday->name).arg(holidaySeqIndex(day));
    else if (holiday && holiday->makeupWorkday)
        banner.holiday = QStringLiteral("调休上班");
    else if (isRestDay(day))
        banner.holiday = QStringLiteral("休息日");
    return banner;
}

QColor entryTypeColor(const DayEntry &entry)
{
    switch (entry.kind) {
    case DayEntryKind::duty:
        return entry.isMine ? QColor(0xC9, 0xA2, 0x27) : QColor(0xAF, 0x52, 0xDE);
    case DayEntryKind::schedule:
        return QColor(0x58, 0x56, 0xD6);
    case DayEntryKind::task:
        break;
    }
    const QString category = entry.category.trimmed();
    return CategoryStyle::of(category.isEmpty() ? QStringLiteral("任务") : category).color;
}

QString lunarCellText(const QDate &day)
{
    const std::optional<LunarDayInfo> lunar = lunarOf(day);
    return lunar ? lunar->cellText() : QStringLiteral("—");
}
