#include "core/platform/native_path.h"

#include <QStringDecoder>
#include <QUrl>

namespace {

constexpr char16_t kRawByteBase = 0xDC00;

// Whether the character at `at` stands for a raw byte: a low surrogate of that range that
// no high surrogate comes before (a decoded text holds low surrogates only in pairs).
bool rawByteAt(const QString &text, qsizetype at)
{
    const char16_t c = text.at(at).unicode();
    return c >= 0xDC80 && c <= 0xDCFF && !(at > 0 && text.at(at - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence that starts at `at`, 0 when none does.
qsizetype utf8SequenceAt(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t lowest = 0;
    char32_t point = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and points past Unicode are not UTF-8.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

namespace NativePath {

QString fromBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = utf8SequenceAt(bytes, at);
        if (length == 0) {
            text.append(QChar(char16_t(kRawByteBase + static_cast<unsigned char>(bytes.at(at)))));
            ++at;
            continue;
        }
        text.append(QString::fromUtf8(bytes.constData() + at, length));
        at += length;
    }
    return text;
}

QByteArray toBytes(const QString &path)
{
    if (!hasRawBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!rawByteAt(path, i))
            continue;
        bytes += QStringView(path).mid(from, i - from).toUtf8();
        bytes += char(path.at(i).unicode() - kRawByteBase);
        from = i + 1;
    }
    bytes += QStringView(path).mid(from).toUtf8();
    return bytes;
}

bool hasRawBytes(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (rawByteAt(path, i))
            return true;
    }
    return false;
}

QString fromLocalUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // The path's bytes as the address carried them, each percent sign decoded once; Qt's own
    // reading serves every address whose bytes are UTF-8 (and one of another machine).
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    const QString path = fromBytes(QByteArray::fromPercentEncoding(encoded));
    const bool here = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    return hasRawBytes(path) && here ? path : url.toLocalFile();
}

QString readableName(const QString &name)
{
    if (!hasRawBytes(name))
        return name;
    const QByteArray bytes = toBytes(name);
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    if (gb18030.isValid()) {
        const QString decoded = gb18030.decode(bytes);
        if (!gb18030.hasError() && !decoded.contains(QChar::ReplacementCharacter) && !decoded.contains(QChar(0x1A)))
            return decoded;
    }
    QString readable = name;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        if (rawByteAt(name, i))
            readable[i] = QChar(char16_t(name.at(i).unicode() - kRawByteBase));
    }
    return readable;
}

}  // namespace NativePath
