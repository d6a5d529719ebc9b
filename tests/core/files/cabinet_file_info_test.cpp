/*
 * Checks the texts shown about a cabinet file: its extension, type badge, category and size. The
 * extension found in a name is the input for both badge and category, so one table follows each
 * name through all three functions. Sizes are tested twice, first as formatting of plain byte
 * counts and then as the count found for a data address or a file on disk.
 */
#include "core/files/cabinet_file_info.h"

#include "cabinet_rows.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(CabinetFileInfo, ExtensionBadgeAndCategoryOfNames)
{
    struct Case
    {
        const char *name;
        const char *ext;
        const char *badge;
        const char *category;
    };
    // The extension is what follows the last dot, in lower case, so a name ending in a dot has
    // none and falls back to FILE. Old Office formats share the badge of their newer form. An
    // unknown extension becomes its own label in capitals, with the badge cut to four letters:
    // markdown gives MARK, but the category keeps MARKDOWN.
    const Case cases[] = {
        {"Report.PDF", "pdf", "PDF", "PDF 文档"},
        {"a.tar.gz", "gz", "GZ", "GZ"},
        {".env", "env", "ENV", "ENV"},
        {"name.", "", "FILE", "文件"},
        {"README", "", "FILE", "文件"},
        {"会议纪要.doc", "doc", "DOCX", "Word 文档"},
        {"表.XLS", "xls", "XLSX", "Excel 表格"},
        {"名单.csv", "csv", "CSV", "Excel 表格"},
        {"汇报.ppt", "ppt", "PPTX", "PPT 演示"},
        {"照片.JPEG", "jpeg", "JPG", "图片"},
        {"截图.png", "png", "PNG", "图片"},
        {"动图.gif", "gif", "GIF", "图片"},
        {"笔记.md", "md", "MD", "文本"},
        {"说明.txt", "txt", "TXT", "文本"},
        {"notes.markdown", "markdown", "MARK", "MARKDOWN"},
        {"包.zip", "zip", "ZIP", "ZIP"},
    };
    for (const Case &c : cases) {
        const QString ext = fileExtOf(QString::fromUtf8(c.name));
        EXPECT_EQ(ext, QString::fromUtf8(c.ext)) << c.name;
        EXPECT_EQ(typeLabelOf(ext), QString::fromUtf8(c.badge)) << c.name;
        EXPECT_EQ(typeCategoryLabel(ext), QString::fromUtf8(c.category)) << c.name;
    }
}

TEST(CabinetFileInfo, SizeTextPicksTheUnitBeforeRounding)
{
    struct Case
    {
        qint64 bytes;
        const char *expected;
    };
    // The unit follows from the exact byte count, so one byte below a megabyte is still in KB and
    // rounds to 1024 KB. KB values show one decimal below 10240 bytes and none from there on,
    // hence 10.0 KB beside 10 KB. A negative count stands for an unknown size and gives a dash.
    const Case cases[] = {
        {-1, "—"},
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {10239, "10.0 KB"},
        {10240, "10 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {5 * 1048576 + 524288, "5.5 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFileSize(c.bytes), QString::fromUtf8(c.expected)) << c.bytes;
}

TEST(CabinetFileInfo, SizeOfDataAddressesAndLocalFiles)
{
    TempHome home;
    const QString onDisk = home.filePath(QStringLiteral("seven.bin"));
    {
        // The inner block closes the file, which flushes the seven bytes to disk before their size
        // is asked for.
        QFile file(onDisk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1234567");
    }
    struct Case
    {
        QString path;
        std::optional<qint64> expected;
    };
    // A data address is measured by its Base64 part: 12 characters give 9 bytes, less one for the
    // padding sign, so 8; QQ== gives 3 less 2, so 1. Nothing after the comma is a size of 0, while
    // an address without a comma has no size at all, like a missing file.
    const Case cases[] = {
        {QString(), std::nullopt},
        {QStringLiteral("data:text/plain;base64,QUJDREVGR0g="), 8},  // 12 characters, one "="
        {QStringLiteral("data:text/plain;base64,QQ=="), 1},
        {QStringLiteral("data:text/plain;base64,"), 0},
        {QStringLiteral("data:text/plain;base64"), std::nullopt},
        {onDisk, 7},
        {home.filePath(QStringLiteral("gone.bin")), std::nullopt},
    };
    for (const Case &c : cases) {
        const Attachment file = cabinetFileRow(1, QStringLiteral("f.bin"), {.path = c.path});
        EXPECT_EQ(attachmentSizeBytes(file), c.expected) << c.path.toStdString();
    }
    EXPECT_EQ(fileSizeText(cabinetFileRow(1, QStringLiteral("f"), {.path = home.filePath(QStringLiteral("gone"))})),
              QStringLiteral("—"));
}
