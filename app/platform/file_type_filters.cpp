#include "platform/file_type_filters.h"

#include "core/files/file_names.h"

namespace {

struct TypeGroup
{
    const char16_t *label;
    QStringList extensions;
};

// The pictures the program takes, wherever a picture is picked.
const QStringList &pictureExtensions()
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp"),
                                        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("heif"),
                                        QStringLiteral("heic")};
    return extensions;
}

// The files an attachment comes in as, by group.
const QList<TypeGroup> &attachmentGroups()
{
    static const QList<TypeGroup> groups{
        {u"文档",
         {QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"),
          QStringLiteral("rtf"), QStringLiteral("wps")}},
        {u"表格", {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods"), QStringLiteral("csv")}},
        {u"演示文稿", {QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("odp")}},
        {u"图片", pictureExtensions()},
        {u"音频",
         {QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("ogg"),
          QStringLiteral("opus"), QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("amr")}},
        {u"压缩包",
         {QStringLiteral("zip"), QStringLiteral("7z"), QStringLiteral("rar"), QStringLiteral("tar"),
          QStringLiteral("gz"), QStringLiteral("tgz")}},
        {u"文本", {QStringLiteral("txt"), QStringLiteral("md")}},
    };
    return groups;
}

// The types a file is saved as, by extension; the backup's heads the list.
const QList<TypeGroup> &savedTypes()
{
    static const QList<TypeGroup> types{
        {u"Ombrel 备份", {QStringLiteral("ombak")}}, {u"Word 文档", {QStringLiteral("docx")}},
        {u"PNG 图片", {QStringLiteral("png")}},      {u"JPEG 图片", {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {u"PDF 文档", {QStringLiteral("pdf")}},      {u"文本", {QStringLiteral("txt")}},
    };
    return types;
}

QString filterOf(const QString &label, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension.toUpper();
    // No blank before the parenthesis: the desktop's portal chooser shows the name as all
    // that comes before it, blank included.
    return label + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString filterOf(const TypeGroup &group)
{
    return filterOf(QString::fromUtf16(group.label), group.extensions);
}

// The saved type of a suggested name, or null.
const TypeGroup *savedTypeOf(const QString &suggestedName)
{
    const QString extension = fileExtension(suggestedName).mid(1).toLower();
    if (extension.isEmpty())
        return nullptr;
    for (const TypeGroup &type : savedTypes()) {
        if (type.extensions.contains(extension))
            return &type;
    }
    return nullptr;
}

}  // namespace

namespace FileTypeFilters {

QString anyFile()
{
    return QStringLiteral("所有文件(*)");
}

QStringList forSaving(const QString &suggestedName)
{
    if (const TypeGroup *type = savedTypeOf(suggestedName))
        return {filterOf(*type), anyFile()};
    return {anyFile()};
}

QString defaultSuffix(const QString &suggestedName)
{
    return savedTypeOf(suggestedName) ? fileExtension(suggestedName).mid(1) : QString();
}

QStringList backups()
{
    return {filterOf(savedTypes().constFirst()), anyFile()};
}

QStringList attachments()
{
    QStringList every;
    QStringList filters;
    for (const TypeGroup &group : attachmentGroups()) {
        every << group.extensions;
        filters << filterOf(group);
    }
    filters.prepend(filterOf(QStringLiteral("常用附件"), every));
    filters << anyFile();
    return filters;
}

QStringList images()
{
    return {filterOf(QStringLiteral("图片"), pictureExtensions()), anyFile()};
}

QStringList documents()
{
    return {filterOf(QStringLiteral("文档"), {QStringLiteral("txt"), QStringLiteral("md"), QStringLiteral("markdown"),
                                              QStringLiteral("docx"), QStringLiteral("pdf")}),
            anyFile()};
}

}  // namespace FileTypeFilters
