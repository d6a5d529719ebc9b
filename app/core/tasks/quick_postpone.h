#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The quick postpone choices of a task: one, three or seven days later, next Monday, or a
// date picked on the calendar. Each quick choice carries beforehand the exact deadline it
// gives, worked out by the same rules as the choice itself. Pure: "now" is passed in.

// One row of the postpone sheet.
struct PostponeOption
{
    QString id;
    QString label;
    // The Material icon's name.
    QString icon;
    QString preview;

    bool operator==(const PostponeOption &) const = default;
};

// The id of the row that opens the calendar.
inline constexpr const char *kPostponeCustom = "custom";

// The five rows, in the sheet's order: "1", "3", "7", "next-monday", "custom".
QList<PostponeOption> postponeOptions(const QDateTime &deadline, const QDateTime &now);

// The new deadline of a quick row ("1", "3", "7" or any other whole number of days, and
// "next-monday"); nothing for "custom" and for an id that names no rule.
std::optional<QDateTime> postponeOptionDeadline(const QString &id, const QDateTime &deadline, const QDateTime &now);
