#pragma once

#include <QString>

// WordprocessingML pieces of the exported Word documents, written as text. There are no
// styles: every paragraph carries its own fonts, size, alignment and spacing (exact 28 pt
// lines). Only the `w` prefix is used.

// The fonts of Chinese official documents, written into all four font slots of a run.
namespace DocxFont {
inline const QString title = QStringLiteral("方正小标宋简体");
inline const QString fangSong = QStringLiteral("仿宋_GB2312");
inline const QString kaiTi = QStringLiteral("楷体_GB2312");
inline const QString heiTi = QStringLiteral("黑体");
}  // namespace DocxFont

// Sizes in half-points, indents in twentieths of a point.
inline constexpr int kDocxTitleSize = 44;
inline constexpr int kDocxTextSize = 32;
inline constexpr int kDocxBodyIndent = 640;

// The text escaped for XML: & < > " ' as entities, and every character that XML 1.0 does
// not allow (control characters other than tab, line feed and carriage return, U+FFFE,
// U+FFFF, unpaired surrogates) dropped, so the document always stays well-formed.
QString docxEscape(const QString &text);

struct DocxParagraphStyle
{
    bool bold = false;
    bool center = false;
    bool right = false;
    // Six hex digits, or empty for the default colour.
    QString color;
    int firstLine = 0;
    // Used only without a first-line indent.
    int rightIndent = 0;

    static DocxParagraphStyle indented(int firstLine);
    static DocxParagraphStyle boldText();
    static DocxParagraphStyle centred(const QString &color = {});
    static DocxParagraphStyle rightAligned(int rightIndent);
};

// One paragraph with one run of the text.
QString docxParagraph(const QString &font, int size, const QString &text, const DocxParagraphStyle &style = {});
// A paragraph of the body text: 仿宋, 16 pt, first line indented by two characters.
QString docxBodyParagraph(const QString &text);
// A paragraph without content.
QString docxEmptyParagraph();
// A heading: 楷体 bold for text that begins with "（一）" and the like, else 黑体.
QString docxHeading(const QString &text);
// True for text that begins with "（" Chinese numerals "）" (一 to 十).
bool startsWithParenNumeral(const QString &text);
// True for text that begins with Chinese numerals and "、".
bool startsWithNumeralComma(const QString &text);
// The red rule under the head of a red-head document: a paragraph with a red bottom border.
QString docxRedRule();
// The sign-in table: a header row (序号, 姓名, 单位, 备注) and fifteen numbered rows.
QString docxSignTable();

// word/document.xml around the body content, closed by the A4 section properties.
QString docxDocumentXml(const QString &bodyContent);
