/*
 * Checks how cabinet files are sorted by due date into overdue and soon, which badge a file shows,
 * which dates are offered as shortcuts, and how starred files are ordered. The functions that
 * depend on the present moment take it as an argument, so the tests pass fixed local times and
 * never read the clock. Files are built as table rows by the helpers, and ordered results are
 * reduced to ids before comparing. The rule running through the buckets and badges is that
 * calendar days count, not hours.
 */
#include "core/files/cabinet_due.h"
#include "core/db/folder_tree.h"

#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

const QString kRoot = QString::fromLatin1(kCabinetRootId);

// Builds a file in the cabinet's root that differs from its neighbours in id, due date and the
// done and ignored flags. The row goes through toColumns and fromRow, so the tests get an
// Attachment made from column values and not one filled in by hand.
Attachment cabinetFile(qint64 id, const std::optional<QDateTime> &due, bool done = false, bool ignored = false)
{
    const QDateTime created(QDate(2026, 1, 1), QTime(9, 0));
    const AttachmentsCompanion row{.id = id,
                                   .taskId = ColumnValue<qint64>::null(),
                                   .name = QStringLiteral("文件%1.pdf").arg(id),
                                   .path = QString(),
                                   .tags = QStringLiteral("[]"),
                                   .isImage = false,
                                   .createdAt = created,
                                   .remoteUrl = ColumnValue<QString>::null(),
                                   .updatedAt = created,
                                   .moduleItemId = ColumnValue<qint64>::null(),
                                   .folderId = kRoot,
                                   .dueDate = due,
                                   .starFlag = false,
                                   .redFlag = false,
                                   .opens = 0,
                                   .lastOpenAt = ColumnValue<QDateTime>::null(),
                                   .doneFlag = done,
                                   .ignoreFlag = ignored,
                                   .dueSource = QStringLiteral("manual")};
    return AttachmentsTable::fromRow(row.toColumns());
}

// A local time in 2026; without hour, minute and second it is the midnight that begins the day,
// which is where the buckets change.
QDateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Keeps the order of the files, so one comparison covers both which files are there and how they
// are sorted.
std::vector<qint64> idsOf(const std::vector<Attachment> &files)
{
    std::vector<qint64> ids;
    for (const Attachment &file : files)
        ids.push_back(file.id());
    return ids;
}

}  // namespace

TEST(CabinetDue, BucketsChangeAtLocalMidnight)
{
    struct Case
    {
        const char *name;
        // Each case has its own present moment, so that the same limits can be tried at midnight,
        // in the morning and in the last second of a day.
        QDateTime now;
        std::optional<QDateTime> due;
        bool done;
        bool ignored;
        std::optional<CabinetDueBucket> expected;
    };
    const QDateTime morning = at(3, 12, 10);
    // With 12 March as today, soon runs from 12 March 00:00 up to but not including 16 March
    // 00:00, whatever the hour now. Earlier dates are overdue, later ones have no bucket. The done
    // and ignored files are due on 5 March and would be overdue without their flags. The month end
    // case counts 29 March plus three days as 1 April.
    const Case cases[] = {
        {"a second before today is overdue", morning, at(3, 11, 23, 59, 59), false, false, CabinetDueBucket::overdue},
        {"today's midnight is soon", morning, at(3, 12), false, false, CabinetDueBucket::soon},
        {"the end of the third day ahead is soon", morning, at(3, 15, 23, 59, 59), false, false,
         CabinetDueBucket::soon},
        {"the fourth day ahead has no bucket", morning, at(3, 16), false, false, std::nullopt},
        {"no due date has no bucket", morning, std::nullopt, false, false, std::nullopt},
        {"done last week has no bucket", morning, at(3, 5), true, false, std::nullopt},
        {"ignored last week has no bucket", morning, at(3, 5), false, true, std::nullopt},
        {"at midnight, yesterday's end is overdue", at(3, 12), at(3, 11, 23, 59, 59), false, false,
         CabinetDueBucket::overdue},
        {"at midnight, the moment itself is soon", at(3, 12), at(3, 12), false, false, CabinetDueBucket::soon},
        {"late at night, this morning is still soon", at(3, 12, 23, 59, 59), at(3, 12, 0, 0, 1), false, false,
         CabinetDueBucket::soon},
        {"late at night, the fourth day ahead has no bucket", at(3, 12, 23, 59, 59), at(3, 16), false, false,
         std::nullopt},
        {"across a month end, the third day ahead is soon", at(3, 29, 8), at(4, 1, 18), false, false,
         CabinetDueBucket::soon},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cabinetDueBucketOf(cabinetFile(1, c.due, c.done, c.ignored), c.now), c.expected) << c.name;
    }
}

TEST(CabinetDue, GroupsHoldEachBucketsFilesInDueDateOrder)
{
    // The input is out of date order on purpose, and three files belong to no group: 3 has no due
    // date, 6 is done although its date has passed, and 7 is due too far ahead.
    const std::vector<Attachment> files = {
        cabinetFile(1, at(3, 14, 9)), cabinetFile(2, at(3, 10, 17)), cabinetFile(3, std::nullopt),
        cabinetFile(4, at(3, 12, 8)), cabinetFile(5, at(3, 1, 12)),  cabinetFile(6, at(2, 1), true),
        cabinetFile(7, at(4, 30)),
    };
    const CabinetDueGroups groups = buildCabinetDueGroups(files, at(3, 12, 10));
    // File 5 is due on 1 March and file 2 on 10 March, so the longest overdue comes first.
    EXPECT_EQ(idsOf(groups.overdue), (std::vector<qint64>{5, 2}));
    // File 4 was due at 8:00 and it is now 10:00, yet it is still soon because its day has not
    // ended; file 1 follows on 14 March.
    EXPECT_EQ(idsOf(groups.soon), (std::vector<qint64>{4, 1}));
    EXPECT_FALSE(groups.isEmpty());

    // Files without a due date leave both groups empty, and isEmpty must agree with that.
    const CabinetDueGroups none =
        buildCabinetDueGroups({cabinetFile(8, std::nullopt), cabinetFile(9, std::nullopt)}, at(3, 12, 10));
    EXPECT_TRUE(none.overdue.empty());
    EXPECT_TRUE(none.soon.empty());
    EXPECT_TRUE(none.isEmpty());
}

