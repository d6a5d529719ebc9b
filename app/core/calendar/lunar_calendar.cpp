/*
 * Answers calendar questions by scanning two fixed tables, with no astronomy of its own. lunarOf
 * picks the month row and asks solarTermOn for the term; the LunarDayInfo it returns builds its
 * texts through lunarDayCn. Days that the tables don't reach give an empty optional.
 */
#include "core/calendar/lunar_calendar.h"

#include "core/calendar/day_key.h"

namespace {

const QString digitNames[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                              QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                              QStringLiteral("七"), QStringLiteral("八"), QStringLiteral("九")};

std::optional<QString> solarTermOn(const QDate &day)
{
    const QString key = dayKey(day);
    for (const SolarTermEntry &entry : solarTermTable()) {
        if (entry.dayKey == key)
            return entry.name;
    }
    return std::nullopt;
}

}  // namespace

QString LunarDayInfo::full() const
{
    return yearName + QStringLiteral("年") + monthName + lunarDayCn(day);
}

QString LunarDayInfo::cellText() const
{
    if (day == 1)
        return monthName;
    if (term)
        return *term;
    return lunarDayCn(day);
}

std::optional<LunarDayInfo> lunarOf(const QDate &day)
{
    const LunarMonthRow *found = nullptr;
    // Keeps the last row that has begun by the day, so the table must stay in ascending date
    // order.
    for (const LunarMonthRow &row : lunarMonthTable()) {
        if (row.firstDay() <= day)
            found = &row;
    }
    if (!found)
        return std::nullopt;
    // Both ends count: 2026-02-17 is day 1 of its month and 2026-03-18 is day 30.
    const qint64 dayOfMonth = found->firstDay().daysTo(day) + 1;
    // Needed behind the last row, which would otherwise claim every later day: 2028-02-25 would be
    // day 31 of a 30-day month.
    if (dayOfMonth > found->days)
        return std::nullopt;
    return LunarDayInfo{int(dayOfMonth), found->monthName, found->yearName, solarTermOn(day)};
}

std::optional<LunarDayInfo> lunarMonthStartOf(int year, int month)
{
    return lunarOf(QDate(year, month, 1));
}

QString lunarDayCn(int day)
{
    if (day < 1 || day > 30)
        return QString::number(day);
    if (day <= 9)
        return QStringLiteral("初") + digitNames[day - 1];
    if (day == 10)
        return QStringLiteral("初十");
    if (day <= 19)
        return QStringLiteral("十") + digitNames[day - 11];
    if (day == 20)
        return QStringLiteral("二十");
    if (day <= 29)
        return QStringLiteral("廿") + digitNames[day - 21];
    return QStringLiteral("三十");
}

std::optional<NextSolarTerm> nextTermOf(const QDate &day)
{
    std::optional<NextSolarTerm> best;
    for (const SolarTermEntry &entry : solarTermTable()) {
        const std::optional<QDate> termDay = parseDayKey(entry.dayKey);
        if (!termDay)
            continue;
        const qint64 days = day.daysTo(*termDay);
        if (days <= 0)
            continue;
        // Compares distances, so the result doesn't depend on the order of the table.
        if (!best || days < best->days)
            best = NextSolarTerm{int(days), entry.name};
    }
    return best;
}
