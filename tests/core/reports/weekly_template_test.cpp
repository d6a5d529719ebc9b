/*
 * Checks how a weekly template is converted to and from JSON. There are two readers: fromJsonText
 * takes text and throws a WeeklyTemplateException at the first problem, while fromJson takes a
 * parsed document and replaces whatever it cannot use with defaults. Writing goes through toJson
 * or toJsonText, and the section sources are stored as fixed texts in both directions. A change to
 * those texts or to the layout changes what is stored, so the expected strings here are spelled
 * out in full.
 */
#include "core/reports/weekly_template.h"
#include "support/qt_printers.h"
#include "support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

// The message fromJsonText throws, or "" when it accepts the text.
QString strictError(const char *text)
{
    // Only the template's own exception is turned into a message; another type would escape and
    // fail the test.
    try {
        WeeklyTemplate::fromJsonText(u8(text));
    } catch (const WeeklyTemplateException &error) {
        return error.message();
    }
    return {};
}

}  // namespace

TEST(WeeklyTemplate, TheDefaultTemplateIsStoredAsTwoSpaceIndentedJson)
{
    const QString text = WeeklyTemplate::defaultTemplate().toJsonText();
    // Fixes the member order as well as the indentation: name before sections, heading before
    // source.
    EXPECT_TRUE(text.startsWith(
        u8("{\n  \"name\": \"默认周报模板\",\n  \"sections\": [\n    {\n      \"heading\": \"一、本周工作概述\",\n"
           "      \"source\": \"summary\",\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u8("\"source\": \"tasks_verbose\"")));
    EXPECT_TRUE(text.contains(u8("\"source\": \"module:meeting\"")));
    // Reading back with the strict reader also proves that the default template meets the strict
    // rules.
    EXPECT_EQ(WeeklyTemplate::fromJsonText(text), WeeklyTemplate::defaultTemplate());
    EXPECT_EQ(WeeklyTemplate::defaultTemplate().sections.size(), 5);
}

TEST(WeeklyTemplate, StrictReadingReportsTheFirstProblem)
{
    struct Case
    {
        const char *text;
        const char *message;  // "" = accepted
    };
    // Entries that are not objects are dropped before the count is checked, so [1,"a",null] gives
    // the same message as []. A heading is blank if only spaces remain, and one bad section is
    // enough to refuse the text even after a good one.
    const Case cases[] = {
        {"[1,2]", "JSON 解析失败：顶层应为对象"},
        {"\"text\"", "JSON 解析失败：顶层应为对象"},
        {"{}", "缺少 sections 数组"},
        {"{\"sections\":{}}", "缺少 sections 数组"},
        {"{\"sections\":[]}", "sections 不能为空"},
        {"{\"sections\":[1,\"a\",null]}", "sections 不能为空"},
        {"{\"sections\":[{\"heading\":\"   \"}]}", "存在空的节标题（heading）"},
        {"{\"sections\":[{\"heading\":\"一、甲\"},{}]}", "存在空的节标题（heading）"},
        {"{\"sections\":[{\"heading\":\" 一、甲 \"}]}", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(strictError(c.text), u8(c.message)) << c.text;
}

TEST(WeeklyTemplate, TextThatIsNotJsonGivesTheParserMessage)
{
    const QString message = strictError("{\"sections\": [");
    EXPECT_TRUE(message.startsWith(u8("JSON 解析失败：")));
    // The message must be longer than the prefix, so the parser's own detail has to follow it.
    EXPECT_GT(message.size(), u8("JSON 解析失败：").size());
    EXPECT_TRUE(strictError("").startsWith(u8("JSON 解析失败：")));
}

TEST(WeeklyTemplate, StrictReadingKeepsTextsAsTheyWereTyped)
{
    // Trimming serves only the blank check; the heading and prompt are stored with their spaces.
    // The missing name is not an error and becomes the custom template's name.
    const WeeklyTemplate t = WeeklyTemplate::fromJsonText(
        u8("{\"sections\":[{\"heading\":\"  （一）甲  \",\"source\":\"dept\",\"prompt\":\" p \"}]}"));
    EXPECT_EQ(t.name, u8("自定义模板"));
    ASSERT_EQ(t.sections.size(), 1);
    EXPECT_EQ(t.sections[0], (WeeklyTemplateSection{u8("  （一）甲  "), WeeklySectionSource::department, u8(" p ")}));
}

TEST(WeeklyTemplate, LenientReadingFallsBackMemberByMember)
{
    struct Case
    {
        const char *json;
        WeeklyTemplate expected;
    };
    // In the last case four entries give three sections: the 3 is skipped, but an object without a
    // heading stays with an empty one. "Summary" differs from "summary" in case and "module:duty"
    // is unknown, so both become manual.
    const Case cases[] = {
        {"{}", {u8("自定义模板"), {}}},
        {"{\"name\":null,\"sections\":\"x\"}", {u8("自定义模板"), {}}},
        {"{\"name\":12,\"sections\":[]}", {u8("12"), {}}},
        {"{\"name\":\"周报\",\"sections\":[3,{\"heading\":\"一\",\"source\":\"Summary\"},{\"source\":\"module:duty\"},"
         "{\"heading\":\"二\",\"source\":\"module:supply\",\"prompt\":null}]}",
         {u8("周报"),
          {{u8("一"), WeeklySectionSource::manual, {}},
           {{}, WeeklySectionSource::manual, {}},
           {u8("二"), WeeklySectionSource::supply, {}}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WeeklyTemplate::fromJson(OrderedJson::parse(c.json)), c.expected) << c.json;
}

TEST(WeeklyTemplate, SourcesTravelByTheirJsonTexts)
{
    // A source is checked only if it has a row here, so a new one needs its own.
    const std::pair<WeeklySectionSource, const char *> cases[] = {
        {WeeklySectionSource::summary, "summary"},        {WeeklySectionSource::tasksVerbose, "tasks_verbose"},
        {WeeklySectionSource::meeting, "module:meeting"}, {WeeklySectionSource::document, "module:document"},
        {WeeklySectionSource::trip, "module:trip"},       {WeeklySectionSource::seal, "module:seal"},
        {WeeklySectionSource::supply, "module:supply"},   {WeeklySectionSource::department, "dept"},
        {WeeklySectionSource::manual, "manual"},
    };
    for (const auto &[source, text] : cases) {
        EXPECT_EQ(jsonTextOf(source), QString::fromLatin1(text));
        EXPECT_EQ(weeklySectionSourceFromJson(QString::fromLatin1(text)), source);
    }
    // An unknown source is written back as "manual".
    const WeeklyTemplate read =
        WeeklyTemplate::fromJson(OrderedJson::parse(R"({"sections":[{"source":"department"}]})"));
    // "department" is the enumerator's name, while its stored text is "dept"; the original text is
    // lost once the template is written again.
    EXPECT_EQ(read.toJson()["sections"][0]["source"], "manual");
}
