#pragma once

#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The rules behind the app's reminders and home summaries: which tasks the minute-by-minute
// due check shows, the snooze document that holds some of them back, the Monday-morning
// weekly dialog with its ISO week key, and the date line and counts of the home today bar.
// Pure: the timers, dialogs and stores that use them live in the app shell.

// The app_settings row of the snooze map (synchronised as "reminder_snooze").
inline constexpr char kReminderSnoozeSettingKey[] = "sync_kv_reminder_snooze";
// The preference holding the week key of the last weekly dialog.
inline constexpr char kWeeklyReminderLastWeekPreference[] = "weekly_reminder_last_week";

// Task ids (decimal text) to the epoch millisecond until which their due reminder is held
// back, in insertion order. Entries are never removed; a passed time holds nothing back.
class ReminderSnooze
{
public:
    using Entry = std::pair<QString, qint64>;

    ReminderSnooze() = default;
    explicit ReminderSnooze(QList<Entry> entries);

    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    std::optional<qint64> untilOf(const QString &taskId) const;
    // A copy in which the task is held back until the time; an existing entry keeps its place.
    ReminderSnooze with(const QString &taskId, qint64 untilMs) const;

    bool operator==(const ReminderSnooze &) const = default;

private:
    QList<Entry> m_entries;
};

// {"items":{task id: milliseconds, ...}}, compact, in the map's order.
QString encodeReminderSnooze(const ReminderSnooze &snooze);
// Never fails: missing, empty or unreadable text, a value that is not an object, or "items"
// that is not an object gives an empty map; entries whose value is not an integer of at least
// 1 are skipped.
ReminderSnooze decodeReminderSnooze(const std::optional<QString> &text);

// The tasks not done whose deadline lies in (from, now], from being the previous check or,
// without one, now itself (so a run's first check finds nothing), leaving out those snoozed
// past now; sorted by deadline.
std::vector<Task> dueReminderHits(const std::optional<QDateTime> &lastCheck, const QDateTime &now,
                                  const ReminderSnooze &snooze, const std::vector<Task> &tasks);

// Monday 08:00:00 to 11:59:59 local time.
bool inWeeklyReminderWindow(const QDateTime &now);
// When the window opens later on now's day (a Monday before 08:00); none on any other day or
// once it has opened.
std::optional<QDateTime> weeklyReminderWindowLaterToday(const QDateTime &now);
// In the window, and the stored key (none counts as different) is not this week's.
bool shouldFireWeeklyReminder(const QDateTime &now, const std::optional<QString> &lastWeekKey);

// The ISO-8601 year and week number of the date's day.
struct IsoYearWeek
{
    int year = 0;
    int week = 0;

    bool operator==(const IsoYearWeek &) const = default;
};
IsoYearWeek isoYearWeek(const QDateTime &date);
// "2026-W09": the ISO year, "-W" and the week with two digits.
QString weekKeyOf(const QDateTime &date);

// The tasks not done whose deadline day lies in the Monday-based week of now, by deadline.
std::vector<Task> weeklyDueTasks(const std::vector<Task> &tasks, const QDateTime &now);

// "今天 · 3月5日 星期四".
QString todayBarDateText(const QDateTime &date);
// Tasks in the overdue bucket of the timeline.
int overdueTaskCount(const std::vector<Task> &tasks, const QDateTime &now);
// Tasks in the today or overdue bucket.
int todayTodoCount(const std::vector<Task> &tasks, const QDateTime &now);
