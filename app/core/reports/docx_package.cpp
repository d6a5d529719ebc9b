/*
 * Packs the text of a Word document into a ZIP archive held in memory and returns its bytes. Two
 * fixed parts that describe the package go in ahead of the caller's text, and each part passes
 * through one helper that writes, closes and checks it. When a check fails, a DeviceError with a
 * message for the user is thrown, so no partial package is returned.
 */
#include "core/reports/docx_package.h"

#include "core/platform/device_error.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <utility>

namespace {

const QString kXmlDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

QString contentTypesXml()
{
    return kXmlDeclaration
           + QStringLiteral(
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/word/document.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
               "</Types>");
}

QString relationshipsXml()
{
    return kXmlDeclaration
           + QStringLiteral(
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
               "Target=\"word/document.xml\"/>"
               "</Relationships>");
}

// The archive must already be open for creating. It takes one entry at a time, so each file is
// closed before the next is opened.
void addEntry(QuaZip &zip, const QString &name, const QByteArray &content)
{
    QuaZipNewInfo info(name);
    // QuaZipNewInfo would otherwise take the current time, and equal documents would differ in
    // their bytes.
    info.dateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, info) || file.write(content) != content.size())
        throw DeviceError(QStringLiteral("无法生成 Word 文件"));
    file.close();
    // Closing finishes the compressed data, so a write error may show up only now.
    if (file.getZipError() != 0)
        throw DeviceError(QStringLiteral("无法生成 Word 文件"));
}

}  // namespace

QByteArray packDocx(const QString &documentXml)
{
    QByteArray bytes;
    {
        // The buffer writes straight into bytes. The inner scope destroys the archive and the
        // buffer before bytes is returned.
        QBuffer buffer(&bytes);
        QuaZip zip(&buffer);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            throw DeviceError(QStringLiteral("无法生成 Word 文件"));
        const std::pair<QString, QString> parts[] = {
            {QStringLiteral("[Content_Types].xml"), contentTypesXml()},
            {QStringLiteral("_rels/.rels"), relationshipsXml()},
            {QStringLiteral("word/document.xml"), documentXml},
        };
        for (const auto &[name, content] : parts)
            addEntry(zip, name, content.toUtf8());
        // Closing writes the ZIP's central directory, without which the archive cannot be read, so
        // its result is checked too.
        zip.close();
        if (zip.getZipError() != 0)
            throw DeviceError(QStringLiteral("无法生成 Word 文件"));
    }
    return bytes;
}
