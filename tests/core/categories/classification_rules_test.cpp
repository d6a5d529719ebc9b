/*
 * Checks the keyword rules that assign a category to a title: matching, storage as a JSON
 * document, ids, validation and order. Matching walks the list and takes the first rule that is
 * enabled, has an offered category and occurs in the title, so the position of a rule matters.
 * Matching takes keyword and category as they are stored, while reading a document trims them. Ids
 * missing from a document are made from the clock and a running counter, so the tests of ids use a
 * fixed clock.
 */
#include "core/categories/classification_rules.h"
#include "support/golden.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

CategoryRule rule(const char *id, const char *keyword, const char *category, bool enabled = true)
{
    return CategoryRule{u8(id), u8(keyword), u8(category), enabled};
}

// 培训 is left out, so the tests can use it as a category that is not offered.
const QStringList kOffered = {u8("任务"), u8("会议"), u8("公文"), u8("外出")};

std::optional<QString> classify(const char *title, const QList<CategoryRule> &rules)
{
    return matchKeywordRule({u8(title), rules, kOffered});
}

}  // namespace

TEST(CategoryRuleMatching, TheFirstPassingRuleInListOrderDecides)
{
    const QList<CategoryRule> rules = {rule("a", "发文", "公文"), rule("b", "文", "会议")};
    EXPECT_EQ(classify("关于发文的通知", rules), u8("公文"));
    // The title contains both keywords, so order alone decides: moving the second rule up by one
    // changes the answer from 公文 to 会议.
    EXPECT_EQ(classify("关于发文的通知", movedRule(rules, 1, -1)), u8("会议"));
    EXPECT_EQ(classify("下周出差", rules), std::nullopt);
}

TEST(CategoryRuleMatching, SkipsDisabledUnofferedAndBlankRules)
{
    struct Case
    {
        const char *what;
        QList<CategoryRule> rules;
        const char *title;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"a disabled first rule is passed over",
         {rule("a", "通知", "公文", false), rule("b", "通知", "会议")},
         "开会通知",
         u8("会议")},
        {"a rule whose category is not offered never matches",
         {rule("a", "通知", "培训"), rule("b", "会", "外出")},
         "开会通知",
         u8("外出")},
        {"offered categories compare exactly", {rule("a", "通知", " 公文")}, "开会通知", std::nullopt},
        {"a blank keyword never matches", {rule("a", "  ", "公文")}, "开 会 通 知", std::nullopt},
        {"letter case is ignored on both sides", {rule("a", "PPT", "会议")}, "修改ppt", u8("会议")},
        {"the keyword is looked for as stored", {rule("a", " 发文", "公文")}, "关于发文", std::nullopt},
        {"no rules", {}, "开会通知", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(classify(c.title, c.rules), c.expected) << c.what;
        // The same input goes through the matcher interface, which must agree with the free
        // function in every case.
        const KeywordCategoryMatcher keyword;
        const CategoryMatcher &matcher = keyword;
        EXPECT_EQ(matcher.match({u8(c.title), c.rules, kOffered}), c.expected) << c.what;
    }
}

TEST(CategoryRulesDocument, IsWrittenCompactWithVersionThenRulesInOrder)
{
    const QList<CategoryRule> rules = {rule("m1a2b3-1", "发文", "公文"), rule("m1a2b3-2", "PPT \"A\"", "会议", false)};
    // The golden file fixes the exact text, so a changed key order or spacing fails here even if
    // the document could still be read.
    EXPECT_TRUE(matchesGolden(encodeCategoryRules(rules), "core/categories/golden/category_rules.json"));
    // Both rules have ids, so none is made from the clock and reading gives back equal rules.
    EXPECT_EQ(decodeCategoryRules(encodeCategoryRules(rules), systemClock()), rules);
    EXPECT_EQ(encodeCategoryRules({}), QStringLiteral(R"({"v":1,"rules":[]})"));
}

