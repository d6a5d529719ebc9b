/*
 * Checks the roster document: the text encode produces, what decode accepts, and the lookups on
 * the config. Golden files pin the exact encoded text, while handwritten JSON shows which damaged
 * or odd values are dropped, replaced or kept. The roster built by fullRoster is shared by the
 * golden, equality and rotation tests.
 */
#include "core/calendar/duty_roster.h"
#include "test_days.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A missing file gives a text that names it, so the comparison fails with the cause in its output.
// Trimming makes a final newline in the fixture irrelevant.
QString fixture(const char *name)
{
    QFile file(QStringLiteral(CALENDAR_FIXTURES_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing fixture %1)").arg(QString::fromLatin1(name));
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Must stay in step with duty_roster_full.json: changing a value here makes the golden test fail
// until the fixture changes too. It includes a leader, an empty reason and both kinds of swap on
// one day.
DutyRosterData fullRoster()
{
    DutyRosterData data;
    data.config.members = {{QStringLiteral("m-1"), QStringLiteral("张三"), false},
                           {QStringLiteral("m-2"), QStringLiteral("李主任"), true},
                           {QStringLiteral("m-3"), QStringLiteral("王五"), false}};
    data.config.anchor = QDate(2026, 3, 2);
    data.config.selfId = QStringLiteral("m-3");
    data.absences = {
        {QStringLiteral("a-1"), QStringLiteral("m-1"), QDate(2026, 3, 9), QDate(2026, 3, 11), QStringLiteral("出差")},
        {QStringLiteral("a-2"), QStringLiteral("m-3"), QDate(2026, 3, 20), QDate(2026, 3, 20), QString()}};
    data.swaps = {
        {QStringLiteral("s-1"), QDate(2026, 3, 4), DutySwapKind::swap, QStringLiteral("m-3"), QStringLiteral("m-1"), 1},
        {QStringLiteral("s-2"), QDate(2026, 3, 4), DutySwapKind::cover, QStringLiteral("m-1"), QStringLiteral("m-2"),
         2}};
    data.checkins = {{QDate(2026, 3, 2), QStringLiteral("m-1"), 1772413200000}};
    return data;
}

// The roster of a document with the given config and one list replaced.
DutyRosterData decodeWith(const char *key, const char *array)
{
    // Both placeholders are filled in one call, so a percent sign followed by a digit inside the
    // array text would not be taken for a placeholder.
    return DutyRosterData::decode(
        QStringLiteral(R"({"v":1,"config":{"members":[],"anchor":"2026-01-01","selfId":""},"%1":%2})")
            .arg(QString::fromLatin1(key), QString::fromUtf8(array)));
}

}  // namespace

TEST(DutyRosterDocument, EmptyRosterEncodesToItsGoldenText)
{
    EXPECT_EQ(DutyRosterData::empty().encode().toStdString(), fixture("duty_roster_empty.json").toStdString());
    EXPECT_TRUE(DutyRosterData::empty().isEmpty());
    // The empty roster has a fixed anchor rather than today's date, so its encoded text is the
    // same on every day.
    EXPECT_EQ(DutyRosterData::empty().config.anchor, QDate(2026, 1, 1));
}

TEST(DutyRosterDocument, FullRosterEncodesToItsGoldenTextAndDecodesBackEqual)
{
    const DutyRosterData data = fullRoster();
    const QString golden = fixture("duty_roster_full.json");
    EXPECT_EQ(data.encode().toStdString(), golden.toStdString());
    EXPECT_EQ(DutyRosterData::decode(golden), data);
    EXPECT_FALSE(data.isEmpty());
}

TEST(DutyRosterDocument, UnreadableTextsDecodeToTheEmptyRoster)
{
    // Valid JSON whose root is not an object, such as 42 or null, is treated just like broken
    // text.
    const char *texts[] = {"", "   \n", "[]", "[{\"v\":1}]", "not json", "{\"v\":1,", "42", "\"text\"", "null"};
    for (const char *text : texts)
        EXPECT_EQ(DutyRosterData::decode(QString::fromUtf8(text)), DutyRosterData::empty()) << text;
}

TEST(DutyRosterDocument, AConfigWithoutAValidAnchorIsReplacedButTheListsAreKept)
{
    // Each text is a whole key-value pair: a day that doesn't exist, a null, a date without zero
    // padding, and a document with no anchor at all.
    for (const char *anchor : {R"("anchor":"2026-02-30")", R"("anchor":null)", R"("anchor":"2026-3-2")", R"("x":1)"}) {
        SCOPED_TRACE(anchor);
        const DutyRosterData data = DutyRosterData::decode(
            QStringLiteral(
                R"({"config":{"members":[{"id":"m-1","name":"张三"}],%1,"selfId":"m-1"},)"
                R"("absences":[{"id":"a","memberId":"m-1","start":"2026-03-01","end":"2026-03-02","reason":""}],)"
                R"("swaps":[{"id":"s","date":"2026-03-01","kind":"cover","aId":"m-1","bId":"m-2","seq":3}],)"
                R"("checkins":[{"date":"2026-03-01","memberId":"m-1","at":5}]})")
                .arg(QString::fromLatin1(anchor)));
        // The config is replaced as a whole, so the valid member and selfId are lost along with
        // the anchor. The lists stay even though the ids in them no longer match a member.
        EXPECT_EQ(data.config, DutyRosterData::empty().config);
        EXPECT_EQ(data.absences.size(), 1);
        EXPECT_EQ(data.swaps.size(), 1);
        EXPECT_EQ(data.checkins.size(), 1);
    }
    // Values of the wrong type, here an array for the config and an object for the swaps, count as
    // absent.
    EXPECT_EQ(DutyRosterData::decode(QStringLiteral(R"({"config":[],"swaps":{}})")), DutyRosterData::empty());
}

TEST(DutyRosterDocument, MembersNeedAnIdAndANameAndOnlyBooleanTrueMakesALeader)
{
    const DutyRosterData data = DutyRosterData::decode(QStringLiteral(
        R"({"config":{"members":[{"id":"m-1","name":"  张三 "},{"id":"m-2"},{"id":"m-3","name":"   "},)"
        R"({"id":"","name":"无名"},{"id":"m-4","name":"李四","leaderOnly":"true"},{"id":"m-5","name":"赵六","leaderOnly":true},)"
        R"({"id":7,"name":"数字"},"m-6",null],"anchor":"2026-03-02","selfId":" m-1 "}})"));
    // Four of the nine items remain. A missing or blank name, an empty id, a bare string and a
    // null are dropped. The numeric id 7 becomes text, and the string "true" does not make a
    // leader.
    const QList<DutyMember> expected = {{QStringLiteral("m-1"), QStringLiteral("张三"), false},
                                        {QStringLiteral("m-4"), QStringLiteral("李四"), false},
                                        {QStringLiteral("m-5"), QStringLiteral("赵六"), true},
                                        {QStringLiteral("7"), QStringLiteral("数字"), false}};
    EXPECT_EQ(data.config.members, expected);
    // Member names are trimmed but selfId is not, so " m-1 " matches no member and self() finds
    // nobody.
    EXPECT_EQ(data.config.selfId, QStringLiteral(" m-1 "));
    EXPECT_FALSE(data.config.self());
    EXPECT_EQ(data.config.anchor, QDate(2026, 3, 2));
}

TEST(DutyRosterDocument, UnusableAbsencesSwapsAndCheckinsAreDroppedOneByOne)
{
    struct Case
    {
        const char *key;
        const char *array;
        qsizetype kept;
    };
    // An absence that ends before it starts is kept, and so is a swap of a member with themselves,
    // although addSwap ignores one. A blank member id, a missing end, or a number that is absent
    // or given as text drops the record.
    const Case cases[] = {
        {"absences", R"([{"id":"a","memberId":"m","start":"2026-03-05","end":"2026-03-01","reason":null}])", 1},
        {"absences", R"([{"id":"a","memberId":" ","start":"2026-03-01","end":"2026-03-02"}])", 0},
        {"absences", R"([{"id":"a","memberId":"m","start":"2026-03-01"}])", 0},
        {"swaps", R"([{"id":"s","date":"2026-03-01","kind":"swap","aId":"m","bId":"m","seq":1}])", 1},
        {"swaps", R"([{"id":"s","date":"2026-03-01","kind":"swap","aId":"m","bId":"n"}])", 0},
        {"swaps", R"([{"id":"s","date":"2026-03-01","kind":"swap","aId":"m","bId":"n","seq":"1"}])", 0},
        {"swaps", R"([{"id":"s","date":"2026-03-01","kind":"swap","aId":"m","bId":"","seq":1}])", 0},
        {"checkins", R"([{"date":"2026-3-1","memberId":"m","at":1}])", 0},
        {"checkins", R"([{"date":"2026-03-01","memberId":"m","at":"1"}])", 0},
        {"checkins",
         R"([{"date":"2026-03-01","memberId":"m","at":1},5,[],{"date":"2026-03-02","memberId":"n","at":2}])", 2},
        {"checkins", R"({"date":"2026-03-01","memberId":"m","at":1})", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.array);
        const DutyRosterData data = decodeWith(c.key, c.array);
        const QString key = QString::fromLatin1(c.key);
        // Any key other than the first two is counted as check-ins.
        const qsizetype kept = key == QLatin1String("absences") ? data.absences.size()
                               : key == QLatin1String("swaps")  ? data.swaps.size()
                                                                : data.checkins.size();
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(DutyRosterDocument, SwapKindAndNumbersAreReadTolerantly)
{
    // The kind is case-sensitive, so "Cover" is read as a swap, as is a missing kind. The fraction
    // of 2.9 is cut off to give 2, and a negative number is kept.
    const DutyRosterData data =
        decodeWith("swaps", R"([{"id":"s1","date":"2026-03-01","kind":"Cover","aId":"a","bId":"b","seq":2.9},)"
                            R"({"id":"s2","date":"2026-03-01","kind":"cover","aId":"a","bId":"b","seq":-3},)"
                            R"({"id":"s3","date":"2026-03-01","aId":"a","bId":"b","seq":4}])");
    ASSERT_EQ(data.swaps.size(), 3);
    EXPECT_EQ(data.swaps[0].kind, DutySwapKind::swap);
    EXPECT_EQ(data.swaps[0].seq, 2);
    EXPECT_EQ(data.swaps[1].kind, DutySwapKind::cover);
    EXPECT_EQ(data.swaps[1].seq, -3);
    EXPECT_EQ(data.swaps[2].kind, DutySwapKind::swap);
    EXPECT_EQ(labelOf(DutySwapKind::swap), QStringLiteral("换班"));
    EXPECT_EQ(labelOf(DutySwapKind::cover), QStringLiteral("顶替"));
}

TEST(DutyRosterDocument, RostersDifferingOnlyInTheOrderOfTheirSwapsAreNotEqual)
{
    const DutyRosterData data = fullRoster();
    DutyRosterData reordered = data;
    // Both swaps lie on the same day and keep their numbers, so only their place in the list
    // differs. Neither comparison nor encoding may sort them first.
    std::swap(reordered.swaps[0], reordered.swaps[1]);
    EXPECT_NE(reordered, data);
    EXPECT_NE(reordered.encode(), data.encode());
}

TEST(DutyRosterConfig, RotationSkipsLeadersAndSelfNamesTheUser)
{
    const DutyRosterConfig config = fullRoster().config;
    // Three members less the leader m-2 leave m-1 and m-3, in list order. The size is asserted
    // first because the next lines index into the result.
    ASSERT_EQ(config.rotation().size(), 2);
    EXPECT_EQ(config.rotation()[0].id, QStringLiteral("m-1"));
    EXPECT_EQ(config.rotation()[1].id, QStringLiteral("m-3"));
    EXPECT_EQ(config.self()->name, QStringLiteral("王五"));
    EXPECT_FALSE(config.memberById(QStringLiteral("m-9")));

    // Works on a copy, because the checks below still use the original. Without a selfId there is
    // no user, and no member is picked instead.
    DutyRosterConfig anonymous = config;
    anonymous.selfId.clear();
    EXPECT_FALSE(anonymous.self());
    // Only a leader's text carries the third part.
    EXPECT_EQ(config.members[1].toString(), QStringLiteral("DutyMember(m-2, 李主任, 带班)"));
    EXPECT_EQ(config.members[0].toString(), QStringLiteral("DutyMember(m-1, 张三)"));
}
