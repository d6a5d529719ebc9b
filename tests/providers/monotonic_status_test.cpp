#include "providers/monotonic_status.h"

#include "support/task_rows.h"
#include "core/platform/timer_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using MaybeTask = std::optional<Task>;

// A stream whose values the test pushes by hand.
class ManualStream
{
public:
    Stream<MaybeTask> stream()
    {
        return Stream<MaybeTask>(
            [this](QObject *, Stream<MaybeTask>::DataHandler onData, Stream<MaybeTask>::ErrorHandler onError) {
                m_onData = std::move(onData);
                m_onError = std::move(onError);
                auto watch = std::make_shared<Listener>();
                m_watch = watch;
                return Subscription(watch);
            });
    }

    void push(const MaybeTask &value)
    {
        if (listening())
            m_onData(value);
    }
    void fail()
    {
        if (listening())
            m_onError(std::make_exception_ptr(std::runtime_error("query failed")));
    }
    bool listening() const
    {
        auto watch = m_watch.lock();
        return watch && watch->isActive();
    }

private:
    struct Listener final : WatchBase
    {
        Listener() : WatchBase({}) {}
        void wake() override {}
        bool isBusy() const override { return false; }
    };
    Stream<MaybeTask>::DataHandler m_onData;
    Stream<MaybeTask>::ErrorHandler m_onError;
    std::weak_ptr<WatchBase> m_watch;
};

MaybeTask withStatus(TaskStatus status)
{
    TasksCompanion fields;
    fields.id = 7;
    fields.status = status;
    return taskRow(fields);
}

class MonotonicStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        subscription = monotonicStatus(source.stream(), timers)
                           .listen(
                               &context,
                               [this](const MaybeTask &v) {
                                   delivered.push_back(v ? nameOf(v->status()) : QStringLiteral("none"));
                               },
                               [this](std::exception_ptr) { ++errors; });
    }

    ManualStream source;
    ManualTimerSource timers;
    QObject context;
    QStringList delivered;
    int errors = 0;
    Subscription subscription;
};

}  // namespace

TEST_F(MonotonicStatusTest, DoneThenProgressThenDoneWithinTheWaitShowsDoneThroughout)
{
    source.push(withStatus(TaskStatus::done));
    source.push(withStatus(TaskStatus::progress));
    timers.advance(300);
    source.push(withStatus(TaskStatus::done));
    timers.advance(1000);
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("done"), QStringLiteral("done")}));
}

TEST_F(MonotonicStatusTest, AStepBackFromDoneWithoutAFollowerShowsWhenTheWaitIsOver)
{
    source.push(withStatus(TaskStatus::done));
    source.push(withStatus(TaskStatus::progress));
    timers.advance(kDoneHoldBackMs - 1);
    EXPECT_EQ(delivered, QStringList{QStringLiteral("done")});
    timers.advance(1);
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("done"), QStringLiteral("progress")}));
}

TEST_F(MonotonicStatusTest, ADeletedTaskPassesAtOnceEvenRightAfterDone)
{
    source.push(withStatus(TaskStatus::done));
    source.push(std::nullopt);
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("done"), QStringLiteral("none")}));
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(MonotonicStatusTest, StepsThatDoNotLeaveDonePassAtOnce)
{
    source.push(withStatus(TaskStatus::progress));
    source.push(withStatus(TaskStatus::overdue));
    source.push(withStatus(TaskStatus::done));
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("progress"), QStringLiteral("overdue"), QStringLiteral("done")}));
}

TEST_F(MonotonicStatusTest, AFailureDeliversTheHeldValueStopsListeningAndPassesTheErrorOn)
{
    source.push(withStatus(TaskStatus::done));
    source.push(withStatus(TaskStatus::progress));
    source.fail();
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("done"), QStringLiteral("progress")}));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(source.listening());
}

TEST_F(MonotonicStatusTest, CancellingTheSubscriptionStopsTheSourceAndTheWait)
{
    source.push(withStatus(TaskStatus::done));
    source.push(withStatus(TaskStatus::progress));
    subscription.cancel();
    timers.advance(1000);
    EXPECT_EQ(delivered, QStringList{QStringLiteral("done")});
    EXPECT_FALSE(source.listening());
}
