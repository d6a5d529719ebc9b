/*
 * Checks how attachment copies are named, stored, read back and deleted, using real files under a
 * temporary home. The fixture's clock stands still, so repeated stores in one test fall in the
 * same millisecond and compete for one name. Most tests store a copy first and work on the path
 * that comes back. The deletion tests then mark the border between the application's own folders
 * and everything else.
 */
#include "core/attachments/attachment_store.h"
#include "core/platform/app_paths.h"
#include "support/file_fixtures.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMillis = 1741478759123;  // 2025-03-09 08:05:59.123 in Shanghai

class AttachmentStoreTest : public ::testing::Test
{
protected:
    TempHome home;
    // The clock takes microseconds: 1741478759123 * 1000 + 456 is 1741478759123456. File names use
    // the milliseconds, so the last three digits must not appear in them.
    FixedClock clock{kMillis * 1000 + 456};
};

}  // namespace

TEST_F(AttachmentStoreTest, StoringNamesTheCopyAfterTheMillisecondAndTheExtension)
{
    const QString path = storeAttachmentBytes("pdf bytes", QStringLiteral("Report.PDF"), clock);
    // The extension keeps the case it was given.
    EXPECT_EQ(path, attachmentsDir() + QStringLiteral("/a1741478759123.PDF"));
    EXPECT_EQ(contentOf(path), QByteArray("pdf bytes"));
    EXPECT_EQ(attachmentsDir(), AppPaths::documentsDir() + QStringLiteral("/attachments"));
}

TEST_F(AttachmentStoreTest, ExtensionlessAndDotFileNamesAreStoredWithoutExtension)
{
    for (const char *name : {".env", "README", "notes.", "archive.very-long-ext"}) {
        const QString path = storeAttachmentBytes("x", QString::fromUtf8(name), clock);
        // The digits are left open because these four stores share one millisecond and have no
        // extension to tell them apart, so they cannot all use the clock's own number.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/a\\d+$")).match(path).hasMatch())
            << name << " -> " << path.toStdString();
    }
}

TEST_F(AttachmentStoreTest, StoresWithinOneMillisecondGetFilesOfTheirOwn)
{
    QSet<QString> paths;
    for (int i = 0; i < 5; ++i) {
        const QByteArray bytes = "copy " + QByteArray::number(i);
        const QString path = storeAttachmentBytes(bytes, QStringLiteral("photo.jpg"), clock);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/a\\d+\\.jpg$")).match(path).hasMatch());
        EXPECT_EQ(contentOf(path), bytes) << "an earlier copy was overwritten";
        paths.insert(path);
    }
    // A set drops duplicates, so five entries mean five different paths.
    EXPECT_EQ(paths.size(), 5);
    // Read again after the last store, since a later copy could have damaged an earlier one that
    // was intact when first checked.
    for (const QString &path : paths)
        EXPECT_TRUE(contentOf(path).startsWith("copy "));
}

TEST_F(AttachmentStoreTest, AFileAlreadyUnderTheNameIsNeverOverwritten)
{
    // Exactly the name the store would pick first for a .png at this millisecond.
    const QString taken = attachmentsDir() + QStringLiteral("/a1741478759123.png");
    writeFile(taken, "older file");
    const QString path = storeAttachmentBytes("new", QStringLiteral("x.png"), clock);
    EXPECT_NE(path, taken);
    EXPECT_EQ(contentOf(taken), QByteArray("older file"));
    EXPECT_EQ(contentOf(path), QByteArray("new"));
}

TEST_F(AttachmentStoreTest, HostileExtensionsCannotMoveTheCopyOutOfItsFolder)
{
    // Cut after the last dot, these names would give "/evil", nothing, a line break and "exe".
    // Only some hold a separator there, but none may shape the path.
    for (const char *name : {"x./../../evil", "x.png/..", "x.\n", "a\\..\\..\\b.exe"}) {
        const QString path = storeAttachmentBytes("x", QString::fromUtf8(name), clock);
        // `QFileInfo::path()` cuts at the last slash without resolving anything, so a slash let in
        // through the extension would change the result.
        EXPECT_EQ(QFileInfo(path).path(), attachmentsDir()) << name;
    }
}

TEST_F(AttachmentStoreTest, ReadingGivesTheBytesOrNothing)
{
    const QString path = storeAttachmentBytes("hello", QStringLiteral("a.txt"), clock);
    EXPECT_EQ(readAttachmentBytes(path), QByteArray("hello"));
    EXPECT_EQ(readAttachmentBytes(path + QStringLiteral(".missing")), std::nullopt);
    // A folder exists but has no bytes to read, so it counts as nothing, like a missing file or an
    // empty path.
    EXPECT_EQ(readAttachmentBytes(attachmentsDir()), std::nullopt);
    EXPECT_EQ(readAttachmentBytes(QString()), std::nullopt);
}

TEST_F(AttachmentStoreTest, DeletingRemovesFilesInTheApplicationFoldersAndIgnoresMissingOnes)
{
    const QString copy = storeAttachmentBytes("x", QStringLiteral("a.png"), clock);
    // Deletion covers the temporary folder as well as the documents folder.
    const QString shareCopy = AppPaths::tempDir() + QStringLiteral("/share_attachments/a.png");
    writeFile(shareCopy, "x");
    deleteAttachmentFile(copy);
    deleteAttachmentFile(shareCopy);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(shareCopy));

    deleteAttachmentFile(copy);  // already gone
    deleteAttachmentFile(QString());
    // The only copy stored here is gone by now, so the folder is empty and a plain directory
    // removal would succeed. It has to be refused for being a folder.
    deleteAttachmentFile(attachmentsDir());
    EXPECT_TRUE(QFileInfo(attachmentsDir()).isDir());
}

TEST_F(AttachmentStoreTest, DeletingLeavesFilesOutsideTheApplicationFoldersAlone)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("keep.png"));
    writeFile(outside, "precious");
    const QString outsideHome = home.filePath(QStringLiteral("beside.png"));
    writeFile(outsideHome, "precious");
    storeAttachmentBytes("x", QStringLiteral("a.png"), clock);  // creates the folder

    // Begins with the attachments folder as text but climbs out of it, so comparing prefixes is
    // not enough. The folder must exist, or the system could not follow the ".." steps and the
    // file would survive for the wrong reason.
    const QString escapes = attachmentsDir() + QStringLiteral("/../../beside.png");
    // Asserted, because without the link the path through it would name no file and its case would
    // prove nothing.
    ASSERT_TRUE(QFile::link(elsewhere.path(), AppPaths::documentsDir() + QStringLiteral("/linked")));
    // No ".." here: the path looks inside the documents folder until the link is resolved.
    const QString throughLink = AppPaths::documentsDir() + QStringLiteral("/linked/keep.png");

    for (const QString &path : {outside, outsideHome, escapes, throughLink})
        deleteAttachmentFile(path);
    EXPECT_EQ(contentOf(outside), QByteArray("precious"));
    EXPECT_EQ(contentOf(outsideHome), QByteArray("precious"));
}

TEST_F(AttachmentStoreTest, ImageSourceExistsOnlyForExistingFiles)
{
    const QString path = storeAttachmentBytes("x", QStringLiteral("a.png"), clock);
    EXPECT_EQ(attachmentImageProvider(path), QUrl::fromLocalFile(path));
    // One added letter names a file that was never stored, which gives no source instead of a URL
    // that leads nowhere.
    EXPECT_EQ(attachmentImageProvider(path + QStringLiteral("x")), std::nullopt);
}
