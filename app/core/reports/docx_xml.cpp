/*
 * Builds WordprocessingML by joining strings. Small helpers give single attributes and elements,
 * the paragraph and table builders nest them, and docxDocumentXml wraps the finished body and adds
 * the page setup. Paragraph and cell text is escaped in one place, textXml, so callers pass raw
 * text; escaping it beforehand would show the entities in Word. Attribute values and the body
 * content are inserted as they are. The order of the pieces matters, as the schema fixes the order
 * of child elements.
 */
#include "core/reports/docx_xml.h"

#include <QRegularExpression>

namespace {

// The characters XML 1.0 allows: a tab (0x9) passes, a form feed (0xC) does not. Surrogates,
// 0xFFFE and 0xFFFF lie in the gaps between the ranges.
bool isXmlChar(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The leading space lets attributes follow an element name or each other directly. The value is
// not escaped, so it must not contain quotes, "&" or "<".
QString attr(const char *name, const QString &value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
}

QString attr(const char *name, int value)
{
    return attr(name, QString::number(value));
}

// The line height is in twentieths of a point: 560 is 28 pt, 360 is 18 pt. The "exact" rule keeps
// it from growing with the font.
QString exactLineSpacing(int line)
{
    return QStringLiteral("<w:spacing") + attr("w:line", line) + attr("w:lineRule", QStringLiteral("exact"))
           + attr("w:before", 0) + attr("w:after", 0) + QStringLiteral("/>");
}

// Word picks one of these four fonts by the kind of character. Setting them all keeps Latin
// letters and digits in the same font as the Chinese text.
QString runFonts(const QString &font)
{
    return QStringLiteral("<w:rFonts") + attr("w:ascii", font) + attr("w:hAnsi", font) + attr("w:eastAsia", font)
           + attr("w:cs", font) + QStringLiteral("/>");
}

// Sizes are in half points, so 24 is 12 pt. w:szCs repeats the size for complex scripts.
QString sizeXml(int size)
{
    return QStringLiteral("<w:sz") + attr("w:val", size) + QStringLiteral("/><w:szCs") + attr("w:val", size)
           + QStringLiteral("/>");
}

// Without xml:space="preserve" leading and trailing spaces of the text may be lost.
QString textXml(const QString &text)
{
    return QStringLiteral("<w:t xml:space=\"preserve\">") + docxEscape(text) + QStringLiteral("</w:t>");
}

// The line width is in eighths of a point: 12 is 1.5 pt, 6 is 0.75 pt.
QString border(const char *side, int size)
{
    return QStringLiteral("<w:%1").arg(QLatin1String(side)) + attr("w:val", QStringLiteral("single"))
           + attr("w:sz", size) + attr("w:space", 0) + attr("w:color", QStringLiteral("000000")) + QStringLiteral("/>");
}

// Column widths in twentieths of a point. They add up to 8800, the table width written in
// docxSignTable; change both together.
constexpr int kSignColumns[] = {900, 2200, 3400, 2300};
constexpr int kSignRows = 15;

// The paragraph is written even for empty text, because a table cell has to contain at least one.
QString signCell(int width, const QString &text, bool bold)
{
    QString xml = QStringLiteral("<w:tc><w:tcPr><w:tcW") + attr("w:w", width) + attr("w:type", QStringLiteral("dxa"))
                  + QStringLiteral("/><w:vAlign w:val=\"center\"/></w:tcPr>");
    xml += QStringLiteral("<w:p><w:pPr>") + exactLineSpacing(360) + QStringLiteral("<w:jc w:val=\"center\"/></w:pPr>");
    xml += QStringLiteral("<w:r><w:rPr>") + runFonts(DocxFont::fangSong);
    if (bold)
        xml += QStringLiteral("<w:b/><w:bCs/>");
    xml += sizeXml(24) + QStringLiteral("</w:rPr>") + textXml(text) + QStringLiteral("</w:r></w:p></w:tc>");
    return xml;
}

// The cell index also selects the column width and is not checked, so pass no more cells than
// kSignColumns has entries. With "atLeast" a row can grow beyond its height.
QString signRow(int height, const QStringList &cells, bool bold)
{
    QString xml = QStringLiteral("<w:tr><w:trPr><w:trHeight") + attr("w:val", height)
                  + attr("w:hRule", QStringLiteral("atLeast")) + QStringLiteral("/></w:trPr>");
    for (qsizetype i = 0; i < cells.size(); ++i)
        xml += signCell(kSignColumns[i], cells.at(i), bold);
    return xml + QStringLiteral("</w:tr>");
}

}  // namespace

DocxParagraphStyle DocxParagraphStyle::indented(int firstLine)
{
    DocxParagraphStyle style;
    style.firstLine = firstLine;
    return style;
}

DocxParagraphStyle DocxParagraphStyle::boldText()
{
    DocxParagraphStyle style;
    style.bold = true;
    return style;
}

DocxParagraphStyle DocxParagraphStyle::centred(const QString &color)
{
    DocxParagraphStyle style;
    style.center = true;
    style.color = color;
    return style;
}

DocxParagraphStyle DocxParagraphStyle::rightAligned(int rightIndent)
{
    DocxParagraphStyle style;
    style.right = true;
    style.rightIndent = rightIndent;
    return style;
}

// Characters that XML does not allow are dropped silently, since escaping cannot make them valid.
// "A<B" becomes "A&lt;B". Each continue inside the switch goes on with the loop, so a replaced
// character is not appended a second time.
QString docxEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is copied as a unit, and the extra ++i skips its second half,
        // which would otherwise be dropped as a lone surrogate in the next round.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            continue;
        case u'<':
            out += QStringLiteral("&lt;");
            continue;
        case u'>':
            out += QStringLiteral("&gt;");
            continue;
        case u'"':
            out += QStringLiteral("&quot;");
            continue;
        case u'\'':
            out += QStringLiteral("&apos;");
            continue;
        default:
            break;
        }
        // Lone surrogates fall outside the allowed ranges too.
        if (!c.isSurrogate() && isXmlChar(c.unicode()))
            out += c;
    }
    return out;
}

