#pragma once

#include "core/models/enums.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// What a calendar entry comes from.
enum class DayEntryKind { task, schedule, duty };

// One line of a calendar day: a task due that day, a schedule or duty record of that day,
// or a day of the duty rotation.
struct DayEntry
{
    DayEntryKind kind = DayEntryKind::task;
    qint64 id = -1;  // -1 for a day of the duty rotation
    QString title;
    QDateTime at;
    QString subtitle;
    QString category;     // tasks only
    bool isMine = false;  // a duty-rotation day of the user
    QString end;          // the end time written in a module record's detail

    // The tag shown before the entry: "值班", "行程", or the task's category ("任务" when
    // it has none).
    QString typeLabel() const;

    bool operator==(const DayEntry &) const = default;
};

// The fields of a task that the calendar uses.
struct CalendarTask
{
    qint64 id = 0;
    QString name;
    QDateTime deadline;
    TaskStatus status = TaskStatus::progress;
    QString category;
};

// The fields of a module record (schedule or duty) that the calendar uses. `detail` is the
// record's JSON object of form fields.
struct CalendarModuleItem
{
    qint64 id = 0;
    QString title;
    QDateTime date;
    QString detail;
};

// The entries of the calendar by day, the days kept in the order their first entry arrived
// and each day's entries in the order they were added.
class DayEntryMap
{
public:
    void append(const QDate &day, const DayEntry &entry);

    // The days that have entries, in insertion order.
    QList<QDate> days() const;
    // The entries of a day in insertion order; empty when it has none.
    QList<DayEntry> entriesOn(const QDate &day) const;
    bool isEmpty() const { return m_days.empty(); }

private:
    std::vector<std::pair<QDate, QList<DayEntry>>> m_days;
    QHash<QDate, qsizetype> m_index;
};

// A start time as written in a record: hour and minute (not checked against 24 and 60).
struct DetailStartTime
{
    int hour = 0;
    int minute = 0;

    bool operator==(const DetailStartTime &) const = default;
};

// The calendar map of tasks (under their deadline's day), schedule records and duty
// records (under their date's day), in that order. Every entry given lands on its day,
// whatever the month.
DayEntryMap monthEntryMap(const QList<CalendarTask> &tasks, const QList<CalendarModuleItem> &schedules,
                          const QList<CalendarModuleItem> &duties);

// The entries of the day, ordered by time (entries of equal time keep their map order).
QList<DayEntry> dayEntries(const DayEntryMap &map, const QDate &day);

// The number of entries on the days of a Gregorian month.
int monthTotalCount(const DayEntryMap &map, int year, int month);

// The "person" and "place" texts of a record's detail; empty when absent.
QString schedulePerson(const CalendarModuleItem &item);
QString schedulePlace(const CalendarModuleItem &item);

// The "start" time of a record's detail when it is written as "H:MM" or "HH:MM".
std::optional<DetailStartTime> moduleDetailStart(const CalendarModuleItem &item);

// The record's day at its start time, or at midnight without one. A start past 23:59
// carries over into the following day.
QDateTime scheduleStartAt(const CalendarModuleItem &item);
