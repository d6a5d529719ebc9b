/*
 * Tests one-shot timers on two clocks: ManualTimerSource moves when advance() is called, so firing
 * order can be checked exactly, while QtTimerSource needs the event loop to turn.
 */
#include "core/platform/timer_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(ManualTimerSource, FiresDueTimersInDueOrderAndSkipsCancelledOnes)
{
    ManualTimerSource timers;
    QStringList fired;
    timers.startOneShot(300, [&] { fired << QStringLiteral("late"); });
    const auto cancelled = timers.startOneShot(100, [&] { fired << QStringLiteral("cancelled"); });
    timers.startOneShot(200, [&] {
        fired << QStringLiteral("middle");
        // Started while firing: due at 250, still within this advance.
        timers.startOneShot(50, [&] { fired << QStringLiteral("chained"); });
    });
    // Due at 200 like "middle": on a tie the timer started first fires first.
    timers.startOneShot(200, [&] { fired << QStringLiteral("middle, started later"); });
    timers.cancel(cancelled);

    // Stops one millisecond short of 300, so "late" alone stays pending.
    timers.advance(299);
    EXPECT_EQ(fired, (QStringList{"middle", "middle, started later", "chained"}));
    EXPECT_EQ(timers.pendingCount(), 1);
    timers.advance(1);
    EXPECT_EQ(fired.last(), QStringLiteral("late"));
    EXPECT_EQ(timers.elapsedMillis(), 300);
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST(QtTimerSource, FiresOnTheEventLoopUnlessCancelled)
{
    QtTimerSource timers;
    bool fired = false;
    bool cancelledFired = false;
    timers.startOneShot(0, [&] { fired = true; });
    timers.cancel(timers.startOneShot(0, [&] { cancelledFired = true; }));
    // An id this test was never given: cancelling it must leave the waiting timer alone.
    timers.cancel(12345);
    QElapsedTimer waited;
    waited.start();
    while (!fired && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The loop stops once the first timer fires; another pass gives a wrongly kept cancelled timer
    // its chance to show.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
    EXPECT_FALSE(cancelledFired);
}
