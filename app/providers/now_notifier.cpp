#include "providers/now_notifier.h"

#include "core/platform/clock.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

qint64 millisUntilNextDay(const QDate &day, const QDateTime &wall)
{
    const qint64 next = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    return std::max<qint64>(0, next - wall.toMSecsSinceEpoch());
}

NowNotifier::NowNotifier(const Clock &clock, TimerSource &timers, QObject *parent)
    : ProviderNotifier(parent), m_clock(clock), m_timers(timers)
{
}

NowNotifier::~NowNotifier()
{
    m_timers.cancel(m_midnightTimer);
    m_timers.cancel(m_checkTimer);
}

QDateTime NowNotifier::value()
{
    if (!m_value) {
        const QDateTime wall = m_clock.now();
        m_value = wall;
        m_valueOffset = wall.offsetFromUtc();
        remember(wall);
        armMidnight();
        armCheck();
    }
    return *m_value;
}

void NowNotifier::check()
{
    if (!m_value)
        return;
    const QDateTime wall = m_clock.now();
    const qint64 wallStep = wall.toMSecsSinceEpoch() - m_lastWall;
    const qint64 steadyStep = m_timers.elapsedMillis() - m_lastSteady;
    remember(wall);
    const bool jumped = std::llabs(wallStep - steadyStep) >= kJumpMillis;
    if (jumped || wall.date() != m_value->date() || wall.offsetFromUtc() != m_valueOffset)
        take(wall);
    else
        armMidnight();  // A midnight timer that fired early goes again for the rest.
}

void NowNotifier::take(const QDateTime &wall)
{
    const bool same = wall.toMSecsSinceEpoch() == m_value->toMSecsSinceEpoch() && wall.offsetFromUtc() == m_valueOffset;
    m_value = wall;
    m_valueOffset = wall.offsetFromUtc();
    armMidnight();
    if (!same)
        emit changed();
}

void NowNotifier::remember(const QDateTime &wall)
{
    m_lastWall = wall.toMSecsSinceEpoch();
    m_lastSteady = m_timers.elapsedMillis();
}

void NowNotifier::armMidnight()
{
    m_timers.cancel(m_midnightTimer);
    const qint64 wait = millisUntilNextDay(m_value->date(), m_clock.now());
    m_midnightTimer = m_timers.startOneShot(int(std::min<qint64>(wait, std::numeric_limits<int>::max())), [this] {
        m_midnightTimer = 0;
        check();
    });
}

void NowNotifier::armCheck()
{
    m_checkTimer = m_timers.startOneShot(kCheckMillis, [this] {
        m_checkTimer = 0;
        armCheck();
        check();
    });
}
