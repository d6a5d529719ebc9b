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
    if (m_roster != roster) {
        m_years.clear();
        m_order.clear();
        m_roster = roster;
    }
    m_order.removeOne(year);
    m_order.append(year);
    const auto held = m_years.constFind(year);
    if (held != m_years.cend())
        return *held;
    while (m_order.size() > kKeptYears)
        m_years.remove(m_order.takeFirst());
    QList<QDate> days;
    for (QDate day(year, 1, 1); day.isValid() && day.year() == year; day = day.addDays(1))
        days.append(day);
    ++m_computeCount;
    return *m_years.insert(year, engineDutyEntryMap(roster, days));
}
