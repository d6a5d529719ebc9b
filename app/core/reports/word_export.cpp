/*
 * Turns report blocks or a filled template into the body XML of a Word document, then wraps and
 * packs it into bytes. The weekly report is a plain pass over its blocks. A template goes line by
 * line through TemplateBodyWriter, which tries each line as a whole placeholder first and
 * otherwise fills it as free text. The writer keeps the growing XML and the pending red rule as
 * state, so lines must arrive in document order and finish() must come last.
 */
#include "core/reports/word_export.h"

#include "core/reports/docx_package.h"
#include "core/reports/docx_xml.h"

#include <QRegularExpression>

namespace {

QString withoutIndent(const QString &text)
{
    // Only U+3000 is skipped; an ordinary space ends the scan and stays in the text.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QChar(0x3000))
        ++start;
    return text.mid(start);
}

QString titleParagraph(const QString &text, bool red = false)
{
    return docxParagraph(DocxFont::title, kDocxTitleSize, text,
                         DocxParagraphStyle::centred(red ? QStringLiteral("FF0000") : QString()));
}

QString centredLine(const QString &text)
{
    return docxParagraph(DocxFont::fangSong, kDocxTextSize, text, DocxParagraphStyle::centred());
}

QString rightAlignedLine(const QString &text)
{
    return docxParagraph(DocxFont::fangSong, kDocxTextSize, text, DocxParagraphStyle::rightAligned(kDocxBodyIndent));
}

// The key of a line that is one whole placeholder, or nothing.
std::optional<QString> wholePlaceholderKey(const QString &trimmedLine)
{
    // Anchored at both ends, so "{{标题}}" matches but "{{标题}}通知" does not and is handled as free
    // text. A name has 1 to 20 characters without braces, the same limits replaceDocPlaceholders()
    // works with.
    static const QRegularExpression pattern(QStringLiteral("^\\{\\{([^{}\\n]{1,20}?)\\}\\}$"));
    const QRegularExpressionMatch match = pattern.match(trimmedLine);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

// Writes the body of a filled template; the red rule waits under the head of a red-head
// document until the first line that is neither the title nor the number.
class TemplateBodyWriter
{
public:
    TemplateBodyWriter(bool redHead, const QString &name, const DocPlaceholderValues &values)
        : m_redHead(redHead), m_rulePending(redHead), m_name(name), m_values(values)
    {
    }

    void line(const QString &line)
    {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            return;
        const std::optional<QString> key = wholePlaceholderKey(trimmed);
        if (!key || !placeholderLine(*key, line))
            freeLine(line);
    }

    QString finish()
    {
        // Places the rule for a red-head document that held nothing but a title and a number.
        flushRule();
        return m_xml;
    }

private:
    // False for a key without a layout of its own.
    bool placeholderLine(const QString &key, const QString &line)
    {
        // Title and number leave the rule pending so that both can stand above it; the other
        // layouts flush it first. For the lines 标题, 编号, 内容 a red-head document gets the red title,
        // an empty paragraph, the number, the rule, then the content.
        if (key == QStringLiteral("标题")) {
            const QString value = m_values.value(key).trimmed();
            m_xml += titleParagraph(value.isEmpty() ? m_name : value, m_redHead);
            if (m_redHead)
                m_xml += docxEmptyParagraph();
        } else if (key == QStringLiteral("编号")) {
            m_xml += centredLine(m_values.value(key));
        } else if (key == QStringLiteral("签到表")) {
            flushRule();
            m_xml += docxSignTable() + docxEmptyParagraph();
        } else if (key == QStringLiteral("单位") || key == QStringLiteral("日期")) {
            flushRule();
            m_xml += rightAlignedLine(replaceDocPlaceholders(line, m_values));
        } else if (key == QStringLiteral("内容") || key == QStringLiteral("要点") || key == QStringLiteral("议程")
                   || key == QStringLiteral("参会单位")) {
            flushRule();
            // Each line of the value becomes a body paragraph of its own, even one that starts
            // with a numeral; the heading test applies to free lines only.
            for (const QString &part : m_values.value(key).split(u'\n')) {
                const QString text = withoutIndent(part).trimmed();
                if (!text.isEmpty())
                    m_xml += docxBodyParagraph(text);
            }
        } else {
            // Nothing has been written at this point, so line() can pass a key such as 时间 on to
            // freeLine().
            return false;
        }
        return true;
    }

    void freeLine(const QString &line)
    {
        // Runs before the blank check, so even a line that fills to nothing ends the head.
        flushRule();
        const QString text = withoutIndent(replaceDocPlaceholders(line, m_values));
        if (text.trimmed().isEmpty())
            return;
        // Tested on the filled text, so a typed value can make its line a heading.
        if (startsWithParenNumeral(text) || startsWithNumeralComma(text))
            m_xml += docxHeading(text);
        else
            m_xml += docxBodyParagraph(text);
    }

    void flushRule()
    {
        if (!m_rulePending)
            return;
        m_xml += docxRedRule();
        m_rulePending = false;
    }

    const bool m_redHead;
    // Starts true only for a red-head document and turns false at the first flush, which limits
    // the document to one rule.
    bool m_rulePending;
    const QString m_name;
    const DocPlaceholderValues m_values;
    QString m_xml;
};

}  // namespace

QByteArray buildWeeklyDocxBytes(const GovDocument &blocks, const QString &title, const QString &subtitle)
{
    QString body = titleParagraph(title) + centredLine(subtitle);
    for (const GovBlock &block : blocks) {
        switch (block.kind) {
        case GovBlockKind::title:
        case GovBlockKind::dateLine:
            break;
        case GovBlockKind::h1:
            body += docxHeading(block.text);
            break;
        case GovBlockKind::body:
            body += docxBodyParagraph(withoutIndent(block.text));
            break;
        }
    }
    return packDocx(docxDocumentXml(body));
}

QByteArray buildTemplateDocxBytes(const QString &body, const QString &category, const QString &name,
                                  const DocPlaceholderValues &values)
{
    TemplateBodyWriter writer(category.trimmed() == QStringLiteral("红头文件"), name, values);
    for (const QString &line : body.split(u'\n'))
        writer.line(line);
    return packDocx(docxDocumentXml(writer.finish()));
}
