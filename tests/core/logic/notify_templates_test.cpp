/*
 * Checks how lists of notification templates, with their units and contacts, are written as JSON
 * text and read back. Golden files fix the written form, round trips pair the encoder with the
 * decoder, and a table of damaged texts separates faults that cost one entry from those that cost
 * the whole document. Decoding needs no clock here, since a missing id is left empty.
 */
#include "core/logic/notify_templates.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

NotifyTemplateUnit unit(const char *name, const char *contact = "")
{
    return NotifyTemplateUnit{QString::fromUtf8(name), QString::fromUtf8(contact)};
}

NotifyTemplate tpl(const char *id, const char *name, QList<NotifyTemplateUnit> units)
{
    return NotifyTemplate{QString::fromUtf8(id), QString::fromUtf8(name), std::move(units)};
}

// The second template has neither id nor units, so the golden file and the round trip cover empty
// values too.
QList<NotifyTemplate> sample()
{
    return {tpl("nt1", "区直单位", {unit("财政局", "张三 0771-1234567"), unit("人社局")}), tpl("", "空模板", {})};
}

}  // namespace

// Must stay in the namespace of NotifyTemplate, outside the unnamed one, for GoogleTest to find
// it.
static void PrintTo(const NotifyTemplate &t, std::ostream *os)
{
    *os << t.toJson().dump();
}

TEST(NotifyTemplates, TheListIsStoredWithoutVersion)
{
    EXPECT_TRUE(matchesGolden(encodeNotifyTemplates(sample()), "core/logic/golden/notify_templates.json"));
    EXPECT_TRUE(matchesGolden(encodeNotifyTemplates({}), "core/logic/golden/notify_templates_empty.json"));
}

TEST(NotifyTemplates, AnEncodedListDecodesToTheSameTemplates)
{
    EXPECT_EQ(decodeNotifyTemplates(encodeNotifyTemplates(sample())), sample());
    EXPECT_EQ(decodeNotifyTemplates(encodeNotifyTemplates({})), QList<NotifyTemplate>());
}

TEST(NotifyTemplates, DecodingDropsBadEntriesButRefusesAMalformedUnitList)
{
    struct Case
    {
        const char *text;
        QList<NotifyTemplate> expected;
    };
    // A nameless unit is dropped while its template stays, even with no units left. Units that are
    // neither a list, null nor absent empty the whole result, and this holds even for a template
    // that would be dropped for its empty name, as the row with "units":{} shows: the valid
    // template after it is lost as well.
    const Case cases[] = {
        {"", {}},
        {" \n", {}},
        {"not json", {}},
        {"{\"items\":[", {}},
        {"[]", {}},
        {"{}", {}},
        {"{\"items\":\"x\"}", {}},
        {"{\"items\":[{\"id\":\"a\",\"name\":\"\",\"units\":[{\"name\":\"财政局\"}]}]}", {}},
        {"{\"items\":[{\"id\":\"a\",\"name\":\"甲\",\"units\":[{\"name\":\" \"},{\"contact\":\"1\"}]}]}", {tpl("a", "甲", {})}},
        // One template whose units are not a list spoils the whole document.
        {"{\"items\":[{\"id\":\"a\",\"name\":\"甲\",\"units\":[]},{\"id\":\"b\",\"name\":\"乙\",\"units\":\"财政局\"}]}", {}},
        {"{\"items\":[{\"id\":\"b\",\"name\":\"\",\"units\":{}},{\"id\":\"a\",\"name\":\"甲\"}]}", {}},
        // Missing or null units give none; a missing id stays empty.
        {"{\"items\":[{\"name\":\"甲\"},{\"id\":null,\"name\":\"乙\",\"units\":null}]}", {tpl("", "甲", {}), tpl("", "乙", {})}},
        // Non-objects are skipped at both levels; texts are trimmed; numbers give their text.
        {"{\"items\":[3,{\"id\":\" a \",\"name\":\" 甲 \",\"units\":[\"x\",{\"name\":\" 财政局 \",\"contact\":\" 张三 \"},"
         "{\"name\":110,\"contact\":null},{\"name\":\"\",\"contact\":\"李四\"}]}]}",
         {tpl(" a ", "甲", {unit("财政局", "张三"), unit("110")})}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeNotifyTemplates(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(NotifyTemplates, NewIdsAreTimeBasedAndCopyWithReplacesOnlyTheUnits)
{
    const qint64 millis = 1'773'280'800'000;
    const FixedClock clock(millis * 1000);
    // The id carries the clock's milliseconds in base 36; the clock itself is set in microseconds.
    // The last four or five characters are checked for form only.
    const QRegularExpression pattern(QStringLiteral("^nt%1[0-9a-z]{4,5}$").arg(QString::number(millis, 36)));
    EXPECT_TRUE(pattern.match(NotifyTemplate::newId(clock)).hasMatch());

    const NotifyTemplate original = sample().first();
    // copyWith replaces the unit list as a whole and does not add to it: the two units of the
    // original give way to one.
    const NotifyTemplate changed = original.copyWith({unit("教育局")});
    EXPECT_EQ(changed.id, original.id);
    EXPECT_EQ(changed.name, original.name);
    EXPECT_EQ(changed.units, QList<NotifyTemplateUnit>({unit("教育局")}));
}
