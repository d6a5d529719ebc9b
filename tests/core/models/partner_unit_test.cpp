/*
 * Checks how partner units are read from and written to JSON, and how a changed copy is made. A
 * list element may be a bare name or an object, and both end up as the same type with the same
 * defaults. The field cases go through fromJson, one object at a time; the list tests show which
 * elements are skipped and which make the whole list unusable. Writing is checked against the
 * exact text and then read back.
 */
#include "core/models/partner_unit.h"

#include <gtest/gtest.h>

namespace {

// The 42 is microseconds on top of the QDateTime; it is written as .000042 in the JSON test.
const IsoTime notified(QDateTime(QDate(2026, 3, 7), QTime(9, 15)), 42);
const IsoTime receivedTime(QDateTime(QDate(2026, 3, 8), QTime(16, 0)));

}  // namespace

TEST(PartnerUnitList, ReadsBareNamesAndObjectsAndSkipsOtherElements)
{
    // Seven elements give two units: the empty name, the number, null and true are skipped without
    // harm to the others.
    const auto units =
        PartnerUnit::listFromJson(QString::fromUtf8(R"(["办公室","",5,null,true,{"name":"财务股","contact":"李"}])"));
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0], PartnerUnit("办公室"));
    EXPECT_EQ(units[0].contact(), "");
    EXPECT_EQ(units[0].headcount(), 1);
    EXPECT_FALSE(units[0].received());
    EXPECT_EQ(units[1].name(), "财务股");
    EXPECT_EQ(units[1].contact(), "李");
}

TEST(PartnerUnitList, UnusableTextOrOneMalformedUnitReadsAsEmpty)
{
    // In the last two texts an object with a headcount that is not a number empties the whole
    // list, so even the good "a" before it is lost. This differs from elements that are neither
    // text nor object, which are skipped one by one.
    const char *texts[] = {"",
                           "not json",
                           "{}",
                           R"({"name":"a"})",
                           "null",
                           R"(["a",{"name":"b","headcount":"3"}])",
                           R"([{"name":"b","headcount":[1]}])"};
    for (const char *text : texts)
        EXPECT_TRUE(PartnerUnit::listFromJson(QString::fromUtf8(text)).isEmpty()) << text;
}

struct UnitFieldCase
{
    const char *name;
    const char *object;
    qint64 headcount;
    bool received;
    QString contact;
};

void PrintTo(const UnitFieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class PartnerUnitFieldRead : public ::testing::TestWithParam<UnitFieldCase>
{};

TEST_P(PartnerUnitFieldRead, ReadsEachFieldLeniently)
{
    const UnitFieldCase &c = GetParam();
    const auto unit = PartnerUnit::fromJson(OrderedJson::parse(c.object));
    // fromJson gives an optional, so it has to hold a unit before the fields are read through it.
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->headcount(), c.headcount);
    EXPECT_EQ(unit->received(), c.received);
    EXPECT_EQ(unit->contact(), c.contact);
}

// A missing or null headcount becomes 1 and a fraction is cut, 3.7 to 3. For received, the boolean
// true alone counts, while a numeric contact is turned into text. Most of the objects have no
// name, which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartnerUnitFieldRead,
    ::testing::Values(UnitFieldCase{"missingHeadcountIsOne", R"({"name":"a"})", 1, false, ""},
                      UnitFieldCase{"nullHeadcountIsOne", R"({"headcount":null})", 1, false, ""},
                      UnitFieldCase{"fractionalHeadcountTruncated", R"({"headcount":3.7})", 3, false, ""},
                      UnitFieldCase{"receivedTrue", R"({"received":true})", 1, true, ""},
                      UnitFieldCase{"receivedOneIsNotReceived", R"({"received":1})", 1, false, ""},
                      UnitFieldCase{"receivedTextIsNotReceived", R"({"received":"true"})", 1, false, ""},
                      UnitFieldCase{"nullContactIsEmpty", R"({"contact":null})", 1, false, ""},
                      UnitFieldCase{"numericContactAsText", R"({"contact":12345})", 1, false, "12345"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PartnerUnitJson, WritesTheSevenKeysInOrderAndReadsThemBack)
{
    const QList<PartnerUnit> units{
        PartnerUnit("办公室", "王", notified, 3, true, receivedTime, "已阅"),
        PartnerUnit("  ", ""),  // nothing is filtered on write
    };
    const QString text = PartnerUnit::listToJson(units);
    EXPECT_EQ(
        text,
        QString::fromUtf8(
            R"([{"name":"办公室","contact":"王","notifiedAt":"2026-03-07T09:15:00.000042","headcount":3,"received":true,"receivedAt":"2026-03-08T16:00:00.000","feedback":"已阅"},)"
            R"({"name":"  ","contact":"","notifiedAt":"","headcount":1,"received":false,"receivedAt":"","feedback":""}])"));
    // The unit with the blank name comes back too: the reader skips an empty bare string but keeps
    // an object whatever its name.
    EXPECT_EQ(PartnerUnit::listFromJson(text), units);
}

TEST(PartnerUnitCopy, ReplacesGivenFieldsKeepsTheNameAndCannotClearADate)
{
    const PartnerUnit unit("办公室", "王", notified, 2, false, std::nullopt, "");
    // Fields not listed in the braces stay empty and mean "keep the old value". C++20 wants the
    // designators in the order in which the fields are declared.
    const PartnerUnit received = unit.copyWith({.received = true, .receivedAt = receivedTime});
    EXPECT_EQ(received, PartnerUnit("办公室", "王", notified, 2, true, receivedTime, ""));

    const PartnerUnit edited = received.copyWith({.contact = "李", .feedback = "好", .headcount = 5});
    EXPECT_EQ(edited, PartnerUnit("办公室", "李", notified, 5, true, receivedTime, "好"));

    // Passing nullopt is the same as leaving the field out, so notifiedAt keeps its time, whereas
    // false is a real value and is applied. Setting received back to false also leaves receivedAt
    // in place.
    const PartnerUnit notCleared = received.copyWith({.notifiedAt = std::nullopt, .received = false});
    EXPECT_EQ(notCleared.notifiedAt(), notified);
    EXPECT_EQ(notCleared.receivedAt(), receivedTime);
    EXPECT_FALSE(notCleared.received());
}
