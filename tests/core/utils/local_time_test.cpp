// The cached local-time conversions give exactly what Qt gives, on ordinary days and across
// daylight-saving changes: Shanghai's of 1986 in the default test zone, New York's of 2026
// in the New York registration of this program.
#include "core/utils/local_time.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kHourMs = 3'600'000;

qint64 utcMs(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

// Everything a reader of a local date-time looks at.
void expectSameAsQt(const QDateTime &cached, qint64 msecs)
{
    const QDateTime qt = QDateTime::fromMSecsSinceEpoch(msecs);
    ASSERT_EQ(cached, qt) << msecs;
    EXPECT_EQ(cached.date(), qt.date()) << msecs;
    EXPECT_EQ(cached.time(), qt.time()) << msecs;
    EXPECT_EQ(cached.timeSpec(), Qt::LocalTime) << msecs;
    EXPECT_EQ(cached.offsetFromUtc(), qt.offsetFromUtc()) << msecs;
    EXPECT_EQ(cached.isDaylightTime(), qt.isDaylightTime()) << msecs;
    EXPECT_EQ(cached.toString(Qt::ISODate), qt.toString(Qt::ISODate)) << msecs;
    EXPECT_EQ(cached.toMSecsSinceEpoch(), msecs) << msecs;
    EXPECT_EQ(cached.addDays(1), qt.addDays(1)) << msecs;
}

struct Stretch
{
    const char *label;
    qint64 fromMs;
    qint64 toMs;
};

class LocalTimeStretch : public ::testing::TestWithParam<Stretch>
{};

// Every quarter of an hour of two days around each change, read in time order and in
// reverse (so that each day is first met from either end), and back to Unix time.
TEST_P(LocalTimeStretch, everyQuarterHourMatchesQtBothWays)
{
    const Stretch stretch = GetParam();
    for (const bool backwards : {false, true}) {
        LocalTimeCache cache;
        for (qint64 step = 0; stretch.fromMs + step <= stretch.toMs; step += kHourMs / 4) {
            const qint64 msecs = backwards ? stretch.toMs - step : stretch.fromMs + step;
            const QDateTime cached = cache.fromMSecsSinceEpoch(msecs + 1'234);
            expectSameAsQt(cached, msecs + 1'234);
            EXPECT_EQ(cache.toMSecsSinceEpoch(cached), msecs + 1'234);
            const QDateTime qt = QDateTime::fromMSecsSinceEpoch(msecs);
            EXPECT_EQ(cache.toMSecsSinceEpoch(qt), msecs);
            // Made from its wall clock, as a sheet makes a deadline.
            const QDateTime typed(qt.date(), qt.time());
            EXPECT_EQ(cache.toMSecsSinceEpoch(typed), typed.toMSecsSinceEpoch()) << msecs;
        }
        EXPECT_GT(cache.uniformDayCount(), 0) << "the cache was used at all";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, LocalTimeStretch,
                         ::testing::Values(Stretch{"shanghaiSpringForward1986", utcMs(1986, 5, 3), utcMs(1986, 5, 5)},
                                           Stretch{"shanghaiFallBack1986", utcMs(1986, 9, 13), utcMs(1986, 9, 15)},
                                           Stretch{"newYorkSpringForward2026", utcMs(2026, 3, 7), utcMs(2026, 3, 9)},
                                           Stretch{"newYorkFallBack2026", utcMs(2026, 10, 31), utcMs(2026, 11, 2)},
                                           Stretch{"anOrdinaryWeek", utcMs(2024, 5, 13), utcMs(2024, 5, 20)},
                                           Stretch{"beforeTheEpoch", utcMs(1969, 12, 30), utcMs(1970, 1, 2)},
                                           Stretch{"farAhead", utcMs(2100, 6, 30), utcMs(2100, 7, 1)}),
                         [](const ::testing::TestParamInfo<Stretch> &info) { return std::string(info.param.label); });

TEST(LocalTimeCache, valuesThatAreNotLocalGoToQt)
{
    LocalTimeCache cache;
    const qint64 msecs = utcMs(2024, 5, 15, 2);
    cache.fromMSecsSinceEpoch(msecs);
    EXPECT_EQ(cache.toMSecsSinceEpoch(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)), msecs);
    EXPECT_EQ(cache.toMSecsSinceEpoch(QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, 5 * 3600)), msecs);
    EXPECT_EQ(cache.toMSecsSinceEpoch(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone("Europe/Berlin"))), msecs);
    EXPECT_EQ(cache.toMSecsSinceEpoch(QDateTime()), QDateTime().toMSecsSinceEpoch());
    EXPECT_EQ(localTimeFromMSecs(msecs), QDateTime::fromMSecsSinceEpoch(msecs));
    EXPECT_EQ(msecsOfLocalTime(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)), msecs);
}

}  // namespace
