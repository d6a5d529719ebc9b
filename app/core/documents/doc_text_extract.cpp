#include "core/documents/doc_text_extract.h"

#include "core/documents/capped_inflate.h"
#include "core/documents/pdf_text.h"

#include <QBuffer>
#include <QRegularExpression>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <stdexcept>

namespace {

DocTextResult failure(const QString &format, const QString &message)
{
    return {QString(), format, message};
}

DocTextResult extractPlain(const QByteArray &bytes, const QString &format)
{
    if (bytes.size() >= 4 && (bytes.startsWith("PK") || bytes.contains('\0')))
        return failure(format, QStringLiteral("不是文本文件：请选择 txt / md / docx / pdf"));
    const QString text = QString::fromUtf8(bytes).left(DocTextLimits::maxText);
    if (text.trimmed().isEmpty())
        return failure(format, QStringLiteral("文档内容为空"));
    return {text, format, std::nullopt};
}

QString codePointText(const QString &digits, int base)
{
    bool ok = false;
    const qulonglong code = digits.toULongLong(&ok, base);
    if (!ok || code > 0x10FFFF)
        throw std::runtime_error("character reference out of range");
    const char32_t point = char32_t(code);
    return QString::fromUcs4(&point, 1);
}

QString replaceReferences(const QString &text, const QRegularExpression &pattern, int base)
{
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text)) {
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += codePointText(match.captured(1), base);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Numeric references first, then the named ones, "&amp;" last so nothing decodes twice.
QString decodeXmlEntities(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("&#x([0-9A-Fa-f]+);"));
    static const QRegularExpression decimal(QStringLiteral("&#(\\d+);"));
    QString out = replaceReferences(replaceReferences(text, hex, 16), decimal, 10);
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

bool isWordChar(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

// Calls `content` with what lies between each element "<name …>" and its first following
// "</name>" (white space allowed before the ">"), in document order, as the lazy pattern
// "<name\b[^>]*>(.*?)</name\s*>" would match them; found by plain searching, so that
// hostile XML cannot make the search quadratic.
template<class F>
void forEachElement(QStringView xml, QStringView name, F content)
{
    const QString open = QLatin1Char('<') + name.toString();
    const QString close = QStringLiteral("</") + name.toString();
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = xml.indexOf(open, pos);
        if (start < 0)
            return;
        const qsizetype afterName = start + open.size();
        if (afterName < xml.size() && isWordChar(xml[afterName])) {
            pos = afterName;
            continue;
        }
        const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), afterName);
        if (tagEnd < 0)
            return;
        // The first closing tag after the opening one; with none, no later element closes.
        qsizetype closeAt = tagEnd + 1;
        qsizetype closeEnd = -1;
        while (closeEnd < 0) {
            closeAt = xml.indexOf(close, closeAt);
            if (closeAt < 0)
                return;
            qsizetype k = closeAt + close.size();
            while (k < xml.size() && xml[k].isSpace() && xml[k].unicode() < 128)
                ++k;
            if (k < xml.size() && xml[k] == QLatin1Char('>'))
                closeEnd = k + 1;
            else
                closeAt += close.size();
        }
        content(xml.sliced(tagEnd + 1, closeAt - tagEnd - 1));
        pos = closeEnd;
    }
}

// The text runs of each paragraph, joined; empty paragraphs left out. Nothing else of the
// XML is read.
QString docxXmlToText(const QString &xml)
{
    QStringList lines;
    forEachElement(xml, u"w:p", [&lines](QStringView paragraph) {
        QString line;
        forEachElement(paragraph, u"w:t", [&line](QStringView run) { line += decodeXmlEntities(run.toString()); });
        line.remove(QChar(u'\0'));
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    });
    return lines.join(QLatin1Char('\n'));
}

// The main part of a Word package, read up to the inflate cap; nothing when the package has
// none. Throws on a damaged entry.
std::optional<QByteArray> readDocumentXml(QuaZip &zip)
{
    if (!zip.setCurrentFile(QStringLiteral("word/document.xml"), QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly))
        throw std::runtime_error("entry cannot be opened");
    return readCapped(entry, DocTextLimits::maxInflated);
}

DocTextResult extractDocx(const QByteArray &bytes)
{
    const QString format = QStringLiteral("docx");
    QBuffer buffer;
    buffer.setData(bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return failure(format, QStringLiteral("不是有效的 docx 文档（可能已损坏或为 doc 旧格式）"));
    const std::optional<QByteArray> xml = readDocumentXml(zip);
    if (!xml)
        return failure(format, QStringLiteral("docx 缺少正文部件（word/document.xml）"));
    const QString text = docxXmlToText(QString::fromUtf8(*xml));
    if (text.trimmed().isEmpty())
        return failure(format, QStringLiteral("docx 中未提取到文字"));
    return {text.left(DocTextLimits::maxText), format, std::nullopt};
}

DocTextResult dispatch(const QString &fileName, const QByteArray &bytes)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".docx")))
        return extractDocx(bytes);
    if (name.endsWith(QLatin1String(".pdf")))
        return extractPdfText(bytes);
    if (name.endsWith(QLatin1String(".md")) || name.endsWith(QLatin1String(".markdown")))
        return extractPlain(bytes, QStringLiteral("md"));
    return extractPlain(bytes, QStringLiteral("txt"));
}

}  // namespace

DocTextResult extractDocText(const QString &fileName, const QByteArray &bytes)
{
    try {
        return dispatch(fileName, bytes);
    } catch (...) {
        return failure(QStringLiteral("txt"), QStringLiteral("文档读取失败，文件可能已损坏"));
    }
}
