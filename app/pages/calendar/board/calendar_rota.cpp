#include "pages/calendar/board/calendar_rota.h"

#include "core/calendar/duty_rotation.h"

QHash<QDate, DayEntry> engineDutyEntryMap(const DutyRosterData &roster, const QList<QDate> &days)
{
    QHash<QDate, DayEntry> entries;
    if (roster.config.members.isEmpty())
        return entries;
    for (const QDate &day : days) {
        const DutyDayResult result = resolveDutyDay(roster, day);
        if (!result.memberId)
            continue;
        QString name;
        for (const DutyMember &member : roster.config.members) {
            if (member.id == *result.memberId) {
                name = member.name;
                break;
            }
        }
        DayEntry entry;
        entry.kind = DayEntryKind::duty;
        entry.id = -1;
        entry.title = QStringLiteral("值班 · ") + name;
        entry.at = QDateTime(day, QTime(8, 0));
        if (!result.note.isEmpty())
            entry.subtitle = result.note;
        else if (result.origin != DutyDayOrigin::plan)
            entry.subtitle = labelOf(result.origin);
        entry.isMine = result.isSelf(roster.config.selfId);
        entries.insert(day, entry);
    }
    return entries;
}

const QHash<QDate, DayEntry> &RotaYearCache::entriesOf(const DutyRosterData &roster, int year)
{
    if (m_valid && m_year == year && m_roster == roster)
        return m_entries;
    QList<QDate> days;
    for (QDate day(year, 1, 1); day.isValid() && day.year() == year; day = day.addDays(1))
        days.append(day);
    m_entries = engineDutyEntryMap(roster, days);
    m_roster = roster;
    m_year = year;
    m_valid = true;
    ++m_computeCount;
    return m_entries;
}
