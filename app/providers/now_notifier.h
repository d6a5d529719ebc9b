#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "providers/provider_value.h"

#include <QDateTime>

#include <optional>

class Clock;

// The "now" that screens measure against: the local date-time of its first read, held
// within that local day so that lists and counts stay still while the clerk works, and taken
// anew from the clock
// - at the first local midnight after the value held (a timer armed for it, re-armed after
//   each new value);
// - when the wall clock is seen to jump: the periodic check finds that the wall clock moved
//   by other than the timers' steady clock did (a wake from sleep, the time set by hand or by
//   the network), or that the local offset from UTC changed (a time-zone or daylight-saving
//   change), or that the local date is no longer the value's;
// and at no other time. Says `changed` once for each new value.
//
// The timers are armed on the first read: one for the next midnight and one coarse check
// every kCheckMillis, nothing more frequent.
class LEDRA_APP_EXPORT NowNotifier final : public ProviderNotifier
{
    Q_OBJECT

public:
    static constexpr int kCheckMillis = 60 * 1000;
    // A wall-clock step smaller than this against the steady clock is drift or a slewing
    // correction, not a jump.
    static constexpr qint64 kJumpMillis = 10 * 1000;

    NowNotifier(const Clock &clock, TimerSource &timers, QObject *parent = nullptr);
    ~NowNotifier() override;

    // The value held; the first read takes the clock's and starts watching.
    QDateTime value();
    // Looks at the clock at once instead of waiting for the next check (the window came to
    // the foreground, the system said it woke). Nothing happens before the first read.
    void check();

private:
    void take(const QDateTime &wall);
    void armMidnight();
    void armCheck();
    void remember(const QDateTime &wall);

    const Clock &m_clock;
    TimerSource &m_timers;
    std::optional<QDateTime> m_value;
    // The value's offset from UTC when it was taken (a local date-time held by Qt would
    // follow a later time-zone change).
    int m_valueOffset = 0;
    // The wall and steady clocks at the last look, to tell a jump from time passing.
    qint64 m_lastWall = 0;
    qint64 m_lastSteady = 0;
    TimerSource::TimerId m_midnightTimer = 0;
    TimerSource::TimerId m_checkTimer = 0;
};

// The milliseconds from wall until the start of the local day after day; at least 0. A day
// with a daylight-saving change lasts 23 or 25 hours, and a day whose midnight does not
// exist starts at its first valid time.
qint64 millisUntilNextDay(const QDate &day, const QDateTime &wall);
