#pragma once

#include <QHash>
#include <QtGlobal>

#include <functional>
#include <map>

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
};

// Timers of the Qt event loop of the calling thread.
class QtTimerSource final : public TimerSource
{
public:
    QtTimerSource() = default;
    ~QtTimerSource() override;
    QtTimerSource(const QtTimerSource &) = delete;
    QtTimerSource &operator=(const QtTimerSource &) = delete;

    TimerId startOneShot(int millis, std::function<void()> fire) override;
    void cancel(TimerId id) override;

private:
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
    qint64 elapsedMillis() const { return m_now; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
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
