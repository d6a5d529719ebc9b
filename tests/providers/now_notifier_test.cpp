// The "now" of the screens over a fixed clock and hand-moved timers: held within a local day,
// taken anew at the first local midnight (also on days of 23 and 25 hours) and when the wall
// clock jumps (a wake from sleep, the time set, the zone or its daylight-saving offset
// changed), and at no other time.
#include "core/platform/clock.h"
#include "core/platform/timer_source.h"
#include "providers/now_notifier.h"
#include "support/local_zone.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kNowTestMinute = 60 * 1000;
constexpr qint64 kNowTestHour = 60 * kNowTestMinute;

class NowNotifierTest : public ::testing::Test
{
protected:
    // Starts the notifier at the local time given (in the zone in force) and reads it once.
    void startAt(const QDateTime &at)
    {
        clock.setNow(at);
        notifier = std::make_unique<NowNotifier>(clock, timers);
        changes = std::make_unique<QSignalSpy>(notifier.get(), &ProviderNotifier::changed);
        ASSERT_EQ(notifier->value(), at);
    }
    // The machine stays awake while the time passes.
    void awake(qint64 millis) { timers.advanceWith(clock, millis); }

    FixedClock clock;
    ManualTimerSource timers;
    std::unique_ptr<NowNotifier> notifier;
    std::unique_ptr<QSignalSpy> changes;
};

TEST_F(NowNotifierTest, holdsItsValueThroughTheDayAndArmsOnlyTheMidnightTimerAndTheCoarseCheck)
{
    NowNotifier unread(clock, timers);
    unread.check();
    EXPECT_EQ(timers.pendingCount(), 0) << "nothing is watched before the first read";

    const QDateTime morning(QDate(2024, 5, 15), QTime(8, 30));
    startAt(morning);
    EXPECT_EQ(timers.pendingCount(), 2);
    awake(15 * kNowTestHour + 29 * kNowTestMinute + 59 * 1000);  // 23:59:59
    notifier->check();
    EXPECT_EQ(notifier->value(), morning);
    EXPECT_EQ(changes->count(), 0);
    // Small steps of the wall clock against the steady one are drift, not a jump.
    clock.advanceMillis(-5000);
    awake(0);
    notifier->check();
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(timers.pendingCount(), 2);
}

TEST_F(NowNotifierTest, takesTheNewDayAtTheFirstLocalMidnightOnceAndAgainAtTheNext)
{
    startAt(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    awake(14 * kNowTestHour - 1);
    EXPECT_EQ(changes->count(), 0);
    awake(1);
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(notifier->value(), QDateTime(QDate(2024, 5, 16), QTime(0, 0)));
    awake(24 * kNowTestHour);
    EXPECT_EQ(changes->count(), 2);
    EXPECT_EQ(notifier->value(), QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
    EXPECT_EQ(timers.pendingCount(), 2) << "the midnight timer is re-armed, never doubled";
}

TEST_F(NowNotifierTest, findsMidnightOnDaysWithADaylightSavingChange)
{
    const struct
    {
        const char *zone;
        QDate day;
        QTime start;
        qint64 realMinutesToMidnight;  // as the steady clock counts them
    } cases[] = {
        {"Europe/Berlin", QDate(2026, 3, 29), QTime(1, 0), 22 * 60},   // 02:00 → 03:00: 23 hours
        {"Europe/Berlin", QDate(2026, 10, 25), QTime(1, 0), 24 * 60},  // 03:00 → 02:00: 25 hours
        {"America/New_York", QDate(2026, 3, 8), QTime(1, 0), 22 * 60},
        {"America/New_York", QDate(2026, 11, 1), QTime(0, 30), 24 * 60 + 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString());
        ScopedLocalZone zone(c.zone);
        startAt(QDateTime(c.day, c.start));
        // The offset changes during the day: that is a jump of the wall clock, taken once,
        // still on the same day.
        awake((c.realMinutesToMidnight - 1) * kNowTestMinute);
        EXPECT_EQ(changes->count(), 1);
        EXPECT_EQ(notifier->value().date(), c.day);
        awake(kNowTestMinute);
        EXPECT_EQ(changes->count(), 2);
        EXPECT_EQ(notifier->value(), QDateTime(c.day.addDays(1), QTime(0, 0)));
    }
}

TEST_F(NowNotifierTest, aJumpOfTheWallClockIsTakenAtTheNextCheckOnce)
{
    const QDateTime friday(QDate(2024, 5, 17), QTime(18, 0));
    const struct
    {
        const char *what;
        qint64 wallJump;
        QDateTime expected;
    } cases[] = {
        {"asleep over the weekend", 2 * 24 * kNowTestHour + 15 * kNowTestHour,
         QDateTime(QDate(2024, 5, 20), QTime(9, 1))},
        {"the time set back within the day", -3 * kNowTestHour, QDateTime(QDate(2024, 5, 17), QTime(15, 1))},
        {"the time set back to the day before", -20 * kNowTestHour, QDateTime(QDate(2024, 5, 16), QTime(22, 1))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startAt(friday);
        clock.advanceMillis(c.wallJump);  // the steady clock did not move meanwhile
        awake(kNowTestMinute);
        EXPECT_EQ(changes->count(), 1);
        EXPECT_EQ(notifier->value(), c.expected);
    }
}

TEST_F(NowNotifierTest, aChangeOfTheSystemTimeZoneIsAJump)
{
    ScopedLocalZone zone("Europe/Berlin");
    startAt(QDateTime(QDate(2024, 5, 15), QTime(22, 0)));
    const qint64 instant = clock.nowMillis();
    ScopedLocalZone::switchTo("Asia/Shanghai");
    notifier->check();
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(notifier->value().toMSecsSinceEpoch(), instant);
    EXPECT_EQ(notifier->value().date(), QDate(2024, 5, 16)) << "04:00 the next day in Shanghai";
    notifier->check();
    EXPECT_EQ(changes->count(), 1);
}

}  // namespace
