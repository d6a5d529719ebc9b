/*
 * Checks the quick postpone rows: the deadline each one leads to, the preview text beside it, and
 * the order they are offered in. The current time is passed in, so the results do not depend on
 * the day the tests run.
 */
#include "core/tasks/quick_postpone.h"

#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

// Wednesday 2024-05-15 10:00.
const QDateTime kNow = localAt("2024-05-15 10:00");

// Deadlines are local times in text form, and name becomes part of the test's name, so it must be
// unique and free of spaces and punctuation.
struct DayCase
{
    const char *name;
    const char *deadline;
    const char *optionId;
    const char *expected;
    const char *preview;
};

class QuickPostponeDayRules : public ::testing::TestWithParam<DayCase>
{};

TEST_P(QuickPostponeDayRules, eachRowYieldsExactlyTheDeadlineItPreviews)
{
    const DayCase &c = GetParam();
    const QDateTime deadline = localAt(c.deadline);
    const std::optional<QDateTime> moved = postponeOptionDeadline(QString::fromLatin1(c.optionId), deadline, kNow);
    // The value is dereferenced next, so an empty result has to end the test here.
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, localAt(c.expected));

    const QList<PostponeOption> options = postponeOptions(deadline, kNow);
    const auto row = std::find_if(options.begin(), options.end(),
                                  [&](const PostponeOption &o) { return o.id == QString::fromLatin1(c.optionId); });
    ASSERT_NE(row, options.end());
    EXPECT_EQ(row->preview, QString::fromUtf8(c.preview));
}

// Day steps count from the later of today and the deadline's day: 14 May is past, so +1 gives the
// 16th, while 20 May + 3 gives the 23rd. A midnight deadline moves to 18:00, and one at 23:59:59
// keeps its time but previews the date alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickPostponeDayRules,
    ::testing::Values(
        DayCase{"overdueMovesFromToday", "2024-05-14 17:00", "1", "2024-05-16 17:00", "5月16日 17:00"},
        DayCase{"futureMovesFromItsOwnDay", "2024-05-20 17:00", "3", "2024-05-23 17:00", "5月23日 17:00"},
        DayCase{"midnightBecomesSixPm", "2024-05-15 00:00", "1", "2024-05-16 18:00", "5月16日 18:00"},
        DayCase{"endOfDayStaysEndOfDay", "2024-05-15 23:59:59", "7", "2024-05-22 23:59:59", "5月22日"},
        DayCase{"secondsAreKeptButNotShown", "2024-05-15 09:30:15", "1", "2024-05-16 09:30:15", "5月16日 09:30"},
        DayCase{"nextMondayKeepsTheTime", "2024-05-10 09:00", "next-monday", "2024-05-20 09:00", "5月20日 09:00"}),
    [](const ::testing::TestParamInfo<DayCase> &info) { return std::string(info.param.name); });

TEST(QuickPostpone, offersTheFiveRowsInOrderWithTheCustomRowLast)
{
    const QList<PostponeOption> options = postponeOptions(localAt("2024-05-15 12:00"), kNow);
    QStringList ids, labels;
    for (const PostponeOption &o : options) {
        ids << o.id;
        labels << o.label;
    }
    EXPECT_EQ(ids, (QStringList{"1", "3", "7", "next-monday", "custom"}));
    EXPECT_EQ(labels, (QStringList{u8("+1 天"), u8("+3 天"), u8("+7 天"), u8("下周一"), u8("自定义")}));
    EXPECT_EQ(options.last().preview, u8("选日期与时刻"));
    // The custom row has no deadline of its own, so callers must handle an empty result.
    EXPECT_FALSE(postponeOptionDeadline(QStringLiteral("custom"), kNow, kNow));
}

TEST(QuickPostpone, nextMondayIsAWeekAheadOnAMondayAndTheNextDayOnASunday)
{
    // This deadline is long past, so the Monday is sought from now: Monday the 13th gives the
    // 20th, not the same day, and Sunday the 19th also gives the 20th.
    const QDateTime deadline = localAt("2024-05-01 09:00");
    EXPECT_EQ(*postponeOptionDeadline(QStringLiteral("next-monday"), deadline, localAt("2024-05-13 10:00")),
              localAt("2024-05-20 09:00"));
    EXPECT_EQ(*postponeOptionDeadline(QStringLiteral("next-monday"), deadline, localAt("2024-05-19 10:00")),
              localAt("2024-05-20 09:00"));
}

}  // namespace
