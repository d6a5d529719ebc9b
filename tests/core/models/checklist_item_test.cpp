/*
 * Checks how checklist entries are read from and written to JSON, and how new ids are formed.
 * Reading is lenient: unusable text gives an empty list, and a field of the wrong type falls back
 * to a default or is converted to text. A parameterized test covers single fields through
 * fromJson, while the list tests cover the filtering of entries and the exact text that is
 * written. The id test uses a fixed clock so that one part of the id is known.
 */
#include "core/models/checklist_item.h"

#include "core/platform/clock.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(ChecklistItemJson, UnusableTextReadsAsAnEmptyList)
{
    // The sixth text is a valid array without a single object in it and the last is an object
    // outside an array; both end like missing or malformed text.
    const std::optional<QString> texts[] = {std::nullopt,
                                            QString(""),
                                            QString("{}"),
                                            QString("not json"),
                                            QString("null"),
                                            QString(R"([1,"x",null,[]])"),
                                            QString(R"({"id":"a","text":"x"})")};
    for (const auto &text : texts)
        EXPECT_TRUE(ChecklistItem::listFromJson(text).isEmpty()) << text.value_or("<absent>").toStdString();
}

TEST(ChecklistItemJson, EntriesWithBlankTextAreDroppedOnRead)
{
    const auto items =
        ChecklistItem::listFromJson(QString(R"([{"id":"a","text":"   "},{"id":"b","text":"x"},{"id":"c"}])"));
    // Entry c has no text at all, which counts as blank, so b is the one that remains. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id(), "b");
    EXPECT_EQ(items[0].text(), "x");
}

struct FieldCase
{
    const char *name;
    const char *object;  // one JSON object
    bool done;
    QList<qint64> attIds;
    std::optional<QString> stage;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChecklistItemFieldRead : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(ChecklistItemFieldRead, ReadsEachFieldLeniently)
{
    const FieldCase &c = GetParam();
    // The cases have no text, yet fromJson still gives an item: blank entries are dropped by the
    // list functions, not here.
    const ChecklistItem item = ChecklistItem::fromJson(OrderedJson::parse(c.object));
    EXPECT_EQ(item.done(), c.done);
    EXPECT_EQ(item.attIds(), c.attIds);
    EXPECT_EQ(item.stage(), c.stage);
}

// Numbers in attIds are cut toward zero and other elements skipped, so [1,2.9,"3",null,true,-4.5]
// gives 1, 2, -4. For done, the boolean true alone counts. A stage of blanks reads as none, but
// one with other characters keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChecklistItemFieldRead,
    ::testing::Values(FieldCase{"doneTrue", R"({"done":true})", true, {}, {}},
                      FieldCase{"doneAsTextIsNotDone", R"({"done":"true"})", false, {}, {}},
                      FieldCase{"doneAsOneIsNotDone", R"({"done":1})", false, {}, {}},
                      FieldCase{
                          "onlyNumbersTruncated", R"({"attIds":[1,2.9,"3",null,true,-4.5]})", false, {1, 2, -4}, {}},
                      FieldCase{"attIdsNotAnArray", R"({"attIds":"1,2"})", false, {}, {}},
                      FieldCase{"stageKeptWithItsBlanks", R"({"stage":" s1 "})", false, {}, QString(" s1 ")},
                      FieldCase{"blankStageIsNone", R"({"stage":"   "})", false, {}, std::nullopt},
                      FieldCase{"nullStageIsNone", R"({"stage":null})", false, {}, std::nullopt},
                      FieldCase{"numericStageAsText", R"({"stage":5})", false, {}, QString("5")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChecklistItemJson, IdTextAndDoneAtAreReadAsTextAndLenientDate)
{
    // A numeric id becomes its text and a null text becomes empty; the time is accepted with a
    // blank in place of the T and without seconds.
    const ChecklistItem item =
        ChecklistItem::fromJson(OrderedJson::parse(R"({"id":7,"text":null,"doneAt":"2026-03-07 14:30"})"));
    EXPECT_EQ(item.id(), "7");
    EXPECT_EQ(item.text(), "");
    ASSERT_TRUE(item.doneAt());
    EXPECT_EQ(item.doneAt()->at, QDateTime(QDate(2026, 3, 7), QTime(14, 30)));

    // An empty string, a word and a number each give no time instead of an error.
    for (const char *doneAt : {R"({"doneAt":""})", R"({"doneAt":"yesterday"})", R"({"doneAt":1772865000000})"})
        EXPECT_FALSE(ChecklistItem::fromJson(OrderedJson::parse(doneAt)).doneAt()) << doneAt;
}

TEST(ChecklistItemJson, StoredTextIsWrittenBackByteForByte)
{
    // Microseconds, key order, escapes and non-ASCII text all survive a read and a write.
    const QString stored = QString::fromUtf8(
        R"([{"id":"c1","text":"核对 \"名单\"\n第二行","done":true,"doneAt":"2026-03-07T14:30:00.123456","attIds":[3,7],"stage":"st1"},)"
        R"({"id":"c2","text":"b","done":false,"doneAt":""},)"
        R"({"id":"c3","text":"c","done":true,"doneAt":"2026-03-07T08:00:05.120"}])");
    // The fraction takes six digits when there is something below the millisecond and three
    // otherwise, so .123456 and .120 both come back unchanged. A missing time stays an empty
    // string, while absent attIds and stage stay absent.
    EXPECT_EQ(ChecklistItem::listToJson(ChecklistItem::listFromJson(stored)), stored);
}

