#include "core/rules/repeat_rules.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A local date-time from "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss.zzz".
QDateTime at(const char *text)
{
    const QString s = QString::fromLatin1(text);
    const QDateTime parsed = QDateTime::fromString(s, s.size() > 19 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                    : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        ADD_FAILURE() << "unreadable test date " << text;
    return parsed;
}

QString shown(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace

TEST(RepeatRules, NamesAndLabelsAreExactAndCaseSensitive)
{
    const std::pair<RepeatRule, const char *> labels[] = {
        {RepeatRule::daily, "每天"},       {RepeatRule::weekly, "每周"}, {RepeatRule::monthly, "每月"},
        {RepeatRule::quarterly, "每季度"}, {RepeatRule::yearly, "每年"}, {RepeatRule::workdays, "工作日"},
    };
    for (const auto &[rule, label] : labels) {
        EXPECT_EQ(repeatRuleFromName(nameOf(rule)), rule);
        EXPECT_EQ(repeatRuleLabel(nameOf(rule)), QString::fromUtf8(label));
    }
    EXPECT_EQ(repeatRuleLabel(QStringLiteral("quarterly")), QStringLiteral("每季度"));
    for (const std::optional<QString> &unknown :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("")),
          std::optional<QString>(QStringLiteral("Daily")), std::optional<QString>(QStringLiteral(" daily")),
          std::optional<QString>(QStringLiteral("never"))}) {
        EXPECT_EQ(repeatRuleFromName(unknown), std::nullopt)
            << unknown.value_or(QStringLiteral("<null>")).toStdString();
        EXPECT_EQ(repeatRuleLabel(unknown), std::nullopt);
    }
}