TEST(CategoryRulesDocument, ReadingDropsUnusableRulesOneByOne)
{
    const FixedClock clock(qint64(1773021600123456));
    struct Case
    {
        const char *text;
        QList<CategoryRule> expected;
    };
    // Text without a usable rules array gives an empty list, and the version may be missing. An
    // unusable rule is dropped without affecting the others. Keyword and category are trimmed, but
    // the id " x " keeps its blanks. The JSON value false disables a rule, while the string
    // "false", the number 0 or a missing entry leaves it enabled. Numbers are taken as text, so 7
    // becomes the id "7".
    const Case cases[] = {
        {"", {}},
        {"  \n", {}},
        {"not json", {}},
        {"[]", {}},
        {R"({"v":1})", {}},
        {R"({"v":1,"rules":{}})", {}},
        {R"({"v":1,"rules":[1,"x",null,[]]})", {}},
        {R"({"rules":[{"id":"a","kw":"   ","cat":"公文"},{"id":"b","kw":"发文","cat":" "},{"id":"c","cat":"公文"}]})",
         {}},
        {R"({"rules":[{"id":"a","kw":" 发文 ","cat":" 公文 "}]})", {rule("a", "发文", "公文")}},
        {R"({"rules":[{"id":"a","kw":"x","cat":"会议","on":"false"},{"id":"b","kw":"y","cat":"会议","on":false},{"id":"c","kw":"z","cat":"会议","on":0}]})",
         {rule("a", "x", "会议"), rule("b", "y", "会议", false), rule("c", "z", "会议")}},
        {R"({"rules":[{"id":7,"kw":12,"cat":"会议"},{"id":" x ","kw":"k","cat":"会议"}]})",
         {rule("7", "12", "会议"), rule(" x ", "k", "会议")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeCategoryRules(u8(c.text), clock), c.expected) << c.text;
}

// A blank id counts as missing. Because new ids differ between readings, one obtained this way
// cannot be used to find the rule in a later reading of the same text.
TEST(CategoryRulesDocument, ARuleWithoutIdGetsAFreshOneAtEveryReading)
{
    const FixedClock clock(qint64(1773021600123456));
    const QString text = u8(R"({"v":1,"rules":[{"kw":"发文","cat":"公文"},{"id":"  ","kw":"会","cat":"会议"}]})");
    const QList<CategoryRule> first = decodeCategoryRules(text, clock);
    const QList<CategoryRule> second = decodeCategoryRules(text, clock);
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    // An id is the clock's microseconds in base 36, a hyphen and the counter. With the clock
    // fixed, the counter alone keeps the ids apart.
    const QRegularExpression shape(QStringLiteral("^%1-(\\d+)$").arg(QString::number(clock.nowMicros(), 36)));
    for (const CategoryRule &r : first + second)
        EXPECT_TRUE(shape.match(r.id).hasMatch()) << r.id.toStdString();
    EXPECT_NE(first[0].id, first[1].id);
    EXPECT_NE(first[0].id, second[0].id);
}

TEST(CategoryRuleIds, ShareOneIncreasingCounterForTheWholeRun)
{
    // 36 cubed is 46656, which is 1000 in base 36, so the first part of the id is known and mid(5)
    // below skips it with its hyphen.
    const FixedClock clock(qint64(36) * 36 * 36);
    const QString a = newRuleId(clock);
    const QString b = newRuleId(clock);
    ASSERT_TRUE(a.startsWith(QStringLiteral("1000-")));
    ASSERT_TRUE(b.startsWith(QStringLiteral("1000-")));
    // The counter's value depends on the ids made earlier in the run, so just the step from one id
    // to the next is checked.
    EXPECT_EQ(b.mid(5).toLongLong(), a.mid(5).toLongLong() + 1);
}

TEST(CategoryRuleValidation, ChecksKeywordFirstThenCategory)
{
    struct Case
    {
        QString keyword;
        QString category;
        std::optional<QString> message;
    };
    // The keyword is judged first: with both texts empty, the message is about the keyword. Length
    // is measured after trimming, so 20 letters between two blanks pass. The category is compared
    // without trimming, so " 公文" does not exist although it is not blank.
    const Case cases[] = {
        {QString(), QString(), u8("关键词不能为空")},
        {u8("   "), u8("公文"), u8("关键词不能为空")},
        {QString(20, QLatin1Char('k')), u8("公文"), std::nullopt},
        {QStringLiteral(" ") + QString(20, QLatin1Char('k')) + QStringLiteral(" "), u8("公文"), std::nullopt},
        {QString(21, QLatin1Char('k')), u8("公文"), u8("关键词限 20 字以内")},
        {u8("发文"), u8("  "), u8("请选择目标类目")},
        {QStringLiteral("exe.\u202Etxt"), u8("公文"), u8("关键词不能含控制字符或方向字符")},
        {u8("报\x07告"), u8("公文"), u8("关键词不能含控制字符或方向字符")},
        {u8("会\u200B议"), u8("公文"), u8("关键词不能含控制字符或方向字符")},
        {u8("会\u2028议"), u8("公文"), u8("关键词不能含控制字符或方向字符")},
        {u8("发\t文"), u8("公文"), u8("关键词不能含控制字符或方向字符")},
        {u8("发文"), u8("培训"), u8("目标类目不存在")},
        {u8("发文"), u8(" 公文"), u8("目标类目不存在")},
        {u8("发文"), u8("公文"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validateRule(c.keyword, c.category, kOffered), c.message) << c.keyword.toStdString();
    // Twenty-one UTF-16 code units, although fewer characters.
    EXPECT_EQ(validateRule(QString::fromUcs4(U"📄📄📄📄📄📄📄📄📄📄k"), u8("公文"), kOffered), u8("关键词限 20 字以内"));
}

TEST(CategoryRuleOrder, MovesOneRuleOrLeavesTheListWhenOutOfRange)
{
    const QList<CategoryRule> rules = {rule("a", "1", "公文"), rule("b", "2", "公文"), rule("c", "3", "公文")};
    const auto ids = [](const QList<CategoryRule> &list) {
        QStringList out;
        for (const CategoryRule &r : list)
            out << r.id;
        return out.join(QLatin1Char(','));
    };
    struct Case
    {
        qsizetype index;
        qsizetype offset;
        const char *order;
    };
    // The rule is taken out and put back at index plus offset, and the others keep their order:
    // moving 0 by 2 gives b,c,a and does not exchange the two ends. Index and target must both be
    // in range. Index -1 with offset 1 would land on 0, and index 3 with offset -1 on 2, yet
    // neither changes the list.
    const Case cases[] = {
        {0, 1, "b,a,c"}, {2, -1, "a,c,b"}, {2, -2, "c,a,b"}, {0, 2, "b,c,a"}, {0, -1, "a,b,c"},
        {2, 1, "a,b,c"}, {-1, 1, "a,b,c"}, {3, -1, "a,b,c"}, {1, 0, "a,b,c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(movedRule(rules, c.index, c.offset)), QString::fromLatin1(c.order)) << c.index << " " << c.offset;
}
