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

// The rota entries of whole years, each computed again only when the roster differs from the
// last call: resolving a year of duty days is the costly part of the calendar's entry map, and
// the board asks for the years it shows on every change of its other inputs. A board shows at
// most four years at once (a month grid or a week across the new year, the selected day's and
// the anchor's), so the cache keeps the four years asked for last.
class LEDRA_APP_EXPORT RotaYearCache
{
public:
    // The entries of the year; valid until the next call.
    const QHash<QDate, DayEntry> &entriesOf(const DutyRosterData &roster, int year);
    // How many times a year was resolved (for tests of the cache).
    int computeCount() const { return m_computeCount; }

private:
    static constexpr int kKeptYears = 4;

    DutyRosterData m_roster;
    int m_computeCount = 0;
    // The years held, the one asked for last at the end.
    QList<int> m_order;
    QHash<int, QHash<QDate, DayEntry>> m_years;
};
