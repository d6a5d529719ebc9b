/*
 * Checks the rules for document templates, from storage to the finished text. A list is encoded to
 * one JSON row and decoded again, with the built-in set standing in while no row exists. Editing
 * works on lists by id, after the name and body have been validated. Filling a template then runs
 * in steps: placeholders are extracted from the body, given default values, and replaced in the
 * text or in a line-by-line preview. The clock matters only where ids are made, so those tests use
 * a fixed time.
 */
#include "core/rules/doc_templates.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// 2026-03-12 10:00:00 +08:00 in epoch milliseconds.
constexpr qint64 kNowMillis = 1'773'280'800'000;

DocTemplate tpl(const char *id, const char *name, const char *cat, const char *body)
{
    return DocTemplate{QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(cat), QString::fromUtf8(body)};
}

// The id is "dt", the time in base 36 and four or five further characters. The time used here has
// eight base-36 digits, so an id is 14 or 15 characters long.
bool isFreshId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^dt%1[0-9a-z]{4,5}$").arg(QString::number(kNowMillis, 36)));
    return pattern.match(id).hasMatch();
}

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the argument's
// type. With it, a failed comparison shows the template as JSON.
static void PrintTo(const DocTemplate &t, std::ostream *os)
{
    *os << t.toJson().dump();
}

TEST(DocTemplates, TheBuiltInSetIsStoredAsAFixedDocument)
{
    EXPECT_TRUE(
        matchesGolden(encodeDocTemplates(builtinDocTemplates()), "core/rules/golden/doc_templates_builtin.json"));
    // An empty list is still a complete document, which keeps it apart from an absent row.
    EXPECT_EQ(encodeDocTemplates({}), QStringLiteral("{\"v\":1,\"items\":[]}"));
}

TEST(DocTemplates, ASeededOrSavedListDecodesToTheSameTemplates)
{
    // The clock gets microseconds, hence the factor 1000, while the ids carry milliseconds.
    const FixedClock clock(kNowMillis * 1000);
    EXPECT_EQ(decodeDocTemplates(encodeDocTemplates(builtinDocTemplates()), clock), builtinDocTemplates());
    // The body starts with spaces and ends in blank lines, which the round trip must not trim.
    const QList<DocTemplate> saved{tpl("dtabc", "请示", "公文", "  {{标题}}\n\n正文  \n"),
                                   builtinDocTemplates().at(2).copyWith(QStringLiteral("builtin-sign-sheet"))};
    EXPECT_EQ(decodeDocTemplates(encodeDocTemplates(saved), clock), saved);
}

TEST(DocTemplates, TheRowFallsBackToTheBuiltInsOnlyWhileAbsent)
{
    const FixedClock clock(kNowMillis * 1000);
    // Only a missing row brings the built-ins. A stored empty list stays empty, so templates that
    // were all deleted do not come back, and unreadable text also gives an empty list.
    EXPECT_EQ(docTemplatesOfRow(std::nullopt, clock), builtinDocTemplates());
    EXPECT_EQ(docTemplatesOfRow(encodeDocTemplates({}), clock), QList<DocTemplate>());
    EXPECT_EQ(docTemplatesOfRow(QStringLiteral("garbage"), clock), QList<DocTemplate>());
}

