/*
 * Derives the display texts of a cabinet file from its name and its path. The extension comes from
 * fileExtOf, whose lower-cased result is what the label and category functions compare against.
 * Sizes go from attachmentSizeBytes, which measures inline data or asks the disk, to
 * formatFileSize; an unknown size stays an empty optional until fileSizeText turns it into a dash.
 */
#include "core/files/cabinet_file_info.h"

#include <QFileInfo>

QString fileExtOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end counts as no extension, the same as no dot at all.
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot + 1).toLower();
}

QString typeLabelOf(const QString &ext)
{
    // Expects lower case, as fileExtOf gives it: "PDF" would miss these comparisons. Old and new
    // Office formats share one label.
    if (ext == u"docx" || ext == u"doc")
        return QStringLiteral("DOCX");
    if (ext == u"pdf")
        return QStringLiteral("PDF");
    if (ext == u"xlsx" || ext == u"xls")
        return QStringLiteral("XLSX");
    if (ext == u"pptx" || ext == u"ppt")
        return QStringLiteral("PPTX");
    if (ext == u"jpg" || ext == u"jpeg")
        return QStringLiteral("JPG");
    if (ext == u"png")
        return QStringLiteral("PNG");
    if (ext == u"txt")
        return QStringLiteral("TXT");
    if (ext.isEmpty())
        return QStringLiteral("FILE");
    // Cut to four characters to keep the badge short: "pages" becomes "PAGE".
    return ext.left(4).toUpper();
}

QString typeCategoryLabel(const QString &ext)
{
    static const QStringList images{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                    QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("heic"),
                                    QStringLiteral("bmp")};
    if (ext == u"docx" || ext == u"doc")
        return QStringLiteral("Word 文档");
    if (ext == u"pdf")
        return QStringLiteral("PDF 文档");
    // Here csv counts as a spreadsheet, while typeLabelOf still labels it "CSV".
    if (ext == u"xlsx" || ext == u"xls" || ext == u"csv")
        return QStringLiteral("Excel 表格");
    if (ext == u"pptx" || ext == u"ppt")
        return QStringLiteral("PPT 演示");
    if (images.contains(ext))
        return QStringLiteral("图片");
    if (ext == u"txt" || ext == u"md")
        return QStringLiteral("文本");
    if (ext.isEmpty())
        return QStringLiteral("文件");
    return ext.toUpper();
}

QString formatFileSize(qint64 bytes)
{
    if (bytes < 0)
        return QStringLiteral("—");
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    const double kb = double(bytes) / 1024.0;
    if (kb < 1024.0)
        return QStringLiteral("%1 KB").arg(kb, 0, 'f', kb < 10.0 ? 1 : 0);
    const double mb = kb / 1024.0;
    if (mb < 1024.0)
        return QStringLiteral("%1 MB").arg(mb, 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(mb / 1024.0, 0, 'f', 2);
}

std::optional<qint64> probeLocalFileSize(const QString &path)
{
    const QFileInfo info(path);
    // A directory exists too, but its size is not a file length, so it gives none.
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
}

std::optional<qint64> attachmentSizeBytes(const Attachment &file)
{
    const QString &path = file.path();
    if (path.isEmpty())
        return std::nullopt;
    if (path.startsWith(QLatin1String("data:"))) {
        // The payload starts after the first comma; without one there is nothing to measure and
        // the size is unknown.
        const qsizetype comma = path.indexOf(QLatin1Char(','));
        if (comma < 0)
            return std::nullopt;
        const qint64 n = path.size() - comma - 1;
        const qint64 pad =
            path.endsWith(QLatin1String("==")) && n >= 2 ? 2 : (path.endsWith(QLatin1Char('=')) && n >= 1 ? 1 : 0);
        // Four Base64 characters carry three bytes, less the padding: "QUJD" gives 4 * 3 / 4 = 3,
        // "QUI=" gives 3 * 3 / 4 = 2 and "QQ==" gives 2 * 3 / 4 = 1. The length is found without
        // decoding the data.
        return (n - pad) * 3 / 4;
    }
    return probeLocalFileSize(path);
}

QString fileSizeText(const Attachment &file)
{
    const std::optional<qint64> bytes = attachmentSizeBytes(file);
    // Tests whether a size is known, not whether it is zero: an empty file reads "0 B".
    return bytes ? formatFileSize(*bytes) : QStringLiteral("—");
}
