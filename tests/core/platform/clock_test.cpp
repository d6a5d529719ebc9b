/*
 * Checks that FixedClock can be set and advanced exactly, and that the system clock agrees with
 * Qt's to within a second.
 */
#include "core/platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedClockKeepsMicrosecondsAndGivesLocalTime)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(14, 30, 0, 123)));
    EXPECT_EQ(clock.nowMicros() % 1000000, 123000);
    // 123000 plus 456 gives 123456 microseconds. now() still shows 123 ms, because QDateTime holds
    // nothing finer.
    clock.setMicros(clock.nowMicros() + 456);
    EXPECT_EQ(clock.nowMicros() % 1000, 456);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 3, 7), QTime(14, 30, 0, 123)));
    clock.advanceMillis(1000);
    EXPECT_EQ(clock.now().time(), QTime(14, 30, 1, 123));
}

TEST(Clock, SystemClockHasMicrosecondResolutionAndMovesForward)
{
    const qint64 a = systemClock().nowMicros();
    const qint64 b = systemClock().nowMicros();
    EXPECT_GE(b, a);
    EXPECT_GT(a, 1'700'000'000'000'000);  // after 2023
    EXPECT_LE(std::abs(systemClock().nowMillis() - QDateTime::currentMSecsSinceEpoch()), 1000);
}
