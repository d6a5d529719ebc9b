#include "core/documents/doc_text_extract.h"

#include "core/documents/capped_inflate.h"
#include "core/documents/doc_text_meter.h"
#include "core/documents/pdf_text.h"
#include "core/platform/worker.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

DocTextResult failure(const QString &format, const QString &message)
{
    return {QString(), format, message};
}

// Text with a UTF-16 byte-order mark in its byte order (an odd last byte and unpaired
// surrogates become replacement characters); any other text as UTF-8 with malformed
// sequences replaced, a UTF-8 byte-order mark dropped.
std::optional<QString> decodePlain(const QByteArray &bytes)
{
    const auto decodeUtf16 = [&bytes](QStringDecoder::Encoding order) {
        QStringDecoder decoder(order, QStringDecoder::Flag::Stateless);
        return QString(decoder(QByteArrayView(bytes).sliced(2)));
    };
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringDecoder::Utf16BE);
    if (bytes.size() >= 4 && (bytes.startsWith("PK") || bytes.contains('\0')))
        return std::nullopt;
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes);
}

DocTextResult extractPlain(const QByteArray &bytes, const QString &format)
{
    const std::optional<QString> decoded = decodePlain(bytes);
    if (!decoded)
        return failure(format, QStringLiteral("不是文本文件：请选择 txt / md / docx / pdf"));
    const QString text = decoded->left(DocTextLimits::maxText);
    if (text.trimmed().isEmpty())
        return failure(format, QStringLiteral("文档内容为空"));
    return {text, format, std::nullopt};
}

// The character of a numeric reference ("#x4E2D" or "#20013"); nothing when it names no
// character (bad digits, a surrogate, beyond U+10FFFF).
std::optional<QString> referencedCharacter(QStringView reference)
{
    const bool hex = reference.startsWith(u"#x");
    const QStringView digits = reference.sliced(hex ? 2 : 1);
    bool ok = !digits.isEmpty();
    for (const QChar c : digits)
        ok = ok && c.unicode() < 128 && (hex ? isxdigit(c.unicode()) : isdigit(c.unicode()));
    const qulonglong code = ok ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t point = char32_t(code);
    return QString::fromUcs4(&point, 1);
}

// Character references and the five named ones, each decoded once in a single pass (so that
// "&amp;lt;" gives "&lt;" and "&#38;lt;" does not become "<"). A numeric reference that names
// no character is left out; anything else that only looks like a reference stays as it is.
QString decodeXmlEntities(QStringView text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9A-Za-z]+|lt|gt|quot|apos|amp);"));
    static const QHash<QString, QString> named = {
        {QStringLiteral("lt"), QStringLiteral("<")},    {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("amp"), QStringLiteral("&")},
    };
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &match : reference.globalMatch(text)) {
        out += text.sliced(last, match.capturedStart() - last);
        const QStringView name = match.capturedView(1);
        if (name.startsWith(u'#'))
            out += referencedCharacter(name).value_or(QString());
        else
            out += named.value(name.toString());
        last = match.capturedEnd();
    }
    out += text.sliced(last);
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
        forEachElement(paragraph, u"w:t", [&line](QStringView run) { line += decodeXmlEntities(run); });
        line.remove(QChar(u'\0'));
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    });
    return lines.join(QLatin1Char('\n'));
}

// The main part of a Word package, read up to the inflate cap and within the budget; nothing
// when the package has none. Throws on a damaged entry.
std::optional<QByteArray> readDocumentXml(QuaZip &zip, DocTextMeter &meter)
{
    if (!zip.setCurrentFile(QStringLiteral("word/document.xml"), QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly))
        throw std::runtime_error("entry cannot be opened");
    QByteArray xml = readCapped(entry, std::min(DocTextLimits::maxInflated, meter.inflateRoom() + 1));
    meter.spendInflated(xml.size());
    return xml;
}

DocTextResult extractDocx(const QByteArray &bytes, DocTextMeter &meter)
{
    const QString format = QStringLiteral("docx");
    QBuffer buffer;
    buffer.setData(bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return failure(format, QStringLiteral("不是有效的 docx 文档（可能已损坏或为 doc 旧格式）"));
    const std::optional<QByteArray> xml = readDocumentXml(zip, meter);
    if (!xml)
        return failure(format, QStringLiteral("docx 缺少正文部件（word/document.xml）"));
    const QString text = docxXmlToText(QString::fromUtf8(*xml));
    meter.checkpoint();
    if (text.trimmed().isEmpty())
        return failure(format, QStringLiteral("docx 中未提取到文字"));
    return {text.left(DocTextLimits::maxText), format, std::nullopt};
}

// The reader's format word for a file name.
QString formatOf(const QString &fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".docx")))
        return QStringLiteral("docx");
    if (name.endsWith(QLatin1String(".pdf")))
        return QStringLiteral("pdf");
    if (name.endsWith(QLatin1String(".md")) || name.endsWith(QLatin1String(".markdown")))
        return QStringLiteral("md");
    return QStringLiteral("txt");
}

DocTextResult dispatch(const QString &format, const QByteArray &bytes, DocTextMeter &meter)
{
    if (format == QLatin1String("docx"))
        return extractDocx(bytes, meter);
    if (format == QLatin1String("pdf"))
        return extractPdfText(bytes, meter);
    return extractPlain(bytes, format);
}

}  // namespace

DocTextResult extractDocText(const QString &fileName, const QByteArray &bytes, const DocTextBudget &budget,
                             const std::function<bool()> &cancelled)
{
    const QString format = formatOf(fileName);
    if (bytes.size() > budget.maxFileBytes)
        return failure(format, kDocTextOverBudget);
    try {
        DocTextMeter meter(budget, cancelled);
        return dispatch(format, bytes, meter);
    } catch (const DocTextStopped &stopped) {
        if (stopped.reason == DocTextStopped::Reason::cancelled)
            return failure(format, QStringLiteral("已取消读取文档"));
        return failure(format, kDocTextOverBudget);
    } catch (...) {
        return failure(QStringLiteral("txt"), QStringLiteral("文档读取失败，文件可能已损坏"));
    }
}

QFuture<DocTextResult> extractDocTextInBackground(const QString &fileName, const QByteArray &bytes,
                                                  const DocTextBudget &budget)
{
    return runOnWorker([fileName, bytes, budget](const WorkCancelled &cancelled) {
        return extractDocText(fileName, bytes, budget, cancelled);
    });
}
