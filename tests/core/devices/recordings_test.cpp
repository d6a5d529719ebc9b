#include "core/devices/recordings.h"
#include "core/platform/app_paths.h"
#include "core/platform/device_error.h"
#include "support/file_fixtures.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMillis = 1741478759123;

class RecordingsTest : public ::testing::Test
{
protected:
    TempHome home;
    QTemporaryDir platformDir;  // where the native side leaves finished recordings
    FixedClock clock{kMillis * 1000};

    QString finishedRecording(const QByteArray &bytes)
    {
        const QString path = platformDir.filePath(QStringLiteral("capture.tmp"));
        writeFile(path, bytes);
        return path;
    }
};

}  // namespace

TEST_F(RecordingsTest, StoringMovesTheRecordingIntoTheRecordingsFolder)
{
    const QString source = finishedRecording("voice");
    auto stored = settled(storeRecordingFile(source, QStringLiteral("录音_0105_090307.m4a"), clock));
    ASSERT_EQ(stored.resultCount(), 1);
    EXPECT_EQ(stored.result(), recordingsDir() + QStringLiteral("/r1741478759123.m4a"));
    EXPECT_EQ(recordingsDir(), AppPaths::documentsDir() + QStringLiteral("/recordings"));
    EXPECT_EQ(contentOf(stored.result()), QByteArray("voice"));
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(RecordingsTest, ADisplayNameWithoutExtensionIsStoredAsM4aAndNoRecordingIsOverwritten)
{
    const QString first =
        settled(storeRecordingFile(finishedRecording("one"), QStringLiteral("会议录音"), clock)).result();
    const QString second =
        settled(storeRecordingFile(finishedRecording("two"), QStringLiteral("x.AMR"), clock)).result();
    const QString third = settled(storeRecordingFile(finishedRecording("three"), QStringLiteral("y"), clock)).result();
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("r1741478759123.m4a"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("r1741478759123.AMR"));
    EXPECT_EQ(QFileInfo(third).fileName(), QStringLiteral("r1741478759124.m4a"));
    EXPECT_EQ(contentOf(first), QByteArray("one"));
    EXPECT_EQ(contentOf(third), QByteArray("three"));
}

TEST_F(RecordingsTest, StoringFailsWhenTheFinishedRecordingIsMissing)
{
    auto stored = settled(
        storeRecordingFile(platformDir.filePath(QStringLiteral("gone.m4a")), QStringLiteral("录音.m4a"), clock));
    EXPECT_THROW(stored.waitForFinished(), DeviceError);
    EXPECT_TRUE(QDir(recordingsDir()).entryList(QDir::Files).isEmpty());
    auto folder = settled(storeRecordingFile(platformDir.path(), QStringLiteral("录音.m4a"), clock));
    EXPECT_THROW(folder.waitForFinished(), DeviceError);
}

TEST_F(RecordingsTest, TheSourceStaysWhenTheCopyCannotBeWritten)
{
    const QString source = finishedRecording("keep me");
    // A file where the recordings folder should be makes the copy impossible.
    writeFile(recordingsDir(), "not a folder");
    auto stored = settled(storeRecordingFile(source, QStringLiteral("a.m4a"), clock));
    EXPECT_THROW(stored.waitForFinished(), DeviceError);
    EXPECT_EQ(contentOf(source), QByteArray("keep me"));
}

TEST(RecordingNames, TheDisplayNamePadsMonthDayAndTimeToTwoDigits)
{
    EXPECT_EQ(recordingDisplayName(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7))),
              QStringLiteral("录音_0105_090307.m4a"));
    EXPECT_EQ(recordingDisplayName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("录音_1231_235959.m4a"));
}

TEST(RecordingNames, DurationLabelsUseMinuteAndSecondMarks)
{
    const struct
    {
        qint64 seconds;
        const char *label;
    } cases[] = {{0, "0″"}, {59, "59″"}, {60, "1′00″"}, {61, "1′01″"}, {3599, "59′59″"}, {3600, "60′00″"}};
    for (const auto &c : cases)
        EXPECT_EQ(recordingDurationLabel(c.seconds), QString::fromUtf8(c.label)) << c.seconds;
}

TEST(RecordingNames, AudioFilesAreRecognisedByTheExtensionOfTheLastComponent)
{
    for (const char *yes : {"VOICE.M4A", "/data/r1.amr", "name.3gp", "a.opus", "x.flac"})
        EXPECT_TRUE(isRecordingName(QString::fromUtf8(yes))) << yes;
    for (const char *no : {".m4a", "m4a.", "note.m4a.txt", "m4a", "/dir.m4a/file", ""})
        EXPECT_FALSE(isRecordingName(QString::fromUtf8(no))) << no;
    EXPECT_EQ(recordingExtOf(QStringLiteral("/a.b/Voice.WAV")), QStringLiteral("wav"));
}

TEST(RecordingNames, ARecordingRowBelongsToItsMeetingRecordOrToTheCabinet)
{
    const AttachmentDraft meeting =
        buildRecordingCompanion(QStringLiteral("录音_0105_090307.m4a"), 42, QStringLiteral("/docs/recordings/r1.m4a"));
    EXPECT_EQ(meeting.name, QStringLiteral("录音_0105_090307.m4a"));
    EXPECT_EQ(meeting.path, QStringLiteral("/docs/recordings/r1.m4a"));
    EXPECT_EQ(meeting.isImage, ColumnValue<bool>(false));
    EXPECT_EQ(meeting.moduleItemId, ColumnValue<qint64>(42));
    EXPECT_FALSE(meeting.taskId.present());
    EXPECT_FALSE(meeting.tags.present());

    const AttachmentDraft cabinet =
        buildRecordingCompanion(QStringLiteral("r.m4a"), std::nullopt, QStringLiteral("/p"));
    EXPECT_FALSE(cabinet.moduleItemId.present());
    EXPECT_FALSE(cabinet.taskId.present());
}
