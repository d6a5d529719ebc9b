#pragma once

#include "core/models/enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The date rules of repeating and postponed tasks. Every function is pure over local
// date-times; "now" is passed in. A deadline whose time of day is 23:59:59 means the end of
// that day (a deadline given as a date alone).

// How a task repeats; stored by name in tasks.repeat_rule. A task that does not repeat
// stores NULL: no value stands for "never".
enum class RepeatRule { daily, weekly, monthly, quarterly, yearly, workdays };

template<>
struct EnumValues<RepeatRule>
{
    static constexpr std::array all{RepeatRule::daily,     RepeatRule::weekly, RepeatRule::monthly,
                                    RepeatRule::quarterly, RepeatRule::yearly, RepeatRule::workdays};
};

QString nameOf(RepeatRule rule);
QString labelOf(RepeatRule rule);

// The rule whose stored name equals the text exactly (case-sensitive); nothing for a
// missing, null or empty text and for any other text.
std::optional<RepeatRule> repeatRuleFromName(const std::optional<QString> &name);

// The label of repeatRuleFromName(name), or nothing.
std::optional<QString> repeatRuleLabel(const std::optional<QString> &name);

// The next deadline of a repeating task. The time of day is kept to the second (fractions
// are dropped); month shifts clamp the day to the new month's length, and every roll-over
// starts from the current deadline, so a clamped day stays clamped.
QDateTime nextOccurrence(const QDateTime &deadline, RepeatRule rule);

// The deadline moved by `days` calendar days, counted from the deadline's day when that
// lies after today, else from today. The deadline's time rule is kept: an end-of-day
// deadline stays at 23:59:59, an explicit time is kept, and midnight becomes 18:00.
QDateTime postponedDeadline(const QDateTime &deadline, int days, const QDateTime &now);

// Midnight of the first Monday after today (a week later when today is a Monday).
QDateTime nextMonday(const QDateTime &now);

// The deadline moved to next Monday, keeping its time rule as postponedDeadline does.
QDateTime postponedToNextMonday(const QDateTime &deadline, const QDateTime &now);

// The status that goes with a changed deadline: done stays done; a deadline on a day
// before today makes the task overdue; otherwise overdue becomes progress. Only the day
// counts, so a deadline earlier today is not overdue.
TaskStatus resolveStatusForDeadline(TaskStatus status, const QDateTime &deadline, const QDateTime &now);
