/*
 * Runs picture sharing and event card saving against real files in a temporary home. The
 * attachment tests store bytes, describe them as share sources and then read back the copies the
 * share call made, so the name, the place, the type and the content are each checked on disk.
 * Event cards take two ways out: written straight into their own folder, or saved through a fake
 * dialog whose chosen path decides where the bytes go. The save returns a future, which carries
 * the saved path, nothing after a cancel, or a DeviceError.
 */
#include "core/attachments/attachment_store.h"
#include "core/attachments/share_files.h"
#include "core/platform/app_paths.h"
#include "support/file_fixtures.h"
#include "support/fake_device_services.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// gtest builds the fixture anew for each test, so no test sees the files or the clock of another.
class ShareFilesTest : public ::testing::Test
{
protected:
    // A stored copy of the bytes, as an attachment row would point at it.
    QString stored(const QByteArray &bytes, const QString &name)
    {
        // Each copy is stored at a time of its own, even when two of them have the same name.
        clock.advanceMillis(1);
        return storeAttachmentBytes(bytes, name, clock);
    }

    TempHome home;
    FixedClock clock{1741478759123000};
};

}  // namespace

TEST_F(ShareFilesTest, OnlyExistingImagesAreSharedAndEqualNamesAreNumbered)
{
    // The row keeps its path while the file behind it is deleted, as after an outside clean-up.
    const QString gone = stored("gone", QStringLiteral("旧.png"));
    QFile::remove(gone);
    // Five sources give three files: the PDF is not flagged as an image and the third one's file
    // is gone. The second 报告.png meets the first one's name and becomes 报告 (1).png.
    const QList<AttachmentShareSource> attachments = {
        {QStringLiteral("报告.pdf"), stored("pdf", QStringLiteral("报告.pdf")), false},
        {QStringLiteral("报告.png"), stored("first", QStringLiteral("报告.png")), true},
        {QStringLiteral("旧.png"), gone, true},
        {QStringLiteral("报告.png"), stored("second", QStringLiteral("报告.png")), true},
        {QStringLiteral("现场.JPG"), stored("third", QStringLiteral("现场.JPG")), true},
    };
    const QList<ShareFile> files = collectAttachmentShareFiles(attachments);
    const QString dir = shareAttachmentsDir();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0], (ShareFile{dir + QStringLiteral("/报告.png"), QStringLiteral("image/png")}));
    EXPECT_EQ(files[1], (ShareFile{dir + QStringLiteral("/报告 (1).png"), QStringLiteral("image/png")}));
    EXPECT_EQ(files[2], (ShareFile{dir + QStringLiteral("/现场.JPG"), QStringLiteral("image/jpeg")}));
    // The contents tell which copy got the number: the earlier source in the list keeps the plain
    // name.
    EXPECT_EQ(contentOf(files[0].path), QByteArray("first"));
    EXPECT_EQ(contentOf(files[1].path), QByteArray("second"));
}

TEST_F(ShareFilesTest, ABlankNameIsSharedAsAttachmentAndLaterSharesReplaceCopies)
{
    const QString path = stored("one", QStringLiteral("x.png"));
    // Only spaces stand before the extension, so 附件 takes their place and .png is kept.
    QList<ShareFile> files = collectAttachmentShareFiles({{QStringLiteral("  .png"), path, true}});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0].path).fileName(), QStringLiteral("附件.png"));

    // The source changes under the same path. The second share must copy it again and reuse the
    // name 附件.png: numbers are given within one call, not against copies left by an earlier one.
    writeFile(path, "two");
    files = collectAttachmentShareFiles({{QStringLiteral("  .png"), path, true}});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0].path).fileName(), QStringLiteral("附件.png"));
    EXPECT_EQ(contentOf(files[0].path), QByteArray("two"));
}

TEST_F(ShareFilesTest, HostileAttachmentNamesAreCopiedInsideTheShareFolder)
{
    const QString path = stored("img", QStringLiteral("x.png"));
    QList<AttachmentShareSource> attachments;
    // All names point at one stored file, so each copy must hold the same bytes whatever its name
    // became.
    for (const QString &name : hostileNames())
        attachments.append({name, path, true});
    const QList<ShareFile> files = collectAttachmentShareFiles(attachments);
    EXPECT_EQ(files.size(), attachments.size());
    for (const ShareFile &file : files) {
        // path() is the folder part alone, so a name that climbed out or made a subfolder would
        // differ here.
        EXPECT_EQ(QFileInfo(file.path).path(), shareAttachmentsDir()) << file.path.toStdString();
        EXPECT_EQ(contentOf(file.path), QByteArray("img"));
    }
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/etc/passwd")));
}

