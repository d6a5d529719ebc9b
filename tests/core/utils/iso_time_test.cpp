/*
 * Checks the conversions between ISO text, Unix microseconds and IsoTime, which pairs a QDateTime
 * with the microseconds left over below its millisecond, since QDateTime itself stops at
 * milliseconds. Writing and reading are first tested apart, then as a round trip, and last against
 * Qt's own reading of the same wall clock. The parser returns an optional, so a test asserts that
 * it holds a value before looking inside.
 */
#include "core/utils/iso_time.h"

#include "date_test_support.h"

#include <gtest/gtest.h>

TEST(IsoTimeText, WritesLocalTimeWithMillisecondsAndMicrosecondsOnlyWhenNotZero)
{
    EXPECT_EQ(isoLocalText(localTime(2026, 3, 7, 14, 30)), "2026-03-07T14:30:00.000");
    EXPECT_EQ(isoLocalText(localTime(2026, 3, 7, 4, 5, 6, 7)), "2026-03-07T04:05:06.007");
    // The microseconds are padded to three digits: 999 ms and 1 µs give .999001, where an unpadded
    // 1 would read back as 999 ms and 100 µs.
    EXPECT_EQ(isoLocalText(IsoTime(localTime(2026, 12, 31, 23, 59, 59, 999), 1)), "2026-12-31T23:59:59.999001");
    // A default IsoTime and a missing one both write as empty text.
    EXPECT_EQ(isoLocalText(IsoTime()), "");
    EXPECT_EQ(isoLocalTextOrEmpty(std::nullopt), "");
}

TEST(IsoTimeText, ATimeInAnotherZoneIsWrittenAsLocalTime)
{
    const QDateTime utc(QDate(2026, 1, 15), QTime(6, 0, 0, 250), Qt::UTC);
    // The expected text is worked out by Qt because the local zone differs between runs; a literal
    // would hold in one zone only.
    EXPECT_EQ(isoLocalText(utc), utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
}

TEST(IsoTimeText, EpochMicrosecondsKeepTheirMicrosecondDigits)
{
    // Scaling the milliseconds by 1000 leaves the last three digits free for the 456 microseconds.
    const qint64 micros = localTime(2026, 3, 7, 14, 30, 0, 123).toMSecsSinceEpoch() * 1000 + 456;
    EXPECT_EQ(isoLocalTextFromEpochMicros(micros), "2026-03-07T14:30:00.123456");
    EXPECT_EQ(IsoTime::fromEpochMicros(micros).toEpochMicros(), micros);

    // Before the epoch the microseconds still count forward from the millisecond below.
    const IsoTime beforeEpoch = IsoTime::fromEpochMicros(-1);
    // The split rounds down: -1 µs becomes -1 ms plus 999 µs, and -1 * 1000 + 999 is -1 again.
    // Rounding towards zero would leave a negative remainder that can't be written as digits.
    EXPECT_EQ(beforeEpoch.at.toMSecsSinceEpoch(), -1);
    EXPECT_EQ(beforeEpoch.subMilliMicros, 999);
    EXPECT_EQ(beforeEpoch.toEpochMicros(), -1);
}

struct ParseCase
{
    const char *text;
    // Compared as an instant, so a row may give it in UTC although the parsed value is in local
    // time.
    QDateTime at;
    int subMilliMicros;
};

// Shows the text of a failing row. The rows have no name generator, because characters such as "-"
// and ":" aren't allowed in test names.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.text;
}

class IsoTimeParse : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(IsoTimeParse, ReadsTheIsoForms)
{
    const ParseCase &c = GetParam();
    const auto parsed = parseIsoTime(QString::fromLatin1(c.text));
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->at, c.at) << c.text;
    // Equality of date-times ignores how they are expressed, so this is checked apart: text with a
    // zone offset must also come back as local time.
    EXPECT_EQ(parsed->at.timeSpec(), Qt::LocalTime) << c.text;
    EXPECT_EQ(parsed->subMilliMicros, c.subMilliMicros) << c.text;
}

// A bare date means local midnight, and missing minutes or seconds count as zero. Digits past the
// microsecond are cut: .1234567 gives 123 ms and 456 µs. An offset is subtracted to reach UTC, so
// 14:30-0530 is 20:00, and 00:30+01 is 23:30 of the day before.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoTimeParse,
    ::testing::Values(ParseCase{"2026-03-07", localTime(2026, 3, 7), 0},
                      ParseCase{"2026-03-07T14:30:00.000", localTime(2026, 3, 7, 14, 30), 0},
                      ParseCase{"2026-03-07 14:30", localTime(2026, 3, 7, 14, 30), 0},
                      ParseCase{"2026-03-07T14", localTime(2026, 3, 7, 14), 0},
                      ParseCase{"2026-03-07T14:30:05.123456", localTime(2026, 3, 7, 14, 30, 5, 123), 456},
                      ParseCase{"2026-03-07T14:30:05.1234567", localTime(2026, 3, 7, 14, 30, 5, 123), 456},
                      ParseCase{"2026-03-07 14:30:05.123", localTime(2026, 3, 7, 14, 30, 5, 123), 0},
                      ParseCase{"2026-03-07 14:30:05.123004", localTime(2026, 3, 7, 14, 30, 5, 123), 4},
                      ParseCase{"2026-03-07T14:30:05.5", localTime(2026, 3, 7, 14, 30, 5, 500), 0},
                      ParseCase{"2026-03-07T14:30:05,25", localTime(2026, 3, 7, 14, 30, 5, 250), 0},
                      ParseCase{"20260307T143005", localTime(2026, 3, 7, 14, 30, 5), 0},
                      ParseCase{"2026-03-07T14:30:00Z", QDateTime(QDate(2026, 3, 7), QTime(14, 30), Qt::UTC), 0},
                      ParseCase{"2026-03-07T14:30:00.250+08:00",
                                QDateTime(QDate(2026, 3, 7), QTime(6, 30, 0, 250), Qt::UTC), 0},
                      ParseCase{"2026-03-07T14:30-0530", QDateTime(QDate(2026, 3, 7), QTime(20, 0), Qt::UTC), 0},
                      ParseCase{"2026-03-07T00:30+01", QDateTime(QDate(2026, 3, 6), QTime(23, 30), Qt::UTC), 0}));

