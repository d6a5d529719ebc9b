#include "platform/file_type_filters.h"
#include "platform/qt_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The open and save dialogs open in the documents folder the desktop names, never in the
// pictures one: a Word report saved from the weekly page lands beside the user's other
// documents, and a file to attach is looked for there first.
TEST(QtFileDialogsStart, OpenAndSaveDialogsStartInTheDocumentsFolder)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString documents = config.filePath(QStringLiteral("文档"));
    const QString pictures = config.filePath(QStringLiteral("图片"));
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(pictures));
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\nXDG_PICTURES_DIR=\"%2\"\n").arg(documents, pictures).toUtf8());
    dirs.close();

    const QByteArray kept = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString start = QtFileSaveDialog::startPath(QStringLiteral("工作周报_2026-03-04.docx"));
    const QString openStart = QtFileDialogs::openStartFolder();
    if (kept.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", kept);

    EXPECT_EQ(start, QDir(documents).filePath(QStringLiteral("工作周报_2026-03-04.docx")));
    EXPECT_EQ(openStart, documents);
}

// A save dialog names the type of the file it saves, and an open dialog the types it is for;
// every one still offers all files.
TEST(FileTypeFiltersNames, EachDialogNamesItsTypesAndEndsWithEveryFile)
{
    struct Case
    {
        const char *what;
        QStringList filters;
        QString first;
        QString suffix;
    };
    const Case cases[] = {
        {"a backup", FileTypeFilters::forSaving(QStringLiteral("Ombrel备份-20261217-0930.ombak")),
         QStringLiteral("Ombrel 备份(*.ombak *.OMBAK)"), QStringLiteral("ombak")},
        {"a Word export", FileTypeFilters::forSaving(QStringLiteral("工作周报_2026-12-14.docx")),
         QStringLiteral("Word 文档(*.docx *.DOCX)"), QStringLiteral("docx")},
        {"an event card", FileTypeFilters::forSaving(QStringLiteral("事件卡.PNG")),
         QStringLiteral("PNG 图片(*.png *.PNG)"), QStringLiteral("PNG")},
        {"an unknown type", FileTypeFilters::forSaving(QStringLiteral("记录.xyz")), FileTypeFilters::anyFile(),
         QString()},
        {"no extension", FileTypeFilters::forSaving(QStringLiteral("记录")), FileTypeFilters::anyFile(), QString()},
        {"opening a backup", FileTypeFilters::backups(), QStringLiteral("Ombrel 备份(*.ombak *.OMBAK)"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.filters.first(), c.first);
        EXPECT_EQ(c.filters.last(), QStringLiteral("所有文件(*)"));
    }
    EXPECT_EQ(FileTypeFilters::defaultSuffix(QStringLiteral("工作周报.docx")), QStringLiteral("docx"));
    EXPECT_EQ(FileTypeFilters::defaultSuffix(QStringLiteral("事件卡.PNG")), QStringLiteral("PNG"));
    EXPECT_EQ(FileTypeFilters::defaultSuffix(QStringLiteral("记录.xyz")), QString());

    // Attachments: first every type a file comes in as, then each group, then every file.
    const QStringList attachments = FileTypeFilters::attachments();
    ASSERT_GE(attachments.size(), 3);
    EXPECT_EQ(attachments.last(), QStringLiteral("所有文件(*)"));
    for (const char *pattern : {"*.pdf", "*.DOCX", "*.xlsx", "*.pptx", "*.heic", "*.amr", "*.m4a", "*.zip", "*.md"})
        EXPECT_TRUE(attachments.first().contains(QLatin1String(pattern) + QLatin1Char(' '))
                    || attachments.first().contains(QLatin1String(pattern) + QLatin1Char(')')))
            << pattern;
    EXPECT_FALSE(attachments.first().contains(QStringLiteral("*.exe")));
}
