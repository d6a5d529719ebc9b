#include "core/documents/pdf_text.h"

#include "core/documents/capped_inflate.h"
#include "core/documents/doc_text_meter.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A code point in the CJK Unified Ideographs or the CJK Symbols and Punctuation block.
bool hasIdeograph(const QString &text)
{
    for (const char32_t point : text.toUcs4()) {
        if ((point >= 0x4E00 && point <= 0x9FFF) || (point >= 0x3000 && point <= 0x303F))
            return true;
    }
    return false;
}

QString latin1(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.data(), bytes.size());
}

// Writers that put UTF-8 into literal strings get it back when it decodes strictly and
// holds Chinese; anything else keeps its characters as they are.
QString maybeUtf8Literal(const QString &chars)
{
    QByteArray bytes;
    bytes.reserve(chars.size());
    bool ascii = true;
    for (const QChar c : chars) {
        if (c.unicode() > 255)
            return chars;
        ascii = ascii && c.unicode() < 128;
        bytes.append(char(c.unicode()));
    }
    if (ascii)
        return chars;
    QStringDecoder strict(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = strict(bytes);
    if (strict.hasError() || !hasIdeograph(decoded))
        return chars;
    return decoded;
}

// A literal string starting at the "(" at `pos`; moves `pos` past its closing ")".
QString readLiteralString(const QByteArray &c, qsizetype &pos)
{
    QString out;
    int depth = 1;
    qsizetype i = pos + 1;
    const qsizetype n = c.size();
    while (i < n) {
        const char ch = c[i];
        if (ch == '\\') {
            if (i + 1 >= n) {
                i = n;
                break;
            }
            const char next = c[i + 1];
            i += 2;
            switch (next) {
            case 'n':
                out += QChar(u'\n');
                break;
            case 'r':
                out += QChar(u'\r');
                break;
            case 't':
                out += QChar(u'\t');
                break;
            case 'b':
                out += QChar(u'\b');
                break;
            case 'f':
                out += QChar(u'\f');
                break;
            default:
                if (isOctal(next)) {
                    int code = next - '0';
                    for (int digits = 1; digits < 3 && i < n && isOctal(c[i]); ++digits, ++i)
                        code = code * 8 + (c[i] - '0');
                    out += QChar(char16_t(code));
                } else {
                    out += QChar(char16_t(uchar(next)));
                }
            }
            continue;
        }
        ++i;
        if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            if (--depth == 0)
                break;
        }
        out += QChar(char16_t(uchar(ch)));
    }
    pos = i;
    return maybeUtf8Literal(out);
}

// A hexadecimal string starting at the "<" at `pos`; moves `pos` past its ">".
QString readHexString(const QByteArray &c, qsizetype &pos)
{
    QByteArray digits;
    qsizetype i = pos + 1;
    for (; i < c.size() && c[i] != '>'; ++i) {
        if (hexValue(c[i]) >= 0)
            digits.append(c[i]);
    }
    pos = i < c.size() ? i + 1 : i;
    if (digits.isEmpty())
        return {};
    if (digits.size() % 2)
        digits.append('0');
    QByteArray bytes;
    for (qsizetype k = 0; k < digits.size(); k += 2)
        bytes.append(char(hexValue(digits[k]) * 16 + hexValue(digits[k + 1])));
    if (bytes.size() == 1)
        return latin1(bytes);

    QString units;
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        units += QChar(char16_t(uchar(bytes[k]) << 8 | uchar(bytes[k + 1])));
    const bool marked =
        (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) || (uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE);
    if (marked)
        return units.mid(1);
    return hasIdeograph(units) ? units : latin1(bytes);
}

// Reads a string at `pos` into the pending list when one starts there ("(" or a "<" that
// does not open a dictionary) and tells whether it did; "<<" and a final "<" are passed over.
bool readStringAt(const QByteArray &c, qsizetype &pos, QStringList &pending)
{
    if (c[pos] == '(') {
        pending << readLiteralString(c, pos);
        return true;
    }
    if (c[pos] != '<')
        return false;
    if (pos + 1 < c.size() && c[pos + 1] != '<')
        pending << readHexString(c, pos);
    else
        pos += pos + 1 < c.size() ? 2 : 1;
    return true;
}

void skipArray(const QByteArray &c, qsizetype &pos, QStringList &pending)
{
    int depth = 1;
    ++pos;
    while (pos < c.size() && depth > 0) {
        if (readStringAt(c, pos, pending))
            continue;
        if (c[pos] == '[')
            ++depth;
        else if (c[pos] == ']')
            --depth;
        ++pos;
    }
}

void applyOperator(QByteArrayView op, QString &out, QStringList &pending)
{
    if (op == "Tj" || op == "TJ") {
        out += pending.join(QString());
    } else if (op == "'" || op == "\"") {
        out += QChar(u'\n');
        out += pending.join(QString());
    } else if (op == "Td" || op == "TD" || op == "T*" || op == "ET") {
        out += QChar(u'\n');
    }
    pending.clear();
}

