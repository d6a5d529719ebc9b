/*
 * Runs the attachment and avatar pickers against a fake camera, a fake file dialog and a stopped
 * clock. A test first sets what a fake will hand back, then calls a picker, then checks the
 * returned future and the requests the fakes kept in `asked`. Each test gets a fixture of its own,
 * so one test's requests never count in another. The outdoor photo tests at the end are plain
 * functions checks and use no fixture.
 */
#include "core/attachments/attachment_pickers.h"
#include "core/files/avatar_image.h"
#include "support/fake_device_services.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Gives real PNG bytes, since the avatar picker decodes what it receives and yields nothing for
// bytes that are no picture.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so they are filled before encoding.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class AttachmentPickersTest : public ::testing::Test
{
protected:
    FakeImagePicker camera;
    FakeFileOpenPicker files;
    // Month, day, hour and minute all have parts below ten, so missing padding would show. The 59
    // seconds must be dropped, not rounded: 08:05:59 gives 0805.
    FixedClock clock{QDateTime(QDate(2025, 3, 9), QTime(8, 5, 59))};
};

}  // namespace

TEST_F(AttachmentPickersTest, ACameraPhotoIsNamedByMonthDayHourAndMinute)
{
    camera.photo = QByteArray("jpeg");
    const auto picked = pickAttachmentFile(QStringLiteral("camera"), camera, files, clock);
    // Waiting on an unfinished future would block the test, so this is asserted before `result()`
    // is called.
    ASSERT_TRUE(picked.isFinished());
    ASSERT_TRUE(picked.result());
    EXPECT_EQ(picked.result()->name, QStringLiteral("拍照_0309_0805.jpg"));
    EXPECT_EQ(picked.result()->bytes, QByteArray("jpeg"));
    ASSERT_EQ(camera.asked.size(), 1);
    EXPECT_EQ(camera.asked[0].maxWidth, 1600);
    EXPECT_EQ(camera.asked[0].quality, 80);
    EXPECT_TRUE(files.asked.isEmpty());
}

TEST_F(AttachmentPickersTest, CameraPhotoNamesPadEveryPartToTwoDigits)
{
    EXPECT_EQ(cameraPhotoName(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 1))), QStringLiteral("拍照_1231_2359.jpg"));
    // Midnight on 2 January pads four one-digit parts: 1, 2, 0 and 0 become 0102_0000.
    EXPECT_EQ(cameraPhotoName(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), QStringLiteral("拍照_0102_0000.jpg"));
}

TEST_F(AttachmentPickersTest, CancellingTheCameraOrTheDialogGivesNothing)
{
    // Neither fake has been given anything to return, which stands for a cancelled choice. That is
    // an empty optional, not the exception a missing camera raises.
    EXPECT_EQ(pickAttachmentFile(QStringLiteral("camera"), camera, files, clock).result(), std::nullopt);
    EXPECT_EQ(pickAttachmentFile(QStringLiteral("file"), camera, files, clock).result(), std::nullopt);
    EXPECT_EQ(pickAvatarImage(QStringLiteral("camera"), camera, files).result(), std::nullopt);
    EXPECT_EQ(pickAvatarImage(QStringLiteral("gallery"), camera, files).result(), std::nullopt);
}

TEST_F(AttachmentPickersTest, EverySourceButCameraOpensTheAnyTypeFileDialog)
{
    files.next = PickedFile{QStringLiteral("合同.docx"), QByteArray("doc")};
    // Even "gallery" leads to the any-type dialog here, while the avatar picker opens an image
    // dialog for the same word.
    for (const char *source : {"gallery", "file", "other", ""}) {
        const auto picked = pickAttachmentFile(QString::fromUtf8(source), camera, files, clock);
        ASSERT_TRUE(picked.result()) << source;
        EXPECT_EQ(picked.result()->name, QStringLiteral("合同.docx"));
    }
    // A list of four equal entries: one dialog per source, each of the any-type kind.
    EXPECT_EQ(files.asked, QList<PickKind>(4, PickKind::anyFile));
    EXPECT_TRUE(camera.asked.isEmpty());
}

