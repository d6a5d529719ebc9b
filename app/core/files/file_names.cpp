/*
 * Turns names that come from outside into names that can be written on disk, and checks the paths
 * built from them. A safe component is made in a fixed order: characters are dropped or replaced,
 * the ends trimmed, the length cut, and a Windows device name prefixed last. For a whole file name
 * the extension is split off first and judged apart, so cutting a long name cannot lose it.
 * Joining a name to a folder is a separate check, which throws instead of repairing.
 */
#include "core/files/file_names.h"

#include "core/platform/device_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Counted in bytes, not characters: fifty Chinese characters of three bytes each fill it. The
// extension that safeFileName adds comes on top, up to 11 bytes more.
constexpr qsizetype kMaxComponentUtf8Bytes = 150;

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool isForbiddenOnWindows(char32_t c)
{
    switch (c) {
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'|':
    case U'?':
    case U'*':
        return true;
    default:
        return false;
    }
}

bool isControlOrFormat(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString withoutBadCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Goes by whole code points, so a format character stored as a surrogate pair is recognised
    // and no pair is split.
    for (char32_t c : text.toUcs4()) {
        if (isControlOrFormat(c))
            continue;
        if (c == U'/' || c == U'\\' || isForbiddenOnWindows(c))
            c = U'_';
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

// Blanks around the name, and dots at either end: a leading dot makes a hidden file (and
// "." or ".."), trailing dots and blanks are dropped by Windows.
QString trimmedEnds(QString text)
{
    text = text.trimmed();
    qsizetype begin = 0;
    // One loop takes both dots and blanks because they can alternate: ". .a" becomes "a".
    while (begin < text.size() && (text[begin] == QLatin1Char('.') || text[begin].isSpace()))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && (text[end - 1] == QLatin1Char('.') || text[end - 1].isSpace()))
        --end;
    return text.mid(begin, end - begin);
}

// Cuts at a code point boundary so that the UTF-8 form has at most maxBytes bytes.
QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = text.mid(i, units).toUtf8().size();
        // A character that would pass the limit is left out whole: with 148 of 150 bytes used, a
        // three-byte one ends the loop.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

bool isWindowsDeviceName(const QString &component)
{
    static const QRegularExpression device(
        QRegularExpression::anchoredPattern(QStringLiteral("con|prn|aux|nul|com[1-9]|lpt[1-9]")),
        QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot counts, so "nul.tar" and "con .txt" match while "console"
    // does not.
    const QString stem = component.section(QLatin1Char('.'), 0, 0).trimmed();
    return device.match(stem).hasMatch();
}

}  // namespace

QString fileExtension(const QString &name)
{
    qsizetype start = name.size();
    while (start > 0 && !isSeparator(name[start - 1]))
        --start;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // In "a.b/c" the last dot is at 1 and the component starts at 4, so the dot belongs to the
    // folder. The -1 for no dot at all ends here too.
    if (dot <= start)
        return {};
    return name.mid(dot);
}

QString storedExtension(const QString &name)
{
    // Anchored on the whole text: "$" alone would also match before a final line break.
    static const QRegularExpression shortAlphanumeric(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.[A-Za-z0-9]{1,10}")));
    const QString extension = fileExtension(name);
    return shortAlphanumeric.match(extension).hasMatch() ? extension : QString();
}

QString safeFileNameComponent(const QString &text, const QString &fallback)
{
    QString component = trimmedEnds(withoutBadCharacters(text));
    // The cut can leave a dot or blank from inside the name at its end, so the ends are trimmed
    // again.
    component = trimmedEnds(cutToUtf8Bytes(component, kMaxComponentUtf8Bytes));
    // The fallback is returned as it stands, without the steps above or the device-name check
    // below.
    if (component.isEmpty())
        return fallback;
    if (isWindowsDeviceName(component))
        component.prepend(QLatin1Char('_'));
    return component;
}

QString safeFileName(const QString &name, const QString &fallbackBase)
{
    // The full extension comes off even when storedExtension refuses it: "report.p-f" becomes
    // "report".
    const QString base = name.chopped(fileExtension(name).size());
    return safeFileNameComponent(base, fallbackBase) + storedExtension(name);
}

QString pathInFolder(const QString &folder, const QString &fileName)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(cleanFolder + QLatin1Char('/') + fileName);
    const bool single = !fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))
                        && !fileName.contains(QLatin1Char('\\')) && fileName != QLatin1String(".")
                        && fileName != QLatin1String("..");
    // The folder was cleaned as well, so one given with a trailing slash still compares equal.
    if (!single || QFileInfo(path).path() != cleanFolder)
        throw DeviceError(QStringLiteral("文件名无效：%1").arg(fileName));
    return path;
}

bool isImageName(const QString &name)
{
    static const QStringList kImageEndings = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                              QStringLiteral(".gif"), QStringLiteral(".webp"), QStringLiteral(".heic"),
                                              QStringLiteral(".bmp")};
    // Only the ending is compared, so ".jpg" alone counts, though fileExtension finds no extension
    // in it.
    const QString lower = name.toLower();
    for (const QString &ending : kImageEndings) {
        if (lower.endsWith(ending))
            return true;
    }
    return false;
}