TEST(ChecklistItemJson, WritingLeavesOutBlankEntriesEmptyAttachmentsAndEmptyStage)
{
    // Entry a is left out for its blank text although it is done; b has an empty stage, which must
    // not produce a key.
    const QList<ChecklistItem> items{
        ChecklistItem("a", "  ", true),
        ChecklistItem("b", "x", false, std::nullopt, {}, QString("")),
        ChecklistItem("c", "y", true, IsoTime::fromEpochMicros(0), {}, std::nullopt),
    };
    const OrderedJson written = OrderedJson::parse(ChecklistItem::listToJson(items).toStdString());
    ASSERT_EQ(written.size(), 2u);
    for (const OrderedJson &entry : written) {
        std::vector<std::string> keys;
        for (const auto &[key, value] : entry.items())
            keys.push_back(key);
        // The vectors are compared in order, so this fixes the key order as well as the set of
        // keys.
        EXPECT_EQ(keys, (std::vector<std::string>{"id", "text", "done", "doneAt"}));
    }
    EXPECT_EQ(written[0]["doneAt"], "");
    EXPECT_EQ(ChecklistItem::listToJson({}), "[]");
}

TEST(ChecklistItemId, IsCThenClockMicrosInBase36ThenFiveRandomBase36Digits)
{
    const FixedClock clock(46'691);  // 36^3 + 35: "100z" in base 36
    QSet<QString> randomParts;
    for (int i = 0; i < 20; ++i) {
        const QString id = ChecklistItem::newId(clock);
        ASSERT_TRUE(id.startsWith(QStringLiteral("c100z"))) << id.toStdString();
        // The prefix c100z is five characters long, so the random part starts at index 5; this
        // holds for this clock value.
        const QString randomPart = id.mid(5);
        ASSERT_EQ(randomPart.size(), 5);
        EXPECT_EQ(randomPart, randomPart.toLower());
        bool ok = false;
        // The bound is 2^24, below the 36^5 = 60,466,176 values that five digits could express.
        // Small numbers therefore need leading zeros to reach the five characters asserted above.
        EXPECT_LT(randomPart.toLongLong(&ok, 36), 16'777'216);
        EXPECT_TRUE(ok);
        randomParts.insert(randomPart);
    }
    // Repeats among the 20 draws are allowed; the check fails if they are all the same.
    EXPECT_GT(randomParts.size(), 1);
}
