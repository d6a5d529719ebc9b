/*
 * Calculates new deadlines for repeating and postponed tasks and maps repeat rules to their stored
 * names and labels. Repetition goes through nextOccurrence, which shifts the date and keeps the
 * time of day; both ways of postponing choose a day and leave the time to applyOriginalTime. The
 * date functions do not touch the status, so a caller that moves a deadline must ask
 * resolveStatusForDeadline separately.
 */
#include "core/rules/repeat_rules.h"

#include "core/utils/date_utils.h"

#include <algorithm>

namespace {

// The time of day to the whole second.
QTime wholeSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// Months are counted from zero so that the division carries the year: 2024-11-30 plus 3 gives
// total 13, hence February 2025, and day 30 is cut to 28. The shift must not push total below
// zero, because C++ division rounds toward zero and the month would come out wrong.
QDate addMonthsClamped(const QDate &date, int shift)
{
    const int total = (date.month() - 1) + shift;
    const int year = date.year() + total / 12;
    const int month = total % 12 + 1;
    const int length = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(date.day(), length));
}

bool isWeekend(const QDate &date)
{
    // Qt numbers the days from Monday as 1 to Sunday as 7. Public holidays are not considered.
    return date.dayOfWeek() >= 6;
}

// The date of `day` with the time rule of `deadline`.
QDateTime applyOriginalTime(const QDateTime &deadline, const QDate &day)
{
    if (isEndOfDay(deadline))
        return QDateTime(day, QTime(23, 59, 59));
    // Fractions go before the midnight test, so 00:00:00.500 also counts as midnight and becomes
    // 18:00.
    const QTime t = wholeSeconds(deadline.time());
    if (t != QTime(0, 0))
        return QDateTime(day, t);
    return QDateTime(day, QTime(18, 0));
}

}  // namespace

QString nameOf(RepeatRule rule)
{
    // There is no default label, so a compiler can warn when a new rule lacks a name. The names
    // are stored with tasks, so changing one leaves existing rows unrecognised.
    switch (rule) {
    case RepeatRule::daily:
        return QStringLiteral("daily");
    case RepeatRule::weekly:
        return QStringLiteral("weekly");
    case RepeatRule::monthly:
        return QStringLiteral("monthly");
    case RepeatRule::quarterly:
        return QStringLiteral("quarterly");
    case RepeatRule::yearly:
        return QStringLiteral("yearly");
    case RepeatRule::workdays:
        return QStringLiteral("workdays");
    }
    return {};
}

QString labelOf(RepeatRule rule)
{
    switch (rule) {
    case RepeatRule::daily:
        return QStringLiteral("每天");
    case RepeatRule::weekly:
        return QStringLiteral("每周");
    case RepeatRule::monthly:
        return QStringLiteral("每月");
    case RepeatRule::quarterly:
        return QStringLiteral("每季度");
    case RepeatRule::yearly:
        return QStringLiteral("每年");
    case RepeatRule::workdays:
        return QStringLiteral("工作日");
    }
    return {};
}

std::optional<RepeatRule> repeatRuleFromName(const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return std::nullopt;
    return enumFromName<RepeatRule>(*name);
}

std::optional<QString> repeatRuleLabel(const std::optional<QString> &name)
{
    const auto rule = repeatRuleFromName(name);
    if (!rule)
        return std::nullopt;
    return labelOf(*rule);
}

QDateTime nextOccurrence(const QDateTime &deadline, RepeatRule rule)
{
    const QDate date = deadline.date();
    const QTime time = wholeSeconds(deadline.time());
    QDate next;
    switch (rule) {
    case RepeatRule::daily:
        next = date.addDays(1);
        break;
    case RepeatRule::weekly:
        next = date.addDays(7);
        break;
    case RepeatRule::monthly:
        next = addMonthsClamped(date, 1);
        break;
    case RepeatRule::quarterly:
        next = addMonthsClamped(date, 3);
        break;
    case RepeatRule::yearly:
        // Twelve months instead of a year step keeps the same clamping: 2024-02-29 becomes
        // 2025-02-28.
        next = addMonthsClamped(date, 12);
        break;
    case RepeatRule::workdays:
        // One day is always added first, then weekend days are passed over, so a Friday deadline
        // moves three days to Monday.
        next = date.addDays(1);
        while (isWeekend(next))
            next = next.addDays(1);
        break;
    }
    // Midnight stays midnight here, unlike in the postponing functions.
    return QDateTime(next, time);
}

QDateTime postponedDeadline(const QDateTime &deadline, int days, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate due = deadline.date();
    // With today the 10th and two days to add, a deadline on the 1st moves to the 12th and one on
    // the 15th to the 17th.
    const QDate base = due > today ? due : today;
    return applyOriginalTime(deadline, base.addDays(days));
}

QDateTime nextMonday(const QDateTime &now)
{
    const QDate today = now.date();
    // Wednesday gives (8 - 3) % 7 = 5 days and Sunday gives 1; Monday gives 0, which is raised to
    // a full week below.
    int n = (8 - today.dayOfWeek()) % 7;
    if (n == 0)
        n = 7;
    return QDateTime(today.addDays(n), QTime(0, 0));
}

QDateTime postponedToNextMonday(const QDateTime &deadline, const QDateTime &now)
{
    // The deadline's own day plays no part, so one that lies beyond next Monday is brought
    // forward.
    return applyOriginalTime(deadline, nextMonday(now).date());
}

TaskStatus resolveStatusForDeadline(TaskStatus status, const QDateTime &deadline, const QDateTime &now)
{
    // Tested first so that a past deadline cannot turn a finished task overdue.
    if (status == TaskStatus::done)
        return TaskStatus::done;
    // Day against day: the local dates, not midnights, so a day without a midnight counts.
    if (deadline.date() < now.date())
        return TaskStatus::overdue;
    return status == TaskStatus::overdue ? TaskStatus::progress : status;
}
