#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <vector>

// Reads an exported Word package back for the tests: its ZIP entries, and the body of
// word/document.xml as one line per paragraph or table.

struct ZipEntry
{
    QString name;
    QByteArray content;
    int method = 0;
    QFile::Permissions permissions;
};

inline std::vector<ZipEntry> zipEntries(QByteArray bytes)
{
    std::vector<ZipEntry> entries;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        entries.push_back({info.name, file.readAll(), info.method, info.getPermissions()});
        file.close();
    }
    return entries;
}

inline QString documentXmlOf(const QByteArray &docx)
{
    for (const ZipEntry &entry : zipEntries(docx)) {
        if (entry.name == QStringLiteral("word/document.xml"))
            return QString::fromUtf8(entry.content);
    }
    return {};
}

// The XML parser's complaint, or "" for well-formed XML.
inline QString xmlError(const QString &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// One line per body element: "table", "rule" (a paragraph with a bottom border), "empty" (a
// paragraph without a run), or the paragraph's alignment, font, size, "b" when bold, colour,
// "firstLine=N" / "right=N" indents and "|" + its text.
inline QStringList bodyLines(const QString &documentXml)
{
    QStringList lines;
    QXmlStreamReader reader(documentXml);
    QString align;   // the summary reads alignment, indent, then the run's looks,
    QString indent;  // whatever order the properties are written in
    QString style;
    QString text;
    bool hasRun = false;
    bool border = false;
    int tableDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString name = reader.name().toString();
        if (reader.isEndElement()) {
            if (name == QStringLiteral("tbl") && --tableDepth == 0)
                lines << QStringLiteral("table");
            else if (name == QStringLiteral("p") && tableDepth == 0)
                lines << (border   ? QStringLiteral("rule")
                          : hasRun ? (align + indent + style).trimmed() + QStringLiteral("|") + text
                                   : QStringLiteral("empty"));
            continue;
        }
        if (!reader.isStartElement())
            continue;
        if (name == QStringLiteral("tbl"))
            ++tableDepth;
        if (tableDepth > 0)
            continue;  // table content is checked on its own
        const QXmlStreamAttributes attrs = reader.attributes();
        const QString val = attrs.value(QStringLiteral("w:val")).toString();
        if (name == QStringLiteral("p")) {
            hasRun = border = false;
            align.clear();
            indent.clear();
            style.clear();
            text.clear();
        } else if (name == QStringLiteral("jc")) {
            align = val + u' ';
        } else if (name == QStringLiteral("color") || name == QStringLiteral("sz")) {
            style += val + u' ';
        } else if (name == QStringLiteral("bottom")) {
            border = true;
        } else if (name == QStringLiteral("ind")) {
            for (const QXmlStreamAttribute &a : attrs)
                indent += a.name().toString() + u'=' + a.value().toString() + u' ';
        } else if (name == QStringLiteral("r")) {
            hasRun = true;
        } else if (name == QStringLiteral("rFonts")) {
            style += attrs.value(QStringLiteral("w:eastAsia")).toString() + u' ';
        } else if (name == QStringLiteral("b")) {
            style += QStringLiteral("b ");
        } else if (name == QStringLiteral("t")) {
            text += reader.readElementText();
        }
    }
    return lines;
}
