#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QtGlobal>

#include <functional>
#include <map>

class FixedClock;
class QTimer;

// Starts and cancels one-shot timers. Classes whose rules depend on timeouts take a
// TimerSource so that tests can move time by hand instead of waiting.
class TimerSource
{
public:
    using TimerId = quint64;

    virtual ~TimerSource() = default;
    // Calls `fire` once after `millis` milliseconds unless the timer is cancelled first.
    // Never returns 0, so 0 can stand for "no timer".
    virtual TimerId startOneShot(int millis, std::function<void()> fire) = 0;
    // Cancelling an unknown, fired or already cancelled timer does nothing.
    virtual void cancel(TimerId id) = 0;
    // Milliseconds on the timers' own steady clock since the source was made. It runs with
    // the timers: it never jumps with the wall clock and stands still while the machine
    // sleeps, so comparing its steps with the wall clock's shows a jump of the latter.
    virtual qint64 elapsedMillis() const = 0;
};

// Timers of the Qt event loop of the calling thread.
class QtTimerSource final : public TimerSource
{
public:
    QtTimerSource();
    ~QtTimerSource() override;
    QtTimerSource(const QtTimerSource &) = delete;
    QtTimerSource &operator=(const QtTimerSource &) = delete;

    TimerId startOneShot(int millis, std::function<void()> fire) override;
    void cancel(TimerId id) override;
    qint64 elapsedMillis() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady;
    QHash<TimerId, QTimer *> m_timers;
    TimerId m_next = 1;
};

// Timers that fire only when the test moves the time forward; for tests.
class ManualTimerSource final : public TimerSource
{
public:
    TimerId startOneShot(int millis, std::function<void()> fire) override;
    void cancel(TimerId id) override;

    // Moves the time forward, firing every timer that falls due on the way in the order of
    // their due times (timers started by a firing timer fire too when they fall due).
    void advance(int millis);
    // The same, with the wall clock moving along by the same amount before each timer fires
    // and at the end: a machine that stays awake while the time passes.
    void advanceWith(FixedClock &wall, qint64 millis);
    qint64 elapsedMillis() const override { return m_now; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    void moveBy(FixedClock *wall, qint64 millis);

    struct Pending
    {
        qint64 due;
        std::function<void()> fire;
    };
    // Ordered by id, which breaks ties between equal due times by start order.
    std::map<TimerId, Pending> m_pending;
    qint64 m_now = 0;
    TimerId m_next = 1;
};
