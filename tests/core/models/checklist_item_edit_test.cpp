/*
 * Checks the list operations of ChecklistItem: reordering, toggling, renaming, attaching and
 * detaching images, and counting. Each operation takes a list and hands back its result, so the
 * tests compare that result with the starting list and expect other entries, and the fields an
 * operation does not concern, to be unchanged. The reorder cases share one parameterized test that
 * builds its entries from letters and reads the result back as letters; the remaining tests build
 * entries directly and take their times from three fixed values.
 */
#include "core/models/checklist_item.h"

#include <gtest/gtest.h>

namespace {

// Entries named by single letters: id and text are the letter.
QList<ChecklistItem> letters(const QString &names)
{
    QList<ChecklistItem> items;
    // Each QChar converts to a one-character QString, which serves as both id and text, so "ABC"
    // gives three entries in that order.
    for (QChar name : names)
        items.append(ChecklistItem(name, name));
    return items;
}

QString namesOf(const QList<ChecklistItem> &items)
{
    QString names;
    for (const ChecklistItem &item : items)
        names += item.id();
    return names;
}

const IsoTime t0(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
// The 250 is the part below the millisecond, which QDateTime cannot hold; the toggle test finds it
// again as .000250 in the JSON.
const IsoTime t1(QDateTime(QDate(2026, 3, 2), QTime(10, 0)), 250);
const IsoTime t2(QDateTime(QDate(2026, 3, 3), QTime(11, 0)));

}  // namespace

struct ReorderCase
{
    const char *name;
    const char *entries;
    // Both positions count among the shown entries when visible holds a list, and in the whole
    // list when it holds nothing.
    int from;
    int to;
    // No value and an empty list differ: no value shows all entries, an empty list shows none and
    // nothing moves.
    std::optional<QStringList> visible;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReorderCase.
void PrintTo(const ReorderCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChecklistReorder : public ::testing::TestWithParam<ReorderCase>
{};

TEST_P(ChecklistReorder, MovesAmongTheShownEntriesOnly)
{
    const ReorderCase &c = GetParam();
    const QList<ChecklistItem> input = letters(c.entries);
    const QList<ChecklistItem> before = input;
    EXPECT_EQ(namesOf(ChecklistItem::reorder(input, c.from, c.to, c.visible)), c.expected);
    EXPECT_EQ(input, before);
}

// In the first case B, D and E fill slots 1, 3 and 4 of ABCDE. Moving B from 0 to 2 gives D, E, B,
// which go back into the same slots while A and C stay: ADCEB. An out-of-range target is clamped,
// so 99 acts as 2 and -5 as 0, but an out-of-range source cancels the move.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChecklistReorder,
    ::testing::Values(
        ReorderCase{"firstShownToLastShown", "ABCDE", 0, 2, QStringList{"B", "D", "E"}, "ADCEB"},
        ReorderCase{"toBeyondEndGoesToLastShownSlot", "ABCDE", 1, 99, QStringList{"B", "D", "E"}, "ABCED"},
        ReorderCase{"negativeToGoesToFirstShownSlot", "ABCDE", 2, -5, QStringList{"B", "D", "E"}, "AECBD"},
        ReorderCase{"fromEqualToShownCountIsIgnored", "ABCDE", 3, 0, QStringList{"B", "D", "E"}, "ABCDE"},
        ReorderCase{"negativeFromIsIgnored", "ABCDE", -1, 0, QStringList{"B", "D", "E"}, "ABCDE"},
        ReorderCase{"noShownIdsMeansAllEntries", "ABC", 2, 0, std::nullopt, "CAB"},
        ReorderCase{"emptyShownListMovesNothing", "ABC", 0, 2, QStringList{}, "ABC"},
        ReorderCase{"unknownShownIdsMoveNothing", "ABC", 0, 1, QStringList{"X"}, "ABC"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChecklistToggle, TogglingTwiceRestoresTheStateButTakesTheNewTime)
{
    // The first entry starts done with a time, an image and a stage, so undoing it shows that just
    // the state and the time are cleared.
    const QList<ChecklistItem> start{ChecklistItem("a", "x", true, t0, {4}, QString("st1")), ChecklistItem("b", "y")};
    const QList<ChecklistItem> once = ChecklistItem::toggle(start, "a", t1);
    EXPECT_FALSE(once[0].done());
    EXPECT_FALSE(once[0].doneAt());
    EXPECT_EQ(once[0].attIds(), QList<qint64>{4});
    EXPECT_EQ(once[0].stage(), "st1");
    EXPECT_EQ(once[1], start[1]);

    const QList<ChecklistItem> twice = ChecklistItem::toggle(once, "a", t2);
    EXPECT_TRUE(twice[0].done());
    EXPECT_EQ(twice[0].doneAt(), t2);
    EXPECT_NE(twice[0].doneAt(), start[0].doneAt());
    EXPECT_TRUE(start[0].done());  // the input stays as it was
}

TEST(ChecklistToggle, AnEntryBecomingDoneKeepsTheMicrosecondsOfTheTime)
{
    const auto items = ChecklistItem::toggle({ChecklistItem("a", "x")}, "a", t1);
    ASSERT_TRUE(items[0].doneAt());
    EXPECT_EQ(items[0].doneAt()->toEpochMicros(), t1.toEpochMicros());
    EXPECT_TRUE(ChecklistItem::listToJson(items).contains("\"doneAt\":\"2026-03-02T10:00:00.000250\""));
}

TEST(ChecklistRename, TrimsTheTextAndIgnoresBlanks)
{
    const QList<ChecklistItem> items{ChecklistItem("a", "old", true, t0, {1}, QString("s")),
                                     ChecklistItem("b", "other")};
    EXPECT_EQ(ChecklistItem::rename(items, "a", "   "), items);
    const auto renamed = ChecklistItem::rename(items, "a", "  新名称 ");
    EXPECT_EQ(renamed[0], ChecklistItem("a", "新名称", true, t0, {1}, QString("s")));
    EXPECT_EQ(renamed[1], items[1]);
}

TEST(ChecklistImages, AttachingAppendsOnceAndDetachingRemovesAllGivenIds)
{
    const QList<ChecklistItem> items{ChecklistItem("a", "x", false, {}, {3, 5}),
                                     ChecklistItem("b", "y", false, {}, {3})};
    // The extra parentheses keep the commas inside the braces from splitting the macro arguments.
    EXPECT_EQ(ChecklistItem::attachImage(items, "a", 9)[0].attIds(), (QList<qint64>{3, 5, 9}));
    EXPECT_EQ(ChecklistItem::attachImage(items, "a", 5), items);

    const auto withNine = ChecklistItem::attachImage(items, "a", 9);
    // 42 is not attached and is passed over; taking 3 and 9 out of 3, 5, 9 leaves 5.
    const auto detached = ChecklistItem::detachImages(withNine, "a", {3, 9, 42});
    EXPECT_EQ(detached[0].attIds(), QList<qint64>{5});
    EXPECT_EQ(detached[1].attIds(), QList<qint64>{3});  // another entry keeps its photo
    EXPECT_EQ(ChecklistItem::detachImages(items, "a", {}), items);
}

TEST(ChecklistSummaryTest, CountsDoneEntriesAndIsNothingForAnEmptyList)
{
    EXPECT_EQ(ChecklistItem::summary({}), std::nullopt);
    const QList<ChecklistItem> items{ChecklistItem("a", "x", true), ChecklistItem("b", "y"),
                                     ChecklistItem("c", "z", true)};
    // The first number counts done entries and the second all entries: a and c of three give 2 and
    // 3.
    EXPECT_EQ(ChecklistItem::summary(items), (ChecklistSummary{2, 3}));
    EXPECT_EQ(ChecklistItem::summary({ChecklistItem("a", "x")}), (ChecklistSummary{0, 1}));
}
