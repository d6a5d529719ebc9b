#include "providers/monotonic_status.h"

#include "core/platform/timer_source.h"

#include <QPointer>

#include <memory>

namespace {

using MaybeTask = std::optional<Task>;

// One listener of the filtered stream: the source subscription, the last delivered value,
// and the value held back with its timer.
class MonotonicWatch final : public WatchBase, public std::enable_shared_from_this<MonotonicWatch>
{
public:
    MonotonicWatch(TimerSource &timers, Stream<MaybeTask>::DataHandler onData, Stream<MaybeTask>::ErrorHandler onError)
        : WatchBase({}), m_timers(timers), m_onData(std::move(onData)), m_onError(std::move(onError))
    {
    }

    void wake() override {}

    void listenTo(const Stream<MaybeTask> &source, QObject *context)
    {
        m_context = context;
        std::weak_ptr<MonotonicWatch> weak = weak_from_this();
        m_source = source.listen(
            context,
            [weak](const MaybeTask &value) {
                if (auto self = weak.lock())
                    self->onValue(value);
            },
            [weak](std::exception_ptr error) {
                if (auto self = weak.lock())
                    self->onError(error);
            });
    }

    void stop()
    {
        cancelTimer();
        m_held.reset();
        m_source.cancel();
    }

private:
    void onValue(const MaybeTask &value)
    {
        if (!isActive())
            return;
        if (m_held) {
            // A later value within the wait replaces the held one.
            cancelTimer();
            m_held.reset();
            deliver(value);
            return;
        }
        const bool lastWasDone = m_last && *m_last && (*m_last)->status() == TaskStatus::done;
        if (lastWasDone && value && value->status() != TaskStatus::done) {
            m_held = value;
            std::weak_ptr<MonotonicWatch> weak = weak_from_this();
            m_timer = m_timers.startOneShot(kDoneHoldBackMs, [weak] {
                if (auto self = weak.lock())
                    self->releaseHeld();
            });
            return;
        }
        deliver(value);
    }

    void releaseHeld()
    {
        m_timer = 0;
        if (!m_held || !isActive() || !m_context)
            return;
        const MaybeTask value = *m_held;
        m_held.reset();
        deliver(value);
    }

    void onError(std::exception_ptr error)
    {
        if (!isActive())
            return;
        if (m_held) {
            cancelTimer();
            const MaybeTask value = *m_held;
            m_held.reset();
            deliver(value);
        }
        m_source.cancel();
        if (m_onError)
            m_onError(error);
    }

    void deliver(const MaybeTask &value)
    {
        m_last = value;
        m_onData(value);
    }

    void cancelTimer()
    {
        if (m_timer)
            m_timers.cancel(m_timer);
        m_timer = 0;
    }

    TimerSource &m_timers;
    Stream<MaybeTask>::DataHandler m_onData;
    Stream<MaybeTask>::ErrorHandler m_onError;
    QPointer<QObject> m_context;
    Subscription m_source;
    std::optional<MaybeTask> m_last;
    std::optional<MaybeTask> m_held;
    TimerSource::TimerId m_timer = 0;
};

}  // namespace

Stream<std::optional<Task>> monotonicStatus(const Stream<std::optional<Task>> &source, TimerSource &timers)
{
    return Stream<MaybeTask>([source, &timers](QObject *context, Stream<MaybeTask>::DataHandler onData,
                                               Stream<MaybeTask>::ErrorHandler onError) -> Subscription {
        auto watch = std::make_shared<MonotonicWatch>(timers, std::move(onData), std::move(onError));
        MonotonicWatch *raw = watch.get();
        watch->setOnCancel([raw] { raw->stop(); });
        watch->listenTo(source, context);
        return Subscription(watch);
    });
}
