/*
 * Checks notification templates, which are named lists of units with contacts. They are stored as
 * JSON, edited by id, and finally applied to a task's partner list. Decoding is tolerant of bad
 * entries but gives up the whole document when the units of one template have the wrong type.
 * Unlike id creation, decoding takes no clock, so a template without an id keeps an empty one.
 */
#include "core/rules/notify_templates.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

NotifyTemplateUnit unit(const char *name, const char *contact = "")
{
    return NotifyTemplateUnit{QString::fromUtf8(name), QString::fromUtf8(contact)};
}

NotifyTemplate notifyTpl(const char *id, const char *name, QList<NotifyTemplateUnit> units)
{
    return NotifyTemplate{QString::fromUtf8(id), QString::fromUtf8(name), std::move(units)};
}

// Covers a unit with a contact, one without, and a template with neither id nor units. The golden
// file holds exactly this list, so the two must change together.
QList<NotifyTemplate> sample()
{
    return {notifyTpl("nt1", "区直单位", {unit("财政局", "张三 0771-1234567"), unit("人社局")}),
            notifyTpl("", "空模板", {})};
}

}  // namespace

// Has to be visible outside the unnamed namespace for GoogleTest to find it by the argument's
// type.
static void PrintTo(const NotifyTemplate &t, std::ostream *os)
{
    *os << t.toJson().dump();
}

TEST(NotifyTemplates, TheListIsStoredWithoutVersion)
{
    EXPECT_TRUE(matchesGolden(encodeNotifyTemplates(sample()), "core/rules/golden/notify_templates.json"));
    EXPECT_TRUE(matchesGolden(encodeNotifyTemplates({}), "core/rules/golden/notify_templates_empty.json"));
}