QString docxParagraph(const QString &font, int size, const QString &text, const DocxParagraphStyle &style)
{
    // Centring wins if both flags are set; with neither, the text is justified ("both").
    const QString align = style.center  ? QStringLiteral("center")
                          : style.right ? QStringLiteral("right")
                                        : QStringLiteral("both");
    // Paragraph properties go in the order Word's schema requires (spacing, ind, jc); Word
    // refuses a document whose properties are out of order.
    QString xml = QStringLiteral("<w:p><w:pPr>") + exactLineSpacing(560);
    // Only one indent is written: a first-line indent takes precedence over a right indent, and
    // zero writes none.
    if (style.firstLine > 0)
        xml += QStringLiteral("<w:ind") + attr("w:firstLine", style.firstLine) + QStringLiteral("/>");
    else if (style.rightIndent > 0)
        xml += QStringLiteral("<w:ind") + attr("w:right", style.rightIndent) + QStringLiteral("/>");
    xml += QStringLiteral("<w:jc") + attr("w:val", align) + QStringLiteral("/>");
    xml += QStringLiteral("</w:pPr><w:r><w:rPr>") + runFonts(font);
    // Run properties have a fixed order too: fonts, bold, colour, size. An empty colour leaves the
    // element out.
    if (style.bold)
        xml += QStringLiteral("<w:b/><w:bCs/>");
    if (!style.color.isEmpty())
        xml += QStringLiteral("<w:color") + attr("w:val", style.color) + QStringLiteral("/>");
    xml += sizeXml(size) + QStringLiteral("</w:rPr>") + textXml(text) + QStringLiteral("</w:r></w:p>");
    return xml;
}

QString docxBodyParagraph(const QString &text)
{
    return docxParagraph(DocxFont::fangSong, kDocxTextSize, text, DocxParagraphStyle::indented(kDocxBodyIndent));
}

// Has no properties, so unlike the other paragraphs its height comes from the document defaults,
// not from the 560 spacing.
QString docxEmptyParagraph()
{
    return QStringLiteral("<w:p/>");
}

// Matches full-width parentheses at the very start: "（十二）" does, "(一)" and "（1）" do not. The
// pattern is static, so it is compiled once.
bool startsWithParenNumeral(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^（[一二三四五六七八九十]+）"));
    return pattern.match(text).hasMatch();
}

// "十一、" at the start matches; "1、" does not.
bool startsWithNumeralComma(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[一二三四五六七八九十]+、"));
    return pattern.match(text).hasMatch();
}

// A parenthesised numeral selects the bold kaiTi style; any other text, "一、" included, gets heiTi
// in the default style.
QString docxHeading(const QString &text)
{
    if (startsWithParenNumeral(text))
        return docxParagraph(DocxFont::kaiTi, kDocxTextSize, text, DocxParagraphStyle::boldText());
    return docxParagraph(DocxFont::heiTi, kDocxTextSize, text);
}

// The rule is the bottom border of a paragraph without text, 18 eighths or 2.25 pt thick. The
// border element has to come before the spacing.
QString docxRedRule()
{
    return QStringLiteral("<w:p><w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"18\" w:space=\"1\" "
                          "w:color=\"FF0000\"/></w:pBdr>")
           + exactLineSpacing(560) + QStringLiteral("</w:pPr></w:p>");
}

QString docxSignTable()
{
    QString xml = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"8800\" w:type=\"dxa\"/><w:jc w:val=\"center\"/>"
                                 "<w:tblBorders>");
    for (const char *side : {"top", "left", "bottom", "right"})
        xml += border(side, 12);
    for (const char *side : {"insideH", "insideV"})
        xml += border(side, 6);
    xml += QStringLiteral("</w:tblBorders></w:tblPr><w:tblGrid>");
    for (int width : kSignColumns)
        xml += QStringLiteral("<w:gridCol") + attr("w:w", width) + QStringLiteral("/>");
    xml += QStringLiteral("</w:tblGrid>");
    xml += signRow(
        500, {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("单位"), QStringLiteral("备注")}, true);
    // Rows are numbered from 1 to kSignRows; the other three cells stay empty to be filled in.
    // Each row is at least 680, or 34 pt, high.
    for (int row = 1; row <= kSignRows; ++row)
        xml += signRow(680, {QString::number(row), QString(), QString(), QString()}, false);
    return xml + QStringLiteral("</w:tbl>");
}

// The body content must already be well-formed XML, as it is not escaped here. The section
// properties have to be the last child of the body. The page is A4 upright; between the side
// margins 11906 - 1474 - 1587 = 8845 remain, just enough for the 8800 wide sign table.
QString docxDocumentXml(const QString &bodyContent)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                          "<w:body>")
           + bodyContent
           + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                            "<w:pgMar w:top=\"2098\" w:right=\"1474\" w:bottom=\"1984\" w:left=\"1587\" "
                            "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
}
