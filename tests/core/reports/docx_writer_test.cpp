/*
 * Checks the Word export at two levels. The builders for a paragraph, for escaped text and for the
 * sign-in table are compared with literal WordprocessingML, while whole packages are built in
 * memory, unzipped and read back. Most layout tests pass the package through documentXmlOf and
 * then bodyLines, which gives one short text per body element (alignment, indents, font, colour,
 * bold, size, then the text after a bar), so an expected list reads like the page. Well-formedness
 * is checked on its own with xmlError, which must come back empty.
 */
#include "core/reports/docx_xml.h"
#include "core/reports/word_export.h"
#include "docx_reading.h"
#include "support/qt_printers.h"
#include "support/utf8_text.h"

#include <QHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QStringList u8List(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << u8(text);
    return list;
}

// Compared byte for byte with the start of each part, so the standalone attribute and the final
// newline belong to the expectation.
const char *const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

}  // namespace

TEST(DocxWriter, APackageHoldsExactlyTheThreePartsInOrder)
{
    const QByteArray docx = buildWeeklyDocxBytes({}, u8("工作梳理汇总"), u8("（日期）"));
    const std::vector<ZipEntry> entries = zipEntries(docx);
    // An assertion, because the loop indexes names and the lines after it read entries 0 and 1:
    // with another count they would go past the end.
    ASSERT_EQ(entries.size(), 3u);
    const char *const names[] = {"[Content_Types].xml", "_rels/.rels", "word/document.xml"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, QString::fromLatin1(names[i]));
        EXPECT_EQ(entries[i].method, 8) << "Deflate";
        // These flags together are the Unix mode 0644.
        EXPECT_EQ(entries[i].permissions, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        EXPECT_TRUE(entries[i].content.startsWith(kDeclaration)) << names[i];
        EXPECT_EQ(xmlError(QString::fromUtf8(entries[i].content)), QString()) << names[i];
    }
    const QString types = QString::fromUtf8(entries[0].content);
    EXPECT_TRUE(types.contains(u8("<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                                  "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>")));
    EXPECT_TRUE(QString::fromUtf8(entries[1].content).contains(u8("Id=\"rId1\"")));
    // The same document gives the same bytes.
    EXPECT_EQ(buildWeeklyDocxBytes({}, u8("工作梳理汇总"), u8("（日期）")), docx);
}

TEST(DocxWriter, TheDocumentIsA4WithTheOfficialMargins)
{
    const QString xml = documentXmlOf(buildWeeklyDocxBytes({}, u8("题"), u8("副")));
    // The section properties must be the last child of the body, hence endsWith. Lengths are in
    // twentieths of a point: 11906 by 16838 is 210 by 297 mm, and the margins come to 37 mm at the
    // top, 26 right, 35 at the bottom and 28 left.
    EXPECT_TRUE(
        xml.endsWith(u8("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"2098\" w:right=\"1474\" "
                        "w:bottom=\"1984\" w:left=\"1587\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
                        "</w:sectPr></w:body></w:document>")));
    EXPECT_TRUE(
        xml.contains(u8("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">")));
}

TEST(DocxWriter, AParagraphCarriesItsOwnFormattingInOrder)
{
    // Font sizes are in half-points and indents in twentieths of a point, so size 32 is 16 pt and
    // a first-line indent of 640 is 32 pt, the width of two characters. The exact line height of
    // 560 is 28 pt.
    EXPECT_EQ(
        docxBodyParagraph(u8("正文")),
        u8("<w:p><w:pPr><w:spacing w:line=\"560\" w:lineRule=\"exact\" w:before=\"0\" "
           "w:after=\"0\"/><w:ind w:firstLine=\"640\"/><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"仿宋_GB2312\" "
           "w:hAnsi=\"仿宋_GB2312\" w:eastAsia=\"仿宋_GB2312\" w:cs=\"仿宋_GB2312\"/><w:sz w:val=\"32\"/>"
           "<w:szCs w:val=\"32\"/></w:rPr><w:t xml:space=\"preserve\">正文</w:t></w:r></w:p>"));
    // Sets every optional run property at once, so that the expected text pins their order: bold,
    // then colour, then size. Bold and the right indent are added by hand after the centred red
    // style is made.
    DocxParagraphStyle all = DocxParagraphStyle::centred(u8("FF0000"));
    all.bold = true;
    all.rightIndent = 640;
    // The arguments are font, size in half-points, text and style. With only a right indent set,
    // the w:ind element carries no firstLine attribute.
    EXPECT_EQ(
        docxParagraph(u8("黑体"), 44, u8("题"), all),
        u8("<w:p><w:pPr><w:spacing w:line=\"560\" w:lineRule=\"exact\" w:before=\"0\" "
           "w:after=\"0\"/><w:ind w:right=\"640\"/><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"黑体\" w:hAnsi=\"黑体\" "
           "w:eastAsia=\"黑体\" w:cs=\"黑体\"/><w:b/><w:bCs/><w:color w:val=\"FF0000\"/><w:sz w:val=\"44\"/>"
           "<w:szCs w:val=\"44\"/></w:rPr><w:t xml:space=\"preserve\">题</w:t></w:r></w:p>"));
}

TEST(DocxWriter, EscapingKeepsEveryDocumentWellFormed)
{
    struct Case
    {
        // Held as QString and not as a C string like the cases of other tests: a NUL would end a C
        // string early, and a lone surrogate has no valid UTF-8 form.
        QString text;
        QString escaped;
    };
    // The first case covers the five characters with predefined entities and shows that the
    // ampersands of the replacements are not escaped again. Newline and tab are control characters
    // XML allows, so they stay.
    const Case cases[] = {
        {u8("a<b>&\"c\"'d'"), u8("a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;")},
        {u8("行一\n行二\t止"), u8("行一\n行二\t止")},
        // Characters XML 1.0 forbids, as pasted from Word (vertical tab, form feed, NUL).
        {u8("甲") + QChar(0x0B) + u8("乙") + QChar(0x0C) + QChar(0x00) + u8("丙"), u8("甲乙丙")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF) + u8("x"), u8("x")},
        // A lone surrogate goes; a pair stays.
        {QString(QChar(0xD800)) + u8("y") + QString::fromUtf8("😀"), u8("y😀")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(docxEscape(c.text), c.escaped);

    // Used both as the title and as a body block, so that the two ways into the document are
    // escaped.
    const QString pasted = u8("标题<1> & \"引号\"") + QChar(0x0B) + u8("尾");
    const QString xml = documentXmlOf(buildWeeklyDocxBytes({{GovBlockKind::body, pasted}}, pasted, u8("副")));
    EXPECT_EQ(xmlError(xml), QString());
    EXPECT_EQ(bodyLines(xml).at(2), u8("both firstLine=640 仿宋_GB2312 32|标题<1> & \"引号\"尾"));
}

TEST(DocxWriter, AWeeklyReportLaysOutTitleHeadingsAndBody)
{
    // Body text comes with two ideographic spaces in front. They must go, because the paragraph
    // has a first-line indent of its own and the text would otherwise be indented twice.
    const QString indent = QStringLiteral("\u3000\u3000");
    // The title and dateLine blocks leave no trace, since both texts come in as arguments. A
    // heading is styled by its text: one opening with a number in full-width brackets gets the
    // bold second-level font, while half-width brackets keep the first-level one.
    const GovDocument blocks{
        {GovBlockKind::title, u8("被跳过")},        {GovBlockKind::dateLine, u8("被跳过")},
        {GovBlockKind::h1, u8("一、本周工作概述")}, {GovBlockKind::body, indent + u8("正文一")},
        {GovBlockKind::h1, u8("（二）分项")},       {GovBlockKind::h1, u8("(三)半角不算")},
        {GovBlockKind::body, u8(" 半角空格保留")},  {GovBlockKind::body, QString()},
    };
    const QString xml = documentXmlOf(buildWeeklyDocxBytes(blocks, u8("工作梳理汇总"), QString()));
    // Empty text still takes up a paragraph, both for the subtitle and for the last body block.
    // The ordinary space before 半角空格保留 is kept, unlike the ideographic indent.
    EXPECT_EQ(bodyLines(xml), u8List({
                                  "center 方正小标宋简体 44|工作梳理汇总",
                                  "center 仿宋_GB2312 32|",
                                  "both 黑体 32|一、本周工作概述",
                                  "both firstLine=640 仿宋_GB2312 32|正文一",
                                  "both 楷体_GB2312 b 32|（二）分项",
                                  "both 黑体 32|(三)半角不算",
                                  "both firstLine=640 仿宋_GB2312 32| 半角空格保留",
                                  "both firstLine=640 仿宋_GB2312 32|",
                              }));
}

TEST(DocxWriter, ARedHeadTemplateGetsARedTitleAndARuleUnderItsHead)
{
    // The padding is deliberate: the title is trimmed, and the content becomes one paragraph per
    // line, with its indent and trailing spaces removed and its blank lines dropped.
    const DocPlaceholderValues values{{u8("标题"), u8(" 关于开展检查的通知 ")},
                                      {u8("编号"), u8("办〔2026〕1号")},
                                      {u8("内容"), u8("　　第一段\n\n   \n第二段  ")},
                                      {u8("单位"), u8("某某办公室")},
                                      {u8("日期"), u8("2026年03月05日")}};
    // Depends on the first built-in template holding title, number, content, unit and date in that
    // order.
    const QString body = builtinDocTemplates().at(0).body;
    // The second argument is the category and the third the template's name. The category counts
    // as red-head although it has spaces around it.
    const QString xml = documentXmlOf(buildTemplateDocxBytes(body, u8(" 红头文件 "), u8("红头文件"), values));
    EXPECT_EQ(xmlError(xml), QString());
    // The red title is followed by an empty paragraph, and the rule stands between the number and
    // the first body paragraph.
    EXPECT_EQ(bodyLines(xml), u8List({
                                  "center 方正小标宋简体 FF0000 44|关于开展检查的通知",
                                  "empty",
                                  "center 仿宋_GB2312 32|办〔2026〕1号",
                                  "rule",
                                  "both firstLine=640 仿宋_GB2312 32|第一段",
                                  "both firstLine=640 仿宋_GB2312 32|第二段",
                                  "right right=640 仿宋_GB2312 32|某某办公室",
                                  "right right=640 仿宋_GB2312 32|2026年03月05日",
                              }));
}

TEST(DocxWriter, TemplateLinesAreLaidOutByWhatTheyHold)
{
    struct Case
    {
        const char *category;
        const char *body;
        QStringList lines;
    };
    // 标题, 编号, 单位 and 内容 are left out on purpose, so the cases show what becomes of a placeholder
    // without a value. The value for 签到表 must not appear, as that line turns into the table.
    const DocPlaceholderValues values{{u8("地点"), u8("三楼")}, {u8("签到表"), u8("填")}};
    // A line that comes out blank is dropped when it is ordinary body text, as with {{未知}}, but
    // the number and unit lines keep their paragraph. The rule goes in before the first body line,
    // or at the end if there is none; in the third case it is already placed, so the title after
    // it brings no second one.
    const Case cases[] = {
        // Not red-head: no rule, no empty paragraph; an empty title falls back to the name.
        {"通知", "{{标题}}\n{{编号}}", u8List({"center 方正小标宋简体 44|模板名", "center 仿宋_GB2312 32|"})},
        // A red-head head alone still gets its rule at the end.
        {"红头文件", "{{标题}}\n{{编号}}",
         u8List({"center 方正小标宋简体 FF0000 44|模板名", "empty", "center 仿宋_GB2312 32|", "rule"})},
        {"红头文件", "正文在前\n{{标题}}",
         u8List({"rule", "both firstLine=640 仿宋_GB2312 32|正文在前", "center 方正小标宋简体 FF0000 44|模板名",
                 "empty"})},
        {"会议", "一、会议地点：{{地点}}\n（二）安排\n　　现将{{ 地点 }}通知\n{{未知}}\n   \n{{缺}}{{缺}}",
         u8List({"both 黑体 32|一、会议地点：三楼", "both 楷体_GB2312 b 32|（二）安排",
                 "both firstLine=640 仿宋_GB2312 32|现将三楼通知"})},
        // The sign-in table, then an empty paragraph; {{ 内容 }} is the key 内容.
        {"会议", "{{签到表}}\n{{ 内容 }}", u8List({"table", "empty"})},
        // A placeholder of 21 characters is plain text.
        {"通知", "{{一二三四五六七八九十一二三四五六七八九十一}}",
         u8List({"both firstLine=640 仿宋_GB2312 32|{{一二三四五六七八九十一二三四五六七八九十一}}"})},
        {"通知", "  {{单位}}  ", u8List({"right right=640 仿宋_GB2312 32|    "})},
    };
    for (const Case &c : cases) {
        const QString xml = documentXmlOf(buildTemplateDocxBytes(u8(c.body), u8(c.category), u8("模板名"), values));
        EXPECT_EQ(bodyLines(xml), c.lines) << c.body;
    }
}

TEST(DocxWriter, TheSignInTableHasAHeaderRowAndFifteenNumberedRows)
{
    const QString xml = docxSignTable();
    // The table is a fragment that uses the w prefix without declaring it. The wrapping root
    // declares it, since a parser that handles namespaces would otherwise report an error.
    EXPECT_EQ(xmlError(QStringLiteral("<r xmlns:w=\"w\">") + xml + QStringLiteral("</r>")), QString());
    EXPECT_TRUE(xml.startsWith(u8("<w:tbl><w:tblPr><w:tblW w:w=\"8800\" w:type=\"dxa\"/><w:jc w:val=\"center\"/>"
                                  "<w:tblBorders><w:top w:val=\"single\" "
                                  "w:sz=\"12\" w:space=\"0\" w:color=\"000000\"/>")));
    // The four columns add up to the table width: 900 + 2200 + 3400 + 2300 = 8800. That fits the
    // text area of the page, 11906 - 1587 - 1474 = 8845.
    EXPECT_TRUE(
        xml.contains(u8("<w:insideV w:val=\"single\" w:sz=\"6\" w:space=\"0\" w:color=\"000000\"/></w:tblBorders>"
                        "</w:tblPr><w:tblGrid><w:gridCol w:w=\"900\"/><w:gridCol w:w=\"2200\"/>"
                        "<w:gridCol w:w=\"3400\"/><w:gridCol w:w=\"2300\"/></w:tblGrid>")));
    EXPECT_EQ(xml.count(QStringLiteral("<w:tr>")), 16);
    EXPECT_EQ(xml.count(QStringLiteral("w:hRule=\"atLeast\"/>")), 16);
    // One fewer than the rows, because the header row has a height of its own.
    EXPECT_EQ(xml.count(QStringLiteral("<w:trHeight w:val=\"680\"")), 15);
    // One bold run for each of the four header captions, so the numbers below are not bold.
    EXPECT_EQ(xml.count(QStringLiteral("<w:b/><w:bCs/>")), 4);
    // The whole text element is matched, so that "1" is not found inside "15".
    for (const char *cell : {"序号", "姓名", "单位", "备注", "1", "15"})
        EXPECT_TRUE(xml.contains(u8("<w:t xml:space=\"preserve\">") + u8(cell) + u8("</w:t>"))) << cell;
    // Cells use a tighter line height than body text, 360 against 560, and have no first-line
    // indent.
    EXPECT_TRUE(xml.contains(u8("<w:tc><w:tcPr><w:tcW w:w=\"900\" w:type=\"dxa\"/><w:vAlign w:val=\"center\"/></w:tcPr>"
                                "<w:p><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"exact\" "
                                "w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>")));
}

// Word refuses a document whose property elements are out of the schema's sequence.
TEST(DocxWriter, PropertyElementsFollowTheSequenceWordRequires)
{
    // For each property element, the children it may hold here in their required order. A child
    // missing from its list fails the test, so a new property in the writer has to be added at its
    // place in the sequence too.
    const QHash<QString, QStringList> sequences{
        {QStringLiteral("pPr"),
         {QStringLiteral("pStyle"), QStringLiteral("keepNext"), QStringLiteral("pBdr"), QStringLiteral("spacing"),
          QStringLiteral("ind"), QStringLiteral("jc"), QStringLiteral("rPr")}},
        {QStringLiteral("tblPr"),
         {QStringLiteral("tblStyle"), QStringLiteral("tblW"), QStringLiteral("jc"), QStringLiteral("tblBorders"),
          QStringLiteral("tblLayout")}},
        {QStringLiteral("rPr"),
         {QStringLiteral("rFonts"), QStringLiteral("b"), QStringLiteral("bCs"), QStringLiteral("color"),
          QStringLiteral("sz"), QStringLiteral("szCs")}},
    };
    QList<QByteArray> documents{buildWeeklyDocxBytes({}, u8("题"), u8("副"))};
    const DocPlaceholderValues values{{u8("标题"), u8("通知")}, {u8("内容"), u8("正文")}};
    for (const auto &tpl : builtinDocTemplates())
        documents.append(buildTemplateDocxBytes(tpl.body, tpl.cat, tpl.name, values));
    for (const QByteArray &document : documents) {
        // Walks the document with a stack of open elements, so that each child is compared with
        // the earlier children of the same parent only.
        QXmlStreamReader reader(documentXmlOf(document));
        QStringList open;      // names of the enclosing elements
        QList<int> lastIndex;  // per enclosing element: position of its last child in the sequence
        // Without this count, a document holding no property elements would pass unchecked.
        int checkedParents = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                // The local name without the w prefix, which is why the keys above have none.
                const QString name = reader.name().toString();
                if (!open.isEmpty() && sequences.contains(open.last())) {
                    const int index = sequences.value(open.last()).indexOf(name);
                    ASSERT_GE(index, 0) << qPrintable(open.last()) << " holds " << qPrintable(name);
                    // Strictly greater, so a repeated child fails as well. In a pPr the index goes
                    // from -1 to 3 (spacing), 4 (ind) and 5 (jc); an ind after the jc would give 4
                    // against 5 and fail.
                    EXPECT_GT(index, lastIndex.last())
                        << qPrintable(name) << " out of order in " << qPrintable(open.last());
                    lastIndex.last() = index;
                }
                if (sequences.contains(name))
                    ++checkedParents;
                open.append(name);
                // Both lists grow and shrink together. Starting at -1 lets a first child at index
                // 0 pass.
                lastIndex.append(-1);
            } else if (reader.isEndElement()) {
                open.removeLast();
                lastIndex.removeLast();
            }
        }
        // The reader also counts as being at the end after a parse error, so the loop alone does
        // not prove that the document was read through.
        EXPECT_FALSE(reader.hasError());
        EXPECT_GT(checkedParents, 0);
    }
}
