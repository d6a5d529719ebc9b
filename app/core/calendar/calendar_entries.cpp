/*
 * Turns tasks and schedule and duty records into calendar entries grouped by local day, and reads
 * that grouping back by day or month. monthEntryMap builds the DayEntryMap from its three lists;
 * dayEntries then sorts a copy of one day, and monthTotalCount adds up the days of a month. A
 * module record keeps its person, place, start and end inside JSON text, which detailField parses
 * anew for each field, so building one entry can parse the same text four times.
 */
#include "core/calendar/calendar_entries.h"

#include "core/calendar/calendar_grid.h"
#include "core/models/json_fields.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// A field of a record's detail: absent for an empty or unreadable detail, a missing key, a
// null value or a value whose text is empty.
QString detailField(const CalendarModuleItem &item, const char *key)
{
    if (item.detail.isEmpty())
        return {};
    const std::optional<OrderedJson> detail = JsonText::parse(item.detail);
    return detail ? JsonFields::asText(JsonFields::member(*detail, key)) : QString();
}

DayEntry moduleEntry(DayEntryKind kind, const CalendarModuleItem &item)
{
    QStringList parts;
    // Empty texts are skipped, so the separator stands only between two real ones: a person
    // without a place gives just the person.
    for (const QString &part : {schedulePerson(item), schedulePlace(item)}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    DayEntry entry;
    entry.kind = kind;
    entry.id = item.id;
    entry.title = item.title;
    entry.at = scheduleStartAt(item);
    entry.subtitle = parts.join(QStringLiteral(" · "));
    entry.end = detailField(item, "end");
    return entry;
}

}  // namespace

QString DayEntry::typeLabel() const
{
    switch (kind) {
    case DayEntryKind::duty:
        return QStringLiteral("值班");
    case DayEntryKind::schedule:
        return QStringLiteral("行程");
    case DayEntryKind::task:
        break;
    }
    return category.isEmpty() ? QStringLiteral("任务") : category;
}

// m_index holds positions in m_days, not pointers, so growth of the vector does not disturb it.
// The positions stay right because days are only appended; removing or reordering them would need
// the index rebuilt.
void DayEntryMap::append(const QDate &day, const DayEntry &entry)
{
    const auto found = m_index.constFind(day);
    if (found != m_index.cend()) {
        m_days[std::size_t(*found)].second.append(entry);
        return;
    }
    // Read before the vector grows, the size is the position the new day is about to take: 0 for
    // the first.
    m_index.insert(day, qsizetype(m_days.size()));
    m_days.emplace_back(day, QList<DayEntry>{entry});
}

QList<QDate> DayEntryMap::days() const
{
    QList<QDate> days;
    days.reserve(qsizetype(m_days.size()));
    for (const auto &[day, entries] : m_days)
        days.append(day);
    return days;
}

QList<DayEntry> DayEntryMap::entriesOn(const QDate &day) const
{
    const auto found = m_index.constFind(day);
    return found == m_index.cend() ? QList<DayEntry>() : m_days[std::size_t(*found)].second;
}

DayEntryMap monthEntryMap(const QList<CalendarTask> &tasks, const QList<CalendarModuleItem> &schedules,
                          const QList<CalendarModuleItem> &duties)
{
    DayEntryMap map;
    for (const CalendarTask &task : tasks) {
        DayEntry entry;
        entry.kind = DayEntryKind::task;
        entry.id = task.id;
        entry.title = task.name;
        entry.at = task.deadline;
        entry.subtitle = labelOf(task.status);
        entry.category = task.category;
        // The local day decides: at UTC+8 a deadline of 20:00 UTC on 31 January is listed on 1
        // February.
        map.append(task.deadline.toLocalTime().date(), entry);
    }
    // The key is the record's own day even when entry.at lies later: a start of "25:30" gives
    // 01:30 of the next day, but the entry stays listed here.
    for (const CalendarModuleItem &item : schedules)
        map.append(item.date.toLocalTime().date(), moduleEntry(DayEntryKind::schedule, item));
    for (const CalendarModuleItem &item : duties)
        map.append(item.date.toLocalTime().date(), moduleEntry(DayEntryKind::duty, item));
    return map;
}

QList<DayEntry> dayEntries(const DayEntryMap &map, const QDate &day)
{
    QList<DayEntry> entries = map.entriesOn(day);
    // At equal times tasks precede schedules and schedules precede duties, the order in which
    // monthEntryMap adds them.
    std::stable_sort(entries.begin(), entries.end(), [](const DayEntry &a, const DayEntry &b) { return a.at < b.at; });
    return entries;
}

int monthTotalCount(const DayEntryMap &map, int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last = lastDayOfMonth(first);
    int count = 0;
    // A month such as 13 makes both dates null. Null dates compare equal and addDays leaves them
    // null, so without the isValid test the loop would not end.
    for (QDate day = first; first.isValid() && day <= last; day = day.addDays(1))
        count += int(map.entriesOn(day).size());
    return count;
}

QString schedulePerson(const CalendarModuleItem &item)
{
    return detailField(item, "person");
}

QString schedulePlace(const CalendarModuleItem &item)
{
    return detailField(item, "place");
}

std::optional<DetailStartTime> moduleDetailStart(const CalendarModuleItem &item)
{
    // The whole text, ASCII digits only (see parseDayKey).
    static const QRegularExpression shape(QStringLiteral("\\A([0-9]{1,2}):([0-9]{2})\\z"));
    const QRegularExpressionMatch match = shape.match(detailField(item, "start"));
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern allows at most two digits for each number, so toInt cannot overflow; "9:05"
    // gives 9 and 5, and "99:99" passes too.
    return DetailStartTime{match.captured(1).toInt(), match.captured(2).toInt()};
}

QDateTime scheduleStartAt(const CalendarModuleItem &item)
{
    const DetailStartTime start = moduleDetailStart(item).value_or(DetailStartTime{});
    // Hour and minute are not range-checked; an overflow carries into the next day the way
    // calendar fields roll over.
    const int minutes = start.hour * 60 + start.minute;
    // "25:30" is 1530 minutes: one day on, with 90 left for 01:30. Digits alone cannot give a
    // negative number, so the remainder is always a valid time of day.
    const QDate day = item.date.toLocalTime().date().addDays(minutes / (24 * 60));
    const int inDay = minutes % (24 * 60);
    return QDateTime(day, QTime(inDay / 60, inDay % 60));
}
