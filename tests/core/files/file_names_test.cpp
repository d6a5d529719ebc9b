/*
 * Checks the functions that turn names into extensions, file names and paths. Tables of NameCase
 * rows drive three of the tests, and a failing row prints its input. The hostile-name test feeds
 * the result of safeFileName to pathInFolder, so the two must agree on what a single component is:
 * pathInFolder throws DeviceError for a name it refuses.
 */
#include "core/files/file_names.h"
#include "core/platform/device_error.h"
#include "support/file_fixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Both texts are UTF-8 and go through QString::fromUtf8 before use, so Chinese names can stand in
// the tables.
struct NameCase
{
    const char *name;
    const char *expected;
};

}  // namespace

TEST(FileNames, ExtensionRunsFromTheLastDotOfTheLastComponentWithCaseKept)
{
    // A dot starts an extension only if something stands before it in the last component: ".env"
    // gives nothing, while the second dot of ".." gives ".". A backslash ends a component just as
    // a slash does, so "dir\\.hidden" is judged as ".hidden".
    const NameCase cases[] = {
        {"Report.PDF", ".PDF"},
        {"a.tar.gz", ".gz"},
        {".env", ""},
        {"noext", ""},
        {"name.", "."},
        {"..", "."},
        {"dir.v2/file", ""},
        {"dir\\.hidden", ""},
        {"docs/报告.docx", ".docx"},
        {"", ""},
        {"photo.jpg.txt", ".txt"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(fileExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(FileNames, StoredExtensionKeepsOnlyShortAlphanumericExtensions)
{
    // Ten characters after the dot pass and eleven give an empty result, not a shortened one. The
    // row with a newline guards against a pattern ending in a plain $, which would also match
    // before a final newline.
    const NameCase cases[] = {
        {"Report.PDF", ".PDF"}, {"a.tar.gz", ".gz"}, {"x.docx", ".docx"},
        {"name.", ""},          {".env", ""},        {"x.abcdefghij", ".abcdefghij"},
        {"x.abcdefghijk", ""},  {"x.p g", ""},       {"x.文档", ""},
        {"x.jp-g", ""},         {"x.png\n", ""},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(storedExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(FileNames, HostileNamesBecomeOneSafeComponentInsideTheFolder)
{
    // cleanPath settles doubled slashes first, because the folder is later compared as text with
    // the path that QFileInfo returns.
    const QString folder = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/box"));
    for (const QString &name : hostileNames()) {
        const QString safe = safeFileName(name, QStringLiteral("附件"));
        const std::string shown = name.toStdString();
        EXPECT_FALSE(safe.isEmpty()) << shown;
        EXPECT_FALSE(safe.contains(QLatin1Char('/')) || safe.contains(QLatin1Char('\\'))) << shown;
        EXPECT_FALSE(safe.startsWith(QLatin1Char('.'))) << shown;
        // The limit counts UTF-8 bytes, not QString units, so a Chinese character usually costs
        // three.
        EXPECT_LE(safe.toUtf8().size(), 161) << shown;
        for (QChar c : safe)
            EXPECT_NE(c.category(), QChar::Other_Control) << shown;
        const QString path = pathInFolder(folder, safe);
        EXPECT_EQ(QFileInfo(path).path(), folder) << shown;
    }
}

TEST(FileNames, SafeComponentsReadAsExpected)
{
    // "con" and "lpt1" are device names on Windows, even with an extension, hence the leading
    // underscore. Dropping the newline of "con\n" must not let the name slip past that check.
    const NameCase cases[] = {
        {"a/b", "a_b"},   {"con\n", "_con"},         {"...", "fallback"},      {"  report  ", "report"},
        {"", "fallback"}, {"lpt1.txt", "_lpt1.txt"}, {"q?:*.png", "q___.png"}, {"报告", "报告"},
    };
    for (const NameCase &c : cases) {
        EXPECT_EQ(safeFileNameComponent(QString::fromUtf8(c.name), QStringLiteral("fallback")),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(FileNames, LongNamesAreCutWithoutSplittingCharactersAndKeepTheirExtension)
{
    const QString name = QString(300, QChar(0x957F)) + QStringLiteral(".png");
    const QString safe = safeFileName(name, QStringLiteral("附件"));
    EXPECT_TRUE(safe.endsWith(QStringLiteral(".png")));
    // chopped(4) takes off ".png". The 300 characters would need 900 bytes; 50 whole ones remain.
    EXPECT_EQ(safe.chopped(4), QString(50, QChar(0x957F)));  // 50 x 3 bytes
}

TEST(FileNames, PathInFolderRefusesAnythingButOneComponent)
{
    // The backslash is refused too, although Linux allows it inside a file name.
    for (const char *bad : {"", ".", "..", "a/b", "../x", "a\\b"})
        EXPECT_THROW(pathInFolder(QStringLiteral("/tmp/box"), QString::fromUtf8(bad)), DeviceError) << bad;
    EXPECT_EQ(pathInFolder(QStringLiteral("/tmp/box/"), QStringLiteral("a1.png")), QStringLiteral("/tmp/box/a1.png"));
}

TEST(FileNames, ImageNamesAreRecognisedByTheirEndingInAnyCase)
{
    for (const char *image : {"IMG.JPG", "scan.heic", "a.jpeg", "b.Png", "c.gif", "d.webp", "e.bmp"})
        EXPECT_TRUE(isImageName(QString::fromUtf8(image))) << image;
    // The last ending decides, and it needs both a dot and letters: "jpg" lacks the first, "png."
    // the second.
    for (const char *other : {"photo.jpg.txt", "report.pdf", "jpg", "png.", ""})
        EXPECT_FALSE(isImageName(QString::fromUtf8(other))) << other;
}