TEST_F(AttachmentPickersTest, AChosenFileIsScreenedByNameAsDroppedFilesAre)
{
    const struct
    {
        QString chosen;
        QString kept;  // empty: refused with a readable error
    } cases[] = {
        // A right-to-left override shows "…exe.png" for a program: the mark goes, the
        // program is refused.
        {QStringLiteral("invoice\u202Egnp.exe"), QString()},
        {QStringLiteral("setup.EXE"), QString()},
        {QStringLiteral(".bashrc"), QString()},
        {QStringLiteral("report\u200B.pdf"), QStringLiteral("report.pdf")},
        {QStringLiteral("a:b?.txt"), QStringLiteral("a_b_.txt")},
        {QStringLiteral("扫描件.PNG"), QStringLiteral("扫描件.PNG")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        files.next = PickedFile{c.chosen, QByteArray("bytes")};
        const auto picked = pickAttachmentFile(QStringLiteral("file"), camera, files, clock);
        if (c.kept.isEmpty()) {
            // A refusal travels inside the future: the picker call returns normally and `result()`
            // throws.
            EXPECT_THROW(picked.result(), DeviceError);
            continue;
        }
        ASSERT_TRUE(picked.result());
        EXPECT_EQ(picked.result()->name, c.kept);
    }
}

TEST_F(AttachmentPickersTest, AMissingCameraReachesTheCallerAsAReadableError)
{
    camera.hasCamera = false;
    const auto picked = pickAttachmentFile(QStringLiteral("camera"), camera, files, clock);
    // Caught by hand because the message is checked too, which EXPECT_THROW alone does not do.
    try {
        picked.result();
        FAIL() << "no error";
    } catch (const DeviceError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("此设备没有可用的相机"));
    }
}

TEST_F(AttachmentPickersTest, TheAvatarComesFromAnImageDialogOrTheCameraAsAvatarText)
{
    // The picture is deliberately not square, so the 512 by 512 result shows that the picker
    // changes its shape as well as its size.
    files.next = PickedFile{QStringLiteral("me.png"), pngOf(QSize(640, 480))};
    const std::optional<QString> fromFile = pickAvatarImage(QStringLiteral("gallery"), camera, files).result();
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(files.asked, QList<PickKind>{PickKind::images});
    EXPECT_EQ(QImage::fromData(*decodeAvatarBase64(*fromFile)).size(), QSize(512, 512));

    camera.photo = pngOf(QSize(100, 100));
    const std::optional<QString> fromCamera = pickAvatarImage(QStringLiteral("camera"), camera, files).result();
    ASSERT_TRUE(fromCamera);
    // One request in total also shows that the gallery pick before it never asked the camera.
    EXPECT_EQ(camera.asked.size(), 1);
}

TEST_F(AttachmentPickersTest, AChosenFileThatIsNoImageGivesNoAvatar)
{
    // The name claims a PNG but the bytes are text, so the content decides. The result is empty
    // and nothing is thrown.
    files.next = PickedFile{QStringLiteral("fake.png"), QByteArray("plain text")};
    EXPECT_EQ(pickAvatarImage(QStringLiteral("file"), camera, files).result(), std::nullopt);
}

TEST(OutdoorPhotos, OutdoorCategoriesContainTheWordForGoingOut)
{
    // The word may stand at the start, at the end or between spaces; one of its two characters
    // alone is not enough.
    for (const char *yes : {"外出", "  外出 ", "外出办事", "临时外出"})
        EXPECT_TRUE(isOutdoorCategory(QString::fromUtf8(yes))) << yes;
    for (const char *no : {"外", "出", "会议", ""})
        EXPECT_FALSE(isOutdoorCategory(QString::fromUtf8(no))) << no;
}

TEST(OutdoorPhotos, ThePrimaryEntryAddsAPhotoFromTheGallery)
{
    const OutdoorPhotoEntry entry = outdoorPhotoPrimaryEntry();
    EXPECT_EQ(entry.source, QStringLiteral("gallery"));
    EXPECT_EQ(entry.label, QStringLiteral("添加现场照片"));
    EXPECT_FALSE(entry.showGalleryButton);
}