TEST_F(ShareFilesTest, MimeTypesFollowTheLowerCasedExtension)
{
    // An extension without a type of its own here (heic), or none at all, falls back to
    // image/jpeg.
    const std::pair<const char *, const char *> cases[] = {
        {"a.PNG", "image/png"}, {"a.gif", "image/gif"},   {"a.webp", "image/webp"},
        {"a.Bmp", "image/bmp"}, {"a.heic", "image/jpeg"}, {"a", "image/jpeg"},
    };
    for (const auto &[name, mime] : cases)
        EXPECT_EQ(shareMimeType(QString::fromUtf8(name)), QString::fromUtf8(mime)) << name;
}

TEST_F(ShareFilesTest, EventCardsAreWrittenIntoTheirFolderReplacingOlderOnes)
{
    const QString first = writeEventShareTempFile("card one", QStringLiteral("T-001.png"));
    EXPECT_EQ(first, eventCardsDir() + QStringLiteral("/T-001.png"));
    // Both cards are eight bytes long, so only the content shows that the older one was replaced.
    const QString second = writeEventShareTempFile("card two", QStringLiteral("T-001.png"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(contentOf(first), QByteArray("card two"));

    for (const QString &name : hostileNames()) {
        const QString path = writeEventShareTempFile("card", name + QStringLiteral(".png"));
        EXPECT_EQ(QFileInfo(path).path(), eventCardsDir()) << name.toStdString();
    }
}

TEST_F(ShareFilesTest, SavingAnEventCardWritesItEvenOverAStaleFileOfTheSameLength)
{
    FakeFileSaveDialog dialog;
    const QString target = home.filePath(QStringLiteral("saved/card.png"));
    writeFile(target, "old card");
    dialog.chosenPath = target;
    // The name passed in is only the dialog's suggestion; the bytes go to chosenPath.
    const auto saved = saveEventImage("new card", QStringLiteral("../任务/T-001.png"), dialog);
    EXPECT_EQ(saved.result(), target);
    EXPECT_EQ(contentOf(target), QByteArray("new card"));
    EXPECT_EQ(dialog.askedTitle, QStringLiteral("保存事件卡"));
    // The suggestion loses its leading dots and has each slash turned into an underscore, so it
    // cannot name another folder.
    EXPECT_EQ(dialog.askedName, QStringLiteral("_任务_T-001.png"));
}

TEST_F(ShareFilesTest, CancellingTheSaveDialogWritesNothing)
{
    FakeFileSaveDialog dialog;
    EXPECT_EQ(saveEventImage("card", QStringLiteral("a.png"), dialog).result(), std::nullopt);
    // An empty path counts as a cancel too, just like the dialog's untouched answer above.
    dialog.chosenPath = QString();
    EXPECT_EQ(saveEventImage("card", QStringLiteral("a.png"), dialog).result(), std::nullopt);
    EXPECT_EQ(dialog.calls, 2);
}

TEST_F(ShareFilesTest, AFailedSaveReachesTheCallerInsteadOfAPath)
{
    FakeFileSaveDialog dialog;
    dialog.chosenPath = home.filePath(QStringLiteral("no/such/folder/card.png"));
    // The call itself returns normally; the error is kept in the future and thrown when the result
    // is asked for.
    const auto saved = saveEventImage("card", QStringLiteral("a.png"), dialog);
    EXPECT_THROW(saved.result(), DeviceError);
    // Saved over a folder of that name: the folder stays and the message says so.
    const QString folder = home.filePath(QStringLiteral("卡片.png"));
    ASSERT_TRUE(QDir().mkpath(folder));
    dialog.chosenPath = folder;
    try {
        // Waiting rethrows the stored error, so the next line is reached only if the save wrongly
        // succeeded.
        saveEventImage("card", QStringLiteral("a.png"), dialog).waitForFinished();
        ADD_FAILURE() << "saved over a folder";
    } catch (const DeviceError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("所选位置是一个文件夹：") + QDir::toNativeSeparators(folder));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
