/*
 * Works out which reminders are due, from the tasks, the clock and the stored snoozes, all passed
 * in. Deadline reminders cover the time since the last check, less the snoozed tasks; the weekly
 * one fires inside a Monday window, once per week key. The caller has to store the check time and
 * the week key between calls, since nothing is remembered here. The rest supplies the texts and
 * counts built on the same tasks.
 */
#include "core/tasks/reminders.h"

#include "core/tasks/timeline.h"
#include "core/platform/json_text.h"
#include "core/utils/date_utils.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

void sortByDeadline(std::vector<Task> &tasks)
{
    // Stable, so tasks with the same deadline keep the order they came in.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task &a, const Task &b) { return a.deadline() < b.deadline(); });
}

// An integer JSON value of at least 1 that fits in 64 bits.
std::optional<qint64> positiveInteger(const OrderedJson &value)
{
    // Tested first, because an unsigned value above the signed 64-bit maximum would turn negative
    // if read as qint64. Zero, negatives, fractions and text all give nothing.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number >= 1 && number <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(number);
        return std::nullopt;
    }
    if (value.is_number_integer() && value.get<qint64>() >= 1)
        return value.get<qint64>();
    return std::nullopt;
}

}  // namespace

ReminderSnooze::ReminderSnooze(QList<Entry> entries) : m_entries(std::move(entries)) {}

std::optional<qint64> ReminderSnooze::untilOf(const QString &taskId) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == taskId)
            return entry.second;
    }
    return std::nullopt;
}

ReminderSnooze ReminderSnooze::with(const QString &taskId, qint64 untilMs) const
{
    QList<Entry> entries = m_entries;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry &entry) { return entry.first == taskId; });
    // A known task keeps its place and gets the new time, so an id added this way has one entry; a
    // new task goes to the end.
    if (found != entries.end())
        found->second = untilMs;
    else
        entries.append({taskId, untilMs});
    return ReminderSnooze(std::move(entries));
}

QString encodeReminderSnooze(const ReminderSnooze &snooze)
{
    OrderedJson items = OrderedJson::object();
    for (const ReminderSnooze::Entry &entry : snooze.entries())
        items[entry.first.toStdString()] = entry.second;
    return JsonText::dump(OrderedJson{{"items", std::move(items)}});
}

ReminderSnooze decodeReminderSnooze(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    const std::optional<OrderedJson> document = JsonText::parse(*text);
    const OrderedJson *items = document ? JsonText::member(*document, "items") : nullptr;
    if (items == nullptr || !items->is_object())
        return {};
    QList<ReminderSnooze::Entry> entries;
    // Judged one by one: an entry with an unusable time is skipped and the others stay.
    for (const auto &[key, value] : items->items()) {
        if (const std::optional<qint64> until = positiveInteger(value))
            entries.append({QString::fromStdString(key), *until});
    }
    return ReminderSnooze(std::move(entries));
}

std::vector<Task> dueReminderHits(const std::optional<QDateTime> &lastCheck, const QDateTime &now,
                                  const ReminderSnooze &snooze, const std::vector<Task> &tasks)
{
    // Without an earlier check the span runs from now to now and is empty, so a first run reports
    // nothing, not even deadlines long past.
    const QDateTime from = lastCheck.value_or(now);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    std::vector<Task> hits;
    for (const Task &task : tasks) {
        if (task.status() == TaskStatus::done)
            continue;
        // Open at the start and closed at the end, so that consecutive checks neither repeat nor
        // miss a deadline: after checks at 10:00 and 10:05, one at 10:00 belongs to the first and
        // one at 10:05 to the second.
        if (!(from < task.deadline() && task.deadline() <= now))
            continue;
        const std::optional<qint64> until = snooze.untilOf(QString::number(task.id()));
        // A snooze that ends exactly now no longer holds the task back.
        if (until && *until > nowMs)
            continue;
        hits.push_back(task);
    }
    sortByDeadline(hits);
    return hits;
}