TEST(IsoTimeParse, TextThatIsNotAnIsoDateGivesNothing)
{
    // Nothing is trimmed or carried over: outer spaces fail, 30 February doesn't become 2 March,
    // and 24:00 isn't taken as the next midnight. A zone needs a time of day before it and no
    // space in front. Several faults appear in both short and full-length texts, so that either
    // form is checked.
    const char *texts[] = {"",
                           " 2026-03-07",
                           "2026-03-07 ",
                           "2026-03-07T",
                           "2026-13-01",
                           "2026-02-30",
                           "2026-03-07T24:00",
                           "2026-03-07T14:60",
                           "07.03.2026",
                           "2026-03-07Z",
                           "2026-03-07T14:30:00+25:00",
                           "2026-03-07T14:30:00 +08:00",
                           "2026-03-07T14:30:00.",
                           "2026-02-30T14:30:00.000",
                           "2026-03-07T24:00:00.000",
                           "2026-03-07T14:3a:00.000",
                           "2026-03-07X14:30:00.000",
                           "2026-03-07T14:30:00.12a456",
                           "1772865000000",
                           "hello"};
    for (const char *text : texts)
        EXPECT_FALSE(parseIsoTime(QString::fromLatin1(text))) << text;
}

TEST(IsoTimeParse, WrittenTimesReadBackToTheSameMicrosecond)
{
    // The rows cover no microseconds, the largest remainder of 999, and a moment before the epoch,
    // whose text ends in .999999.
    const IsoTime times[] = {IsoTime(localTime(2026, 3, 7, 14, 30)), IsoTime(localTime(2026, 1, 1, 0, 0, 0, 1), 999),
                             IsoTime::fromEpochMicros(1'772'865'000'123'456), IsoTime::fromEpochMicros(-1)};
    for (const IsoTime &time : times) {
        const auto back = parseIsoTime(isoLocalText(time));
        ASSERT_TRUE(back) << isoLocalText(time).toStdString();
        EXPECT_EQ(back->toEpochMicros(), time.toEpochMicros()) << isoLocalText(time).toStdString();
    }
}

// A wall-clock text is read as Qt reads that wall clock in local time, on ordinary days and
// across daylight-saving changes (Shanghai's of 1986 in the default test zone, New York's of
// 2026 in the New York registration): a time the change skips or repeats too.
TEST(IsoTimeParse, EveryQuarterHourAroundTheClockChangesReadsAsQtReadsIt)
{
    // Each entry starts a run of three days, so a clock change falls on the middle one, as 8 March
    // 2026 does after 7 March. The run from 31 December 1969 crosses the epoch.
    const QDate days[] = {QDate(1986, 5, 3),  QDate(1986, 9, 13),  QDate(2026, 3, 7), QDate(2026, 10, 31),
                          QDate(2024, 5, 13), QDate(1969, 12, 31), QDate(2100, 6, 30)};
    for (const QDate &first : days) {
        for (int quarter = 0; quarter < 3 * 24 * 4; ++quarter) {
            const QDate date = first.addDays(quarter / (24 * 4));
            // The quarter's index, at most 287, is added as milliseconds so that the fraction
            // varies too. Quarter 100 is the second day at 01:00:00.100: 100 / 96 is 1 and 100 %
            // 96 is 4.
            const QTime time = QTime(0, 0).addSecs((quarter % (24 * 4)) * 15 * 60).addMSecs(quarter % 1000);
            const QString text = date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
                                 + time.toString(QStringLiteral("HH:mm:ss.zzz"));
            const QDateTime qt(date, time, Qt::LocalTime);
            const std::optional<IsoTime> read = parseIsoTime(text);
            // Stands before the validity check on purpose: a wall time that the change skips must
            // still parse.
            ASSERT_TRUE(read) << text.toStdString();
            if (!qt.isValid())
                continue;  // skipped by the change: read past the gap, as ever
            // A repeated wall time names two instants; the parser must pick the one Qt picks, and
            // the offset and daylight flag must agree with it.
            EXPECT_EQ(read->at.toMSecsSinceEpoch(), qt.toMSecsSinceEpoch()) << text.toStdString();
            EXPECT_EQ(read->at.offsetFromUtc(), qt.offsetFromUtc()) << text.toStdString();
            EXPECT_EQ(read->at.isDaylightTime(), qt.isDaylightTime()) << text.toStdString();
            EXPECT_EQ(read->at.timeSpec(), Qt::LocalTime) << text.toStdString();
            EXPECT_EQ(isoLocalText(*read), text) << text.toStdString();
        }
    }
}
