/*
 * Provides one-shot timers in two forms: real ones on Qt's event loop, and simulated ones that
 * fire only while moveBy steps a counter forward. Both keep a started timer in a map under a
 * rising id and take it out before its callback runs, so the callback may start or cancel timers
 * itself.
 */
#include "core/platform/timer_source.h"

#include "core/platform/clock.h"

#include <QTimer>

#include <limits>

QtTimerSource::QtTimerSource()
{
    m_steady.start();
}

QtTimerSource::~QtTimerSource()
{
    qDeleteAll(m_timers);
}

TimerSource::TimerId QtTimerSource::startOneShot(int millis, std::function<void()> fire)
{
    const TimerId id = m_next++;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setInterval(millis);
    // The closure lives in the timer's own connection, so the timer must outlast fire();
    // deleteLater puts the deletion off until control is back in the event loop.
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, fire = std::move(fire)] {
        // Forget the timer before firing: the callback may start or cancel timers.
        if (QTimer *done = m_timers.take(id))
            done->deleteLater();
        fire();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void QtTimerSource::cancel(TimerId id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

TimerSource::TimerId ManualTimerSource::startOneShot(int millis, std::function<void()> fire)
{
    const TimerId id = m_next++;
    m_pending.emplace(id, Pending{m_now + std::max(0, millis), std::move(fire)});
    return id;
}

void ManualTimerSource::cancel(TimerId id)
{
    m_pending.erase(id);
}

void ManualTimerSource::advance(int millis)
{
    moveBy(nullptr, millis);
}

void ManualTimerSource::advanceWith(FixedClock &wall, qint64 millis)
{
    moveBy(&wall, millis);
}

void ManualTimerSource::moveBy(FixedClock *wall, qint64 millis)
{
    const qint64 target = m_now + std::max<qint64>(0, millis);
    const auto moveTo = [this, wall](qint64 at) {
        if (wall)
            wall->advanceMillis(at - m_now);
        m_now = at;
    };
    // The search starts afresh each round because a callback may add timers: advancing from 0 to
    // 500, a timer due at 200 that starts one of 300 has that one fire at 500 too.
    for (;;) {
        auto next = m_pending.end();
        qint64 earliest = std::numeric_limits<qint64>::max();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->second.due < earliest) {
                earliest = it->second.due;
                next = it;
            }
        }
        if (next == m_pending.end() || earliest > target)
            break;
        moveTo(earliest);
        std::function<void()> fire = std::move(next->second.fire);
        m_pending.erase(next);
        fire();
    }
    moveTo(target);
}
