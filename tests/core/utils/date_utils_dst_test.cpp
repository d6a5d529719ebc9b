// Day counts and elapsed-time texts across the daylight-saving changes of New York in 2026
// (clocks jump from 02:00 to 03:00 on 03-08 and fall back from 02:00 to 01:00 on 11-01).
// The first group holds in every zone; the second only where clocks change those days, and is
// run by the New York registration of this program.
#include "core/utils/date_utils.h"
#include "core/utils/iso_time.h"

#include "date_test_support.h"

#include <gtest/gtest.h>

namespace {

bool clocksChangeOn(const QDate &day)
{
    return localTime(day.year(), day.month(), day.day()).offsetFromUtc()
           != localTime(day.year(), day.month(), day.day(), 12).offsetFromUtc();
}

}  // namespace

TEST(DaylightSavingDays, ADayOfTwentyThreeOrTwentyFiveHoursCountsAsOneDay)
{
    EXPECT_EQ(daysUntil(localTime(2026, 3, 9), localTime(2026, 3, 8)), 1);
    EXPECT_EQ(overdueDays(localTime(2026, 3, 8), localTime(2026, 3, 9)), 1);
    EXPECT_EQ(daysUntil(localTime(2026, 3, 9, 0, 30), localTime(2026, 3, 7, 23, 30)), 2);
    EXPECT_EQ(daysUntil(localTime(2026, 11, 2), localTime(2026, 11, 1)), 1);
    EXPECT_EQ(overdueDays(localTime(2026, 10, 31, 23, 30), localTime(2026, 11, 2, 0, 10)), 2);
    EXPECT_EQ(overdueDays(localTime(2026, 11, 1, 23, 59), localTime(2026, 11, 1, 0, 1)), 0);
}

TEST(DaylightSavingDays, DeadlineTextsAroundTheChanges)
{
    EXPECT_EQ(whenText(localTime(2026, 3, 9, 23, 59, 59), localTime(2026, 3, 8)), "剩 1 天");
    EXPECT_EQ(whenText(localTime(2026, 3, 7, 23, 59, 59), localTime(2026, 3, 8, 23, 30)), "超期 1 天");
    EXPECT_EQ(whenText(localTime(2026, 3, 8, 3, 30), localTime(2026, 3, 8, 1, 0)), "03:30 前");
    EXPECT_EQ(whenText(localTime(2026, 11, 1, 23, 59, 59), localTime(2026, 11, 1, 0, 30)), "今天");
    EXPECT_EQ(whenText(localTime(2026, 10, 31, 23, 59, 59), localTime(2026, 11, 1, 23, 0)), "超期 1 天");
}

TEST(DaylightSavingDays, RelativeTextsCountDaysByDate)
{
    EXPECT_EQ(relTimeText(localTime(2026, 3, 7, 23, 30), localTime(2026, 3, 8, 23, 10)), "昨天");
    EXPECT_EQ(relTimeText(localTime(2026, 3, 2, 12, 0), localTime(2026, 3, 8, 11, 0)), "6 天前");
    EXPECT_EQ(relTimeText(localTime(2026, 3, 1, 12, 0), localTime(2026, 3, 8, 11, 0)), "03-01");
    EXPECT_EQ(relTimeText(localTime(2026, 10, 31, 22, 0), localTime(2026, 11, 1, 1, 0)), "昨天");
    EXPECT_EQ(relTimeText(localTime(2026, 10, 31, 23, 50), localTime(2026, 11, 1, 0, 10)), "20 分钟前");
}

TEST(DaylightSavingDays, StartOfDayStaysAtMidnight)
{
    EXPECT_EQ(startOfDay(localTime(2026, 3, 8, 12, 0)), localTime(2026, 3, 8));
    EXPECT_EQ(startOfDay(localTime(2026, 11, 1, 23, 0)), localTime(2026, 11, 1));
    EXPECT_EQ(startOfDay(localTime(2026, 3, 8, 12, 0)).time(), QTime(0, 0));
}

TEST(DaylightSavingZone, ElapsedMinutesAndHoursAreRealTimeAcrossTheChange)
{
    if (!clocksChangeOn(QDate(2026, 3, 8)) || !clocksChangeOn(QDate(2026, 11, 1)))
        GTEST_SKIP() << "the local zone keeps its offset on 2026-03-08 and 2026-11-01";
    // 01:50 to 03:10 on the spring day is 20 minutes of real time.
    EXPECT_EQ(relTimeText(localTime(2026, 3, 8, 1, 50), localTime(2026, 3, 8, 3, 10)), "20 分钟前");
    EXPECT_EQ(relTimeText(localTime(2026, 3, 8, 0, 30), localTime(2026, 3, 8, 3, 30)), "2 小时前");
    // 00:30 to 02:30 on the autumn day is three hours: 01:00 to 02:00 happens twice.
    EXPECT_EQ(relTimeText(localTime(2026, 11, 1, 0, 30), localTime(2026, 11, 1, 2, 30)), "3 小时前");
    // A 23-hour day: 24 hours on the clock face, yet only one calendar day apart.
    EXPECT_EQ(relTimeText(localTime(2026, 3, 8, 0, 0), localTime(2026, 3, 9, 0, 0)), "昨天");
}

TEST(DaylightSavingZone, AWallTimeSkippedBySpringForwardReadsPastTheGap)
{
    if (!clocksChangeOn(QDate(2026, 3, 8)))
        GTEST_SKIP() << "the local zone keeps its offset on 2026-03-08";
    const auto parsed = parseIsoTime(QStringLiteral("2026-03-08T02:30:00.000"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->at, QDateTime(QDate(2026, 3, 8), QTime(7, 30), Qt::UTC));
    EXPECT_EQ(isoLocalText(*parsed), "2026-03-08T03:30:00.000");
}