bool inWeeklyReminderWindow(const QDateTime &now)
{
    const int hour = now.time().hour();
    // Compares whole hours, so the window runs from 8:00 up to, but not including, 12:00.
    return now.date().dayOfWeek() == Qt::Monday && hour >= 8 && hour <= 11;
}

std::optional<QDateTime> weeklyReminderWindowLaterToday(const QDateTime &now)
{
    // Gives a time only on a Monday before 8:00; once the window has opened there is nothing left
    // to wait for.
    if (now.date().dayOfWeek() != Qt::Monday || now.time().hour() >= 8)
        return std::nullopt;
    return QDateTime(now.date(), QTime(8, 0));
}

bool shouldFireWeeklyReminder(const QDateTime &now, const std::optional<QString> &lastWeekKey)
{
    // An absent key differs from every week key, so a reminder that has not fired before may fire.
    return inWeeklyReminderWindow(now) && lastWeekKey != weekKeyOf(now);
}

IsoYearWeek isoYearWeek(const QDateTime &date)
{
    // The Thursday of the date's week decides the year; weeks count from that year's first
    // Thursday.
    const QDate thursday = date.date().addDays(4 - date.date().dayOfWeek());
    // For Friday 2021-01-01 the Thursday is 2020-12-31, 365 days after 2020-01-01; 365 / 7 is 52,
    // plus one gives week 53 of 2020.
    const qint64 days = QDate(thursday.year(), 1, 1).daysTo(thursday);
    return {thursday.year(), int(days / 7) + 1};
}

QString weekKeyOf(const QDateTime &date)
{
    const IsoYearWeek yearWeek = isoYearWeek(date);
    // The week is padded to two digits: week 5 of 2024 gives "2024-W05".
    return QStringLiteral("%1-W%2").arg(yearWeek.year).arg(yearWeek.week, 2, 10, QLatin1Char('0'));
}

std::vector<Task> weeklyDueTasks(const std::vector<Task> &tasks, const QDateTime &now)
{
    const QDate monday = mondayOfWeek(now).date();
    // Exclusive, so Sunday is the last day counted. Days already past this week count too: on
    // Wednesday, an open task due on Tuesday is still listed.
    const QDate end = monday.addDays(7);
    std::vector<Task> due;
    for (const Task &task : tasks) {
        const QDate day = task.deadline().date();
        if (task.status() != TaskStatus::done && day >= monday && day < end)
            due.push_back(task);
    }
    sortByDeadline(due);
    return due;
}

QString todayBarDateText(const QDateTime &date)
{
    static const std::array<QString, 7> weekdays{
        QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"), QStringLiteral("星期四"),
        QStringLiteral("星期五"), QStringLiteral("星期六"), QStringLiteral("星期日")};
    const QDate day = date.date();
    const int weekday = day.dayOfWeek();
    // An invalid date has weekday 0; the range test keeps that from indexing before the array and
    // leaves the weekday out.
    return QStringLiteral("今天 · %1月%2日 ").arg(day.month()).arg(day.day())
           + (weekday >= 1 && weekday <= 7 ? weekdays[weekday - 1] : QString());
}

int overdueTaskCount(const std::vector<Task> &tasks, const QDateTime &now)
{
    return int(std::count_if(tasks.begin(), tasks.end(),
                             [&](const Task &task) { return taskBucketOf(task, now) == TimelineBucket::overdue; }));
}

int todayTodoCount(const std::vector<Task> &tasks, const QDateTime &now)
{
    // Overdue tasks count here as well as in overdueTaskCount, so adding the two numbers would
    // count them twice.
    return int(std::count_if(tasks.begin(), tasks.end(), [&](const Task &task) {
        const TimelineBucket bucket = taskBucketOf(task, now);
        return bucket == TimelineBucket::today || bucket == TimelineBucket::overdue;
    }));
}