// Every date rule of repeating and postponed tasks, one row per case. Each row computes its
// result as text: a local date-time with milliseconds, or a status name.
TEST(RepeatRules, DeadlinesRollOnPostponeAndDecideTheStatusByTheCalendar)
{
    struct Case
    {
        const char *what;
        std::function<QString()> result;
        const char *expected;
    };
    const QDateTime monday = at("2026-03-09 10:00:00");
    const QDateTime sunday = at("2026-03-15 23:00:00");
    const QDateTime thursday = at("2026-03-12 10:00:00");
    const auto next = [](const char *deadline, RepeatRule rule) {
        return [=] { return shown(nextOccurrence(at(deadline), rule)); };
    };
    const auto postpone = [](const char *deadline, int days, QDateTime now) {
        return [=] { return shown(postponedDeadline(at(deadline), days, now)); };
    };
    const auto toMonday = [](const char *deadline, QDateTime now) {
        return [=] { return shown(postponedToNextMonday(at(deadline), now)); };
    };
    const auto status = [](TaskStatus current, const char *deadline, const char *now) {
        return [=] { return nameOf(resolveStatusForDeadline(current, at(deadline), at(now))); };
    };
    const Case cases[] = {
        // Day rules count calendar days across month and year ends.
        {"daily over the year end", next("2025-12-31 23:59:59", RepeatRule::daily), "2026-01-01 23:59:59.000"},
        {"daily over a month end", next("2026-01-31 08:00:00", RepeatRule::daily), "2026-02-01 08:00:00.000"},
        {"daily into a leap day", next("2024-02-28 09:00:00", RepeatRule::daily), "2024-02-29 09:00:00.000"},
        {"daily drops fractions, still end of day", next("2026-03-10 23:59:59.750", RepeatRule::daily),
         "2026-03-11 23:59:59.000"},
        {"weekly over the year end", next("2026-12-28 18:00:00", RepeatRule::weekly), "2027-01-04 18:00:00.000"},
        // Month rules clamp the day to the new month's length.
        {"monthly from Jan 31 clamps to Feb 28", next("2026-01-31 18:00:00", RepeatRule::monthly),
         "2026-02-28 18:00:00.000"},
        {"monthly from Jan 31 of a leap year", next("2024-01-31 18:00:00", RepeatRule::monthly),
         "2024-02-29 18:00:00.000"},
        {"a clamped day stays clamped", next("2026-02-28 18:00:00", RepeatRule::monthly), "2026-03-28 18:00:00.000"},
        {"monthly into a 30-day month", next("2026-03-31 07:15:30", RepeatRule::monthly), "2026-04-30 07:15:30.000"},
        {"monthly over the year end", next("2025-12-15 10:00:00", RepeatRule::monthly), "2026-01-15 10:00:00.000"},
        {"quarterly from Nov 30 into February", next("2025-11-30 09:30:00", RepeatRule::quarterly),
         "2026-02-28 09:30:00.000"},
        {"quarterly from Oct 15 over the year end", next("2025-10-15 10:00:00", RepeatRule::quarterly),
         "2026-01-15 10:00:00.000"},
        {"quarterly into a leap February", next("2023-11-30 09:00:00", RepeatRule::quarterly),
         "2024-02-29 09:00:00.000"},
        {"yearly from Feb 29", next("2024-02-29 23:59:59", RepeatRule::yearly), "2025-02-28 23:59:59.000"},
        {"yearly onto a leap year keeps Feb 28", next("2023-02-28 12:00:00", RepeatRule::yearly),
         "2024-02-28 12:00:00.000"},
        {"a century year is not leap", next("2100-01-31 12:00:00", RepeatRule::monthly), "2100-02-28 12:00:00.000"},
        {"a year divisible by 400 is leap", next("2000-01-31 12:00:00", RepeatRule::monthly),
         "2000-02-29 12:00:00.000"},
        // Workdays skip Saturday and Sunday only.
        {"workdays from Friday", next("2026-03-13 17:00:00", RepeatRule::workdays), "2026-03-16 17:00:00.000"},
        {"workdays from Saturday", next("2026-03-14 17:00:00", RepeatRule::workdays), "2026-03-16 17:00:00.000"},
        {"workdays from Sunday", next("2026-03-15 17:00:00", RepeatRule::workdays), "2026-03-16 17:00:00.000"},
        {"workdays midweek", next("2026-03-11 17:00:00", RepeatRule::workdays), "2026-03-12 17:00:00.000"},
        // Postponing counts from the later of today and the deadline's day.
        {"a past deadline is postponed from today", postpone("2026-03-10 23:59:59", 3, thursday),
         "2026-03-15 23:59:59.000"},
        {"a deadline earlier today is postponed from today", postpone("2026-03-12 08:00:00", 1, thursday),
         "2026-03-13 08:00:00.000"},
        {"a future deadline is postponed from its day", postpone("2026-03-20 09:30:00", 1, thursday),
         "2026-03-21 09:30:00.000"},
        {"a midnight deadline becomes 18:00", postpone("2026-03-20 00:00:00", 7, thursday), "2026-03-27 18:00:00.000"},
        {"postponing drops fractions of a second", postpone("2026-03-20 09:30:15.500", 1, thursday),
         "2026-03-21 09:30:15.000"},
        {"an end-of-day deadline with fractions stays end of day", postpone("2026-03-20 23:59:59.999", 3, thursday),
         "2026-03-23 23:59:59.000"},
        {"postponing over a month end", postpone("2026-03-30 14:00:00", 3, thursday), "2026-04-02 14:00:00.000"},
        {"a seconds-only time is explicit", postpone("2026-03-20 00:00:05", 1, thursday), "2026-03-21 00:00:05.000"},
        // Next Monday is never today.
        {"next Monday on a Monday is a week later", [=] { return shown(nextMonday(monday)); },
         "2026-03-16 00:00:00.000"},
        {"next Monday on a Sunday is the next day", [=] { return shown(nextMonday(sunday)); },
         "2026-03-16 00:00:00.000"},
        {"next Monday midweek", [=] { return shown(nextMonday(thursday)); }, "2026-03-16 00:00:00.000"},
        {"next Monday over a month end", [] { return shown(nextMonday(at("2026-03-31 09:00:00"))); },
         "2026-04-06 00:00:00.000"},
        {"to next Monday keeps the time, seen on Monday", toMonday("2026-03-01 14:30:00", monday),
         "2026-03-16 14:30:00.000"},
        {"to next Monday keeps the time, seen on Sunday", toMonday("2026-04-20 14:30:00", sunday),
         "2026-03-16 14:30:00.000"},
        {"to next Monday keeps end of day", toMonday("2026-03-10 23:59:59", monday), "2026-03-16 23:59:59.000"},
        {"to next Monday turns midnight into 18:00", toMonday("2026-03-10 00:00:00", monday),
         "2026-03-16 18:00:00.000"},
        // The status follows the deadline's day.
        {"overdue due earlier today becomes progress",
         status(TaskStatus::overdue, "2026-03-12 08:00:00", "2026-03-12 20:00:00"), "progress"},
        {"progress due yesterday at end of day becomes overdue",
         status(TaskStatus::progress, "2026-03-11 23:59:59", "2026-03-12 00:00:01"), "overdue"},
        {"done stays done however old", status(TaskStatus::done, "2025-03-12 08:00:00", "2026-03-12 20:00:00"), "done"},
        {"overdue due tomorrow becomes progress",
         status(TaskStatus::overdue, "2026-03-13 08:00:00", "2026-03-12 20:00:00"), "progress"},
        {"progress due later stays progress",
         status(TaskStatus::progress, "2026-04-01 08:00:00", "2026-03-12 20:00:00"), "progress"},
        {"overdue due last month stays overdue",
         status(TaskStatus::overdue, "2026-02-12 08:00:00", "2026-03-12 20:00:00"), "overdue"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result(), QString::fromUtf8(c.expected)) << c.what;
}
