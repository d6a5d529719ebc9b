#pragma once

#include "app_export.h"
#include "core/calendar/calendar_entries.h"
#include "core/calendar/duty_roster.h"

#include <QDate>
#include <QHash>
#include <QList>

// The rota days of the duty roster as calendar entries: one duty entry at 08:00 for each
// given day on which somebody is on duty, titled "值班 · " and the member's name.
LEDRA_APP_EXPORT QHash<QDate, DayEntry> engineDutyEntryMap(const DutyRosterData &roster, const QList<QDate> &days);

// The rota entries of one whole year, computed again only when the roster or the year
// differs from the last call: resolving a year of duty days is the costly part of the
// calendar's entry map, and the board asks for it on every change of its other inputs.
class LEDRA_APP_EXPORT RotaYearCache
{
public:
    const QHash<QDate, DayEntry> &entriesOf(const DutyRosterData &roster, int year);
    // How many times the year was resolved (for tests of the cache).
    int computeCount() const { return m_computeCount; }

private:
    DutyRosterData m_roster;
    int m_year = 0;
    bool m_valid = false;
    int m_computeCount = 0;
    QHash<QDate, DayEntry> m_entries;
};