// The data of a zlib stream inflated (capped, and counted against the budget), else the data
// as it is.
QByteArray tryInflate(QByteArrayView data, DocTextMeter &meter)
{
    const qsizetype cap = std::min(DocTextLimits::maxInflated, meter.inflateRoom() + 1);
    if (std::optional<QByteArray> inflated = inflateZlibCapped(data, cap)) {
        meter.spendInflated(inflated->size());
        return *std::move(inflated);
    }
    return data.toByteArray();
}

bool atStreamBoundary(const QByteArray &file, qsizetype keyword)
{
    if (keyword == 0)
        return true;
    const char before = file[keyword - 1];
    return before == '\n' || before == '\r' || before == '>' || before == ' ';
}

// Adds the text of each stream to the pieces, in file order, until the collected text passes
// its cap; the meter may stop it earlier.
void scanStreams(const QByteArray &file, DocTextMeter &meter, QStringList &pieces)
{
    qsizetype collected = 0;
    qsizetype pos = 0;
    while (true) {
        meter.checkpoint();
        const qsizetype keyword = file.indexOf("stream", pos);
        if (keyword < 0)
            break;
        pos = keyword + 6;
        if (!atStreamBoundary(file, keyword))
            continue;
        qsizetype start = pos;
        if (start < file.size() && file[start] == '\r')
            ++start;
        if (start < file.size() && file[start] == '\n')
            ++start;
        const qsizetype end = file.indexOf("endstream", start);
        if (end < 0)
            break;
        pos = end + 9;
        if (end == start)
            continue;
        const QByteArray content = tryInflate(QByteArrayView(file).sliced(start, end - start), meter);
        const QString text = collectPdfText(content, &meter);
        if (!text.trimmed().isEmpty()) {
            pieces << text;
            collected += text.size();
        }
        if (collected > DocTextLimits::maxPdfCollected)
            break;
    }
}

// The pieces of text of all streams. Running out of budget ends the scan like the cap of the
// collected text does, and throws DocTextStopped only when no text was found before.
QStringList collectStreams(const QByteArray &file, DocTextMeter &meter)
{
    QStringList pieces;
    try {
        scanStreams(file, meter, pieces);
    } catch (const DocTextStopped &stopped) {
        if (stopped.reason == DocTextStopped::Reason::cancelled || pieces.isEmpty())
            throw;
    }
    return pieces;
}

// The share of characters that no font decoding could have meant: controls other than the
// line feed, and the private use area.
double unreadableShare(const QString &text)
{
    qsizetype unreadable = 0;
    for (const char32_t point : text.toUcs4()) {
        if ((point < 0x20 && point != '\n') || (point >= 0xE000 && point <= 0xF8FF))
            ++unreadable;
    }
    return double(unreadable) / double(text.size());
}

}  // namespace

QString collectPdfText(const QByteArray &c, const DocTextMeter *meter)
{
    QString out;
    QStringList pending;
    qsizetype pos = 0;
    for (quint32 steps = 1; pos < c.size(); ++steps) {
        if (meter && steps % (1u << 16) == 0)
            meter->checkpoint();
        const char ch = c[pos];
        if (readStringAt(c, pos, pending))
            continue;
        if (ch == '[') {
            skipArray(c, pos, pending);
        } else if (isLetter(ch)) {
            const qsizetype start = pos;
            while (pos < c.size() && isLetter(c[pos]))
                ++pos;
            if (pos < c.size() && c[pos] == '*')
                ++pos;
            applyOperator(QByteArrayView(c).sliced(start, pos - start), out, pending);
        } else if (ch == '\'' || ch == '"') {
            applyOperator(QByteArrayView(c).sliced(pos, 1), out, pending);
            ++pos;
        } else {
            if (ch == '\n')
                pending.clear();
            ++pos;
        }
    }
    return out;
}

DocTextResult extractPdfText(const QByteArray &bytes, DocTextMeter &meter)
{
    const QString format = QStringLiteral("pdf");
    if (bytes.size() <= 4 || !bytes.startsWith("%PDF"))
        return {QString(), format, QStringLiteral("不是有效的 PDF 文件（可能已损坏）")};

    static const QRegularExpression manyBreaks(QStringLiteral("\n{3,}"));
    QString text = collectStreams(bytes, meter).join(QLatin1Char('\n'));
    text.replace(manyBreaks, QStringLiteral("\n\n"));
    text = text.left(DocTextLimits::maxText);
    if (text.trimmed().isEmpty()) {
        return {QString(), format,
                QStringLiteral("PDF 没有可提取的文本层（可能是扫描件/图片型 PDF），请改用 docx/txt，"
                               "或对页面截图后用附件的「识别文字」")};
    }
    if (unreadableShare(text) > 0.2)
        return {QString(), format, QStringLiteral("该 PDF 的字体编码不支持直接提取文字，请转换为 docx/txt 后再试")};
    return {text, format, std::nullopt};
}