TEST(DocTemplates, DecodingDropsBadDocumentsAndBadEntriesOneByOne)
{
    const FixedClock clock(kNowMillis * 1000);
    struct Case
    {
        const char *text;
        QList<DocTemplate> expected;
    };
    // Every failure above the entries gives an empty list and no error. A bare array is refused
    // even though its entry would be valid, because the entries must sit under "items".
    const Case cases[] = {
        {"", {}},
        {"  \n\t", {}},
        {"not json", {}},
        {"{\"v\":1,\"items\":[", {}},
        {"{}", {}},
        {"[{\"id\":\"a\",\"name\":\"甲\"}]", {}},
        {"{\"v\":1,\"items\":{\"id\":\"a\",\"name\":\"甲\"}}", {}},
        {"{\"v\":1,\"items\":null}", {}},
        // "v" is not looked at.
        {"{\"v\":9,\"items\":[{\"id\":\"a\",\"name\":\"甲\",\"cat\":\"c\",\"body\":\"b\"}]}",
         {tpl("a", "甲", "c", "b")}},
        {"{\"items\":[{\"id\":\"a\",\"name\":\"甲\"}]}", {tpl("a", "甲", "", "")}},
        // Non-objects and nameless entries are skipped; the rest keep their order.
        {"{\"items\":[1,\"x\",null,[],{\"id\":\"a\",\"name\":\"甲\"},{\"id\":\"b\",\"name\":\"   \"},{\"id\":\"c\"},"
         "{\"id\":\"d\",\"name\":\"丁\"}]}",
         {tpl("a", "甲", "", ""), tpl("d", "丁", "", "")}},
        // Name and category are trimmed; id and body are kept as they are; numbers give their text.
        {"{\"items\":[{\"id\":\" a \",\"name\":\" 甲 \",\"cat\":\" 通知 \",\"body\":\" x \\n\"}]}",
         {tpl(" a ", "甲", "通知", " x \n")}},
        {"{\"items\":[{\"id\":7,\"name\":2024,\"cat\":null,\"body\":true}]}", {tpl("7", "2024", "", "true")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeDocTemplates(QString::fromUtf8(c.text), clock), c.expected) << c.text;
}

TEST(DocTemplates, AnEntryWithoutIdGetsAFreshTimeBasedId)
{
    const FixedClock clock(kNowMillis * 1000);
    // A missing, an empty and a null id are all treated as no id.
    const auto decoded = decodeDocTemplates(
        QStringLiteral("{\"items\":[{\"name\":\"甲\"},{\"id\":\"\",\"name\":\"乙\"},{\"id\":null,\"name\":\"丙\"}]}"),
        clock);
    ASSERT_EQ(decoded.size(), 3);
    for (const DocTemplate &t : decoded)
        EXPECT_TRUE(isFreshId(t.id)) << t.id.toStdString();
    EXPECT_TRUE(isFreshId(DocTemplate::newId(clock)));
}

TEST(DocTemplates, CopyWithChangesOnlyTheId)
{
    const DocTemplate original = builtinDocTemplates().first();
    const DocTemplate copy = original.copyWith(QStringLiteral("dt1"));
    EXPECT_EQ(copy.id, QStringLiteral("dt1"));
    // Giving the copy its first id back must restore equality, which covers all the compared
    // fields without naming them.
    EXPECT_EQ(copy.copyWith(original.id), original);
}

TEST(DocTemplates, UpsertReplacesInPlaceOrAppendsAndRemoveDropsEveryCopy)
{
    // The id "a" occurs twice on purpose: upsert replaces only the first match, while remove drops
    // both.
    const QList<DocTemplate> list{tpl("a", "甲", "", ""), tpl("b", "乙", "", ""), tpl("a", "甲2", "", "")};
    EXPECT_EQ(upsertDocTemplate(list, tpl("a", "新", "c", "b")),
              (QList<DocTemplate>{tpl("a", "新", "c", "b"), tpl("b", "乙", "", ""), tpl("a", "甲2", "", "")}));
    EXPECT_EQ(upsertDocTemplate(list, tpl("c", "丙", "", "")).last(), tpl("c", "丙", "", ""));
    EXPECT_EQ(removeDocTemplate(list, QStringLiteral("a")), QList<DocTemplate>{tpl("b", "乙", "", "")});
    // The functions return new lists and leave their argument alone.
    EXPECT_EQ(list.size(), 3);
}

TEST(DocTemplates, NamesAndBodiesAreValidatedForTheEditSheet)
{
    struct Case
    {
        const char *name;
        std::optional<QString> selfId;
        const char *error;  // "" = accepted
    };
    const QList<DocTemplate> existing = builtinDocTemplates();
    // The limit includes 16 characters and refuses 17. Names are trimmed before they are compared,
    // and selfId exempts only the entry being edited: the meeting notice may keep its name, but
    // the red document may not take it.
    const Case cases[] = {
        {"   ", std::nullopt, "模板名称不能为空"},
        {"一二三四五六七八九十一二三四五六", std::nullopt, ""},
        {"一二三四五六七八九十一二三四五六七", std::nullopt, "模板名称限 16 字以内"},
        {" 会议通知 ", std::nullopt, "「会议通知」已存在"},
        {"会议通知", QStringLiteral("builtin-red-doc"), "「会议通知」已存在"},
        {"会议通知", QStringLiteral("builtin-meeting-notice"), ""},
    };
    // No error is an empty optional, turned into "" to match the table.
    for (const Case &c : cases)
        EXPECT_EQ(validateDocTemplateName(QString::fromUtf8(c.name), existing, c.selfId).value_or(QString()),
                  QString::fromUtf8(c.error))
            << c.name;
    EXPECT_EQ(validateDocTemplateBody(QStringLiteral(" \n ")),
              QStringLiteral("正文骨架不能为空（用 {{占位符}} 标注待填处）"));
    EXPECT_EQ(validateDocTemplateBody(QStringLiteral("正文")), std::nullopt);
}

TEST(DocTemplates, PlaceholdersAreFoundOnceAndFilledWithoutRescanning)
{
    const QString body = QStringLiteral(
        "{{标题}}\n{{ 标题 }}{{签到表}}\n{{ 签到表 }}{{}}{{  }}{{一二三四五六七八九十一二三四五六七八九十一}}\n"
        "{{日期}}{{标题}}");
    // Names are trimmed, listed once and ordered by first appearance. The sign-in table is left
    // out in both spellings, as are the empty names and the one of 21 characters.
    EXPECT_EQ(extractDocPlaceholders(body), (QStringList{QStringLiteral("标题"), QStringLiteral("日期")}));

    struct Case
    {
        const char *text;
        const char *filled;
    };
    // The first value looks like a placeholder itself. It must appear in the result as it is,
    // which would fail if the filled text were scanned again.
    const DocPlaceholderValues values{{QStringLiteral("标题"), QStringLiteral("{{日期}}")},
                                      {QStringLiteral("日期"), QStringLiteral("今天")}};
    // A name without a value is replaced by nothing, while a name of 21 characters is no
    // placeholder and stays in the text. With three braces the inner pair is matched and the outer
    // ones remain.
    const Case cases[] = {
        {"《{{ 标题 }}》{{日期}}", "《{{日期}}》今天"},
        {"{{无值}}尾", "尾"},
        {"{{一二三四五六七八九十一二三四五六七八九十一}}", "{{一二三四五六七八九十一二三四五六七八九十一}}"},
        {"{{{日期}}}", "{今天}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(replaceDocPlaceholders(QString::fromUtf8(c.text), values), QString::fromUtf8(c.filled)) << c.text;
}

TEST(DocTemplates, AFormStartsWithTodayAndTheOrganisation)
{
    const DocPlaceholderValues values = defaultDocPlaceholderValues(
        {QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("单位"), QStringLiteral("地点")},
        QStringLiteral("  某某局 "), QDate(2024, 3, 5));
    // Names without a default still get an entry, with an empty value. Month and day are padded to
    // two digits.
    EXPECT_EQ(values, (DocPlaceholderValues{{QStringLiteral("日期"), QStringLiteral("2024年03月05日")},
                                            {QStringLiteral("时间"), QStringLiteral("2024年03月05日")},
                                            {QStringLiteral("单位"), QStringLiteral("某某局")},
                                            {QStringLiteral("地点"), QString()}}));
}

TEST(DocTemplates, ThePreviewFillsEachLineAndNotesTheSignInTable)
{
    const DocPlaceholderValues values{{QStringLiteral("地点"), QStringLiteral("三楼")}};
    // The first line loses its trailing spaces. The second is the sign-in marker, recognised
    // despite the spaces around it, and becomes the note. The third has spaces inside the braces,
    // so it counts as an ordinary placeholder without a value and leaves an empty line.
    EXPECT_EQ(renderDocPreview(QStringLiteral("地点：{{地点}}   \n  {{签到表}} \n{{ 签到表 }}"), values),
              QStringLiteral("地点：三楼\n── 签到表：序号 / 姓名 / 单位 / 备注 × 15 行（导出 Word 生成表格）──\n\n"));
    // Every line ends in a line break, including the last, which had none.
    EXPECT_EQ(renderDocPreview(QStringLiteral("甲\n乙"), {}), QStringLiteral("甲\n乙\n"));
}

TEST(DocTemplates, ExportNamesReplaceReservedCharacters)
{
    struct Case
    {
        const char *name;
        const char *fileName;
    };
    // The nine reserved characters become nine underscores, and the tenth belongs to the date
    // separator. A blank name gets a fallback, and "%1" in a name must survive as plain text.
    const Case cases[] = {
        {"a/b:c", "a_b_c_2024-03-05.docx"},
        {"   ", "文档_2024-03-05.docx"},
        {"/\\:?*\"<>|", "__________2024-03-05.docx"},
        {" 通知 %1 ", "通知 %1_2024-03-05.docx"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(docTemplateFileName(QString::fromUtf8(c.name), QDate(2024, 3, 5)), QString::fromUtf8(c.fileName));
    EXPECT_EQ(cnDocDate(QDate(2024, 3, 5)), QStringLiteral("2024年03月05日"));
}