TEST(NotifyTemplates, AnEncodedListDecodesToTheSameTemplates)
{
    // The second sample has an empty id, so this also shows that decoding does not fill one in.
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
    // The type of the units is checked before the name: a nameless template, which would otherwise
    // just be dropped, still spoils the document when its units are an object. Trimming covers
    // names and contacts but not ids, so " a " keeps its spaces. A unit needs a name; a contact
    // alone is not enough.
    const Case cases[] = {
        {"", {}},
        {" \n", {}},
        {"not json", {}},
        {"{\"items\":[", {}},
        {"[]", {}},
        {"{}", {}},
        {"{\"items\":\"x\"}", {}},
        {"{\"items\":[{\"id\":\"a\",\"name\":\"\",\"units\":[{\"name\":\"财政局\"}]}]}", {}},
        {"{\"items\":[{\"id\":\"a\",\"name\":\"甲\",\"units\":[{\"name\":\" \"},{\"contact\":\"1\"}]}]}",
         {notifyTpl("a", "甲", {})}},
        // One template whose units are not a list spoils the whole document.
        {"{\"items\":[{\"id\":\"a\",\"name\":\"甲\",\"units\":[]},{\"id\":\"b\",\"name\":\"乙\",\"units\":\"财政局\"}]}",
         {}},
        {"{\"items\":[{\"id\":\"b\",\"name\":\"\",\"units\":{}},{\"id\":\"a\",\"name\":\"甲\"}]}", {}},
        // Missing or null units give none; a missing id stays empty.
        {"{\"items\":[{\"name\":\"甲\"},{\"id\":null,\"name\":\"乙\",\"units\":null}]}",
         {notifyTpl("", "甲", {}), notifyTpl("", "乙", {})}},
        // Non-objects are skipped at both levels; texts are trimmed; numbers give their text.
        {"{\"items\":[3,{\"id\":\" a \",\"name\":\" 甲 \",\"units\":[\"x\",{\"name\":\" 财政局 \",\"contact\":\" 张三 \"},"
         "{\"name\":110,\"contact\":null},{\"name\":\"\",\"contact\":\"李四\"}]}]}",
         {notifyTpl(" a ", "甲", {unit("财政局", "张三"), unit("110")})}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeNotifyTemplates(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(NotifyTemplates, NewIdsAreTimeBasedAndCopyWithReplacesOnlyTheUnits)
{
    const qint64 millis = 1'773'280'800'000;
    const FixedClock clock(millis * 1000);
    // The time is in milliseconds and base 36, as in the clock value divided by 1000.
    const QRegularExpression pattern(QStringLiteral("^nt%1[0-9a-z]{4,5}$").arg(QString::number(millis, 36)));
    EXPECT_TRUE(pattern.match(NotifyTemplate::newId(clock)).hasMatch());

    const NotifyTemplate original = sample().first();
    const NotifyTemplate changed = original.copyWith({unit("教育局")});
    EXPECT_EQ(changed.id, original.id);
    EXPECT_EQ(changed.name, original.name);
    // The new units replace the two old ones; they are not appended.
    EXPECT_EQ(changed.units, QList<NotifyTemplateUnit>({unit("教育局")}));
}

TEST(NotifyTemplates, UpsertAndRemoveCompareIdsOnly)
{
    const QList<NotifyTemplate> list = sample();
    // Has the id of the first sample but no units, so the result shows a full replacement and not
    // a merge.
    const NotifyTemplate renamed = notifyTpl("nt1", "新名", {});
    EXPECT_EQ(upsertNotifyTemplate(list, renamed), (QList<NotifyTemplate>{renamed, list[1]}));
    EXPECT_EQ(upsertNotifyTemplate(list, notifyTpl("nt9", "另", {})).size(), 3);
    EXPECT_EQ(removeNotifyTemplate(list, QStringLiteral("nt1")), QList<NotifyTemplate>{list[1]});
}

TEST(NotifyTemplates, NamesAreValidatedForTheEditSheet)
{
    struct Case
    {
        const char *name;
        std::optional<QString> selfId;
        const char *error;
    };
    // Twelve characters pass and thirteen do not. The last name is trimmed, then matches the
    // sample's first template, and is accepted only because selfId names that same template.
    const Case cases[] = {
        {"", std::nullopt, "模板名称不能为空"},
        {"一二三四五六七八九十一二", std::nullopt, ""},
        {"一二三四五六七八九十一二三", std::nullopt, "模板名称限 12 字以内"},
        {"区直单位", std::nullopt, "「区直单位」已存在"},
        {" 区直单位 ", QStringLiteral("nt1"), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validateTemplateName(QString::fromUtf8(c.name), sample(), c.selfId).value_or(QString()),
                  QString::fromUtf8(c.error))
            << c.name;
}

TEST(NotifyTemplates, ApplyingATemplateAddsOnlyUnitsTheTaskDoesNotHaveYet)
{
    // Carries values that the template does not offer, so overwriting the partner with the unit of
    // the same name would show.
    const PartnerUnit existing(QStringLiteral("B"), QStringLiteral("老联系人"), std::nullopt, 3, true);
    const PartnerUnit spaced(QStringLiteral(" C "));
    const ApplyTemplateResult result = applyTemplateToPartners(
        {existing, spaced},
        notifyTpl("nt", "组", {unit("A", " 张三 "), unit(" A "), unit("B", "新"), unit("  "), unit("C")}));
    // A is added once; B is kept as it was; " C " as stored differs from the trimmed C.
    EXPECT_EQ(result.partners,
              (QList<PartnerUnit>{existing, spaced, PartnerUnit(QStringLiteral("A"), QStringLiteral("张三")),
                                  PartnerUnit(QStringLiteral("C"))}));
    // Of the five units, A and C are added; the second A and B are skipped. The blank one is in
    // neither count, so the two numbers need not add up to the size of the template.
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.skipped, 2);

    // Applying units that are all present changes nothing, so a template can be applied repeatedly
    // without making duplicates.
    const ApplyTemplateResult again =
        applyTemplateToPartners(result.partners, notifyTpl("nt", "组", {unit("A"), unit("B")}));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, 2);
    EXPECT_EQ(again.partners, result.partners);
}