TEST(CabinetDueBadge, BadgeByDoneIgnoredThenCalendarDays)
{
    struct Case
    {
        const char *name;
        std::optional<QDateTime> due;
        bool done;
        bool ignored;
        std::optional<FmDueBadge> expected;
    };
    const QDateTime now = at(3, 12, 10);
    // Done is looked at first, then ignored, then the days: the file that is both shows the done
    // badge, and without flags 1 February would be 39 days overdue. Days are differences between
    // dates, so 18:00 yesterday is one day overdue though only 16 hours have passed, and 23:00 on
    // the 15th is three days ahead. A date earlier today gives 0 days left, not overdue.
    const Case cases[] = {
        {"no due date", std::nullopt, false, false, std::nullopt},
        {"yesterday", at(3, 11, 18), false, false, FmDueBadge{FmDueBadgeStyle::overdue, QStringLiteral("已超期 1 天")}},
        {"a week ago", at(3, 5), false, false, FmDueBadge{FmDueBadgeStyle::overdue, QStringLiteral("已超期 7 天")}},
        {"today, earlier", at(3, 12, 8), false, false, FmDueBadge{FmDueBadgeStyle::soon, QStringLiteral("剩 0 天")}},
        {"in three days", at(3, 15, 23), false, false, FmDueBadge{FmDueBadgeStyle::soon, QStringLiteral("剩 3 天")}},
        {"in four days", at(3, 16), false, false, std::nullopt},
        {"done last month", at(2, 1), true, false, fmDueBadgeDone()},
        {"done and ignored", at(2, 1), true, true, fmDueBadgeDone()},
        {"ignored", at(2, 1), false, true, fmDueBadgeIgnored()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmDueBadgeOf(cabinetFile(1, c.due, c.done, c.ignored), now), c.expected) << c.name;
    EXPECT_EQ(fmDueBadgeDone().text, QStringLiteral("已办结"));
    EXPECT_EQ(fmDueBadgeIgnored().text, QStringLiteral("已忽略"));
}

TEST(CabinetDueBadge, NextFridayIsNeverThisWeeksFriday)
{
    // 2026-03-09 is a Monday.
    const int expectedAhead[] = {11, 10, 9, 8, 7, 13, 12};
    // Runs from Monday 9 to Sunday 15 March. The result is the Friday of the following week, with
    // weeks starting on Monday: Monday to Friday all lead to the 20th, so Friday itself gives 7
    // days. Saturday and Sunday lead to the 27th, 13 and 12 days ahead, and not to the 20th.
    for (int i = 0; i < 7; ++i) {
        const QDateTime now = at(3, 9 + i, 15, 30);
        const QDateTime friday = nextFriday(now);
        EXPECT_EQ(friday, at(3, 9 + i).addDays(expectedAhead[i])) << now.toString().toStdString();
        EXPECT_EQ(friday.date().dayOfWeek(), 5);
        // The present time is 15:30 in each round, so a result that kept the time of day would
        // fail here.
        EXPECT_EQ(friday.time(), QTime(0, 0));
    }
}

TEST(CabinetDueBadge, QuickOptionsAreMidnightsFromToday)
{
    const std::vector<QuickDueOption> options = quickDueOptions(at(3, 14, 16, 45));  // a Saturday
    // The time 16:45 is dropped from all three options. The following week begins on Monday the
    // 16th, but its Friday, the 20th, is passed over for the 27th, in line with the 13 days that a
    // Saturday gives above.
    const std::vector<QuickDueOption> expected{{QStringLiteral("明天"), at(3, 15)},
                                               {QStringLiteral("3 天后"), at(3, 17)},
                                               {QStringLiteral("下周五"), at(3, 27)}};
    EXPECT_EQ(options, expected);
    EXPECT_EQ(fmtDue(at(3, 7, 18)), QStringLiteral("2026-03-07"));
}

TEST(CabinetDueBadge, StarredFilesOpenedFirstThenNewest)
{
    // An empty opened value is stored as an explicit null, meaning that the file has not been
    // opened.
    const auto file = [](qint64 id, bool star, const std::optional<QDateTime> &opened, const QDateTime &created) {
        return attachmentRow(
            {.id = id, .createdAt = created, .starFlag = star, .lastOpenAt = ColumnValue<QDateTime>(opened)});
    };
    const std::vector<Attachment> files{
        file(1, true, std::nullopt, at(1, 1)), file(2, true, at(3, 1), at(1, 1)), file(3, false, at(3, 9), at(1, 1)),
        file(4, true, std::nullopt, at(2, 1)), file(5, true, at(3, 5), at(1, 1)),
    };
    // File 3 was opened last but has no star, so it drops out. Opened files come first by latest
    // opening, 5 on 5 March before 2 on 1 March; the unopened ones follow by creation, 4 from
    // February before 1 from January.
    EXPECT_EQ(idsOf(starredCabinetFiles(files)), (std::vector<qint64>{5, 2, 4, 1}));
    EXPECT_TRUE(starredCabinetFiles({}).empty());
}
