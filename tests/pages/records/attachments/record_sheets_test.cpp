// The record sheet and the player sheet over a real container and database, with the native
// side of the recorder and the audio channels played by the test: a recorder that is missing,
// refuses or answers; what a stored recording writes and where; the failures that keep the
// sheet open; and the player's time labels, jumps, slider and stream.
#include "core/devices/recordings.h"
#include "core/platform/channel_error.h"
#include "design_system/app_toast.h"
#include "pages/records/attachments/record_sheet_state.h"
#include "pages/records/attachments/recording_player_sheet_state.h"
#include "providers/container_fixture.h"
#include "support/container_home.h"
#include "support/fake_native_side.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

class RecordSheetsTest : public ::testing::Test, public ContainerHome
{
protected:
    static inline const QDateTime kNow{QDate(2026, 3, 4), QTime(9, 5, 7)};

    // The native recorder stands on the container's channels, so it is made once the
    // container is.
    RecordSheetsTest() : ContainerHome(kNow)
    {
        makeContainer();
        recorder = std::make_unique<FakeNativeSide>(container->devices().platformChannels(), ChannelNames::record);
        toast.setHostWidth(400);
        toast.useTimers(toastTimers);
    }

    std::unique_ptr<RecordSheetState> sheet(qint64 moduleItemId = 0)
    {
        auto state = std::make_unique<RecordSheetState>();
        state->setToast(&toast);
        state->setModuleItemIdValue(double(moduleItemId));
        state->attach(*container);
        return state;
    }

    qint64 addMeeting()
    {
        return waitFor(db.taskDao().insertModuleItem(
            ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("周例会"), kNow, TaskStatus::progress)));
    }

    // What the recorder leaves behind: a file outside the documents folder.
    QString recorderFile()
    {
        QDir().mkpath(home.filePath(QStringLiteral("recorder")));
        const QString path = home.filePath(QStringLiteral("recorder/clip.m4a"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("audio");
        return path;
    }

    // Starts recording with a recorder that answers "started".
    void startRecording(RecordSheetState &state)
    {
        recorder->answer(QStringLiteral("start"), QStringLiteral("started"));
        state.start();
        ASSERT_TRUE(spinUntil([&] { return state.phase() == RecordSheetState::Phase::Recording; }));
    }

    std::vector<Attachment> attachments() { return waitFor(db.taskDao().getAllAttachments()); }
    QStringList toasts() { return toast.cards()->heldMessages() + toast.cards()->leavingMessages(); }
    QStringList recorderCalls()
    {
        QStringList methods;
        for (const FakeNativeSide::Call &call : recorder->calls)
            methods << call.method;
        return methods;
    }

    ManualTimerSource toastTimers;
    AppToast toast;
    std::unique_ptr<FakeNativeSide> recorder;
};

// ---- Recording ----

TEST_F(RecordSheetsTest, theSheetSaysWhatItIsForAndWhereTheClipGoes)
{
    auto loose = sheet();
    EXPECT_EQ(loose->title(), QStringLiteral("录音"));
    EXPECT_EQ(loose->subtitle(), QStringLiteral("仅保存在本机资料库 · 不上传"));
    EXPECT_EQ(loose->cancelText(), QStringLiteral("取消"));
    auto meeting = sheet(12);
    EXPECT_EQ(meeting->title(), QStringLiteral("录会议"));
    EXPECT_EQ(meeting->subtitle(), QStringLiteral("仅保存在本机 · 录完挂到本条会议 · 不上传"));
}

TEST_F(RecordSheetsTest, theRecorderAnswersDecideWhetherRecordingStarts)
{
    struct Case
    {
        QVariant answer;
        QString toast;
    };
    const QList<Case> cases{
        {QStringLiteral("permission"), QStringLiteral("未获麦克风权限，请在系统设置中允许")},
        {QStringLiteral("busy"), QStringLiteral("当前设备不支持录音")},
        {QVariant(), QStringLiteral("当前设备不支持录音")},
    };
    for (const Case &c : cases) {
        recorder->answer(QStringLiteral("start"), c.answer);
        AppToast own;
        own.setHostWidth(400);
        own.useTimers(toastTimers);
        auto state = sheet();
        state->setToast(&own);
        state->start();
        ASSERT_TRUE(spinUntil([&] { return !own.cards()->heldMessages().isEmpty(); }));
        EXPECT_EQ(own.cards()->heldMessages(), QStringList{c.toast});
        EXPECT_EQ(state->phase(), RecordSheetState::Phase::Idle);
        EXPECT_EQ(timers.pendingCount(), 0);
    }
}

TEST_F(RecordSheetsTest, withoutARecorderTheDeviceCannotRecord)
{
    container->devices().platformChannels().setPlatformHandler(ChannelNames::record, {});
    auto state = sheet();
    state->start();
    ASSERT_TRUE(spinUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("当前设备不支持录音")});
    EXPECT_EQ(state->phase(), RecordSheetState::Phase::Idle);
}

TEST_F(RecordSheetsTest, aMeetingRecordingIsStoredOnTheDeviceAndAttachedToTheRecord)
{
    const qint64 meeting = addMeeting();
    auto state = sheet(meeting);
    QSignalSpy closing(state.get(), &RecordSheetState::closeRequested);
    startRecording(*state);
    EXPECT_EQ(state->cancelText(), QStringLiteral("取消并丢弃"));
    timers.advance(75 * 1000);
    EXPECT_EQ(state->elapsed(), 75);
    EXPECT_EQ(state->timerText(), QStringLiteral("1′15″"));

    const QString source = recorderFile();
    recorder->answer(QStringLiteral("stop"), QVariantMap{{"path", source}, {"seconds", 74.6}});
    state->stop();
    ASSERT_TRUE(spinUntil([&] { return closing.count() == 1; }));
    EXPECT_TRUE(state->stored());
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("录音已挂到本条会议（仅本机 · 1′15″）")});

    const std::vector<Attachment> rows = attachments();
    ASSERT_EQ(rows.size(), 1u);
    const Attachment &row = rows[0];
    EXPECT_EQ(row.name(), QStringLiteral("录音_0304_090507.m4a"));
    EXPECT_EQ(row.moduleItemId(), meeting);
    EXPECT_FALSE(row.taskId().has_value());
    EXPECT_FALSE(row.isImage());
    EXPECT_TRUE(row.remoteUrl().value_or(QString()).isEmpty());
    EXPECT_EQ(QFileInfo(row.path()).absolutePath(), QFileInfo(recordingsDir()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(row.path()).fileName(), QStringLiteral("r%1.m4a").arg(kNow.toMSecsSinceEpoch()));
    EXPECT_TRUE(QFile::exists(row.path()));
    EXPECT_FALSE(QFile::exists(source));
    // The ticker is gone with the sheet.
    timers.advance(5000);
    EXPECT_EQ(state->elapsed(), 75);
}

TEST_F(RecordSheetsTest, aLooseRecordingBecomesAFileOfTheLibrary)
{
    auto state = sheet();
    startRecording(*state);
    timers.advance(12 * 1000);
    recorder->answer(QStringLiteral("stop"), QVariantMap{{"path", recorderFile()}, {"seconds", 45}});
    state->stop();
    ASSERT_TRUE(spinUntil([&] { return state->stored(); }));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("已存入资料库（仅本机 · 45″）")});
    const std::vector<Attachment> rows = attachments();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].moduleItemId().has_value());
    EXPECT_FALSE(rows[0].taskId().has_value());
}

TEST_F(RecordSheetsTest, nothingFromTheRecorderIsTooShortAndKeepsTheSheetOpen)
{
    auto state = sheet();
    QSignalSpy closing(state.get(), &RecordSheetState::closeRequested);
    startRecording(*state);
    timers.advance(3000);
    recorder->answer(QStringLiteral("stop"), QVariantMap{{"path", QString()}});
    state->stop();
    ASSERT_TRUE(spinUntil([&] { return state->phase() == RecordSheetState::Phase::Idle; }));
    EXPECT_EQ(state->elapsed(), 0);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("录制太短，未保存")});
    EXPECT_EQ(closing.count(), 0);
    EXPECT_TRUE(attachments().empty());
}

TEST_F(RecordSheetsTest, aRecordingWhoseFileIsMissingIsReportedAsNotSaved)
{
    auto state = sheet(addMeeting());
    QSignalSpy closing(state.get(), &RecordSheetState::closeRequested);
    startRecording(*state);
    timers.advance(8000);
    recorder->answer(
        QStringLiteral("stop"),
        QVariantMap{{"path", home.filePath(QStringLiteral("recorder/never-written.m4a"))}, {"seconds", 8}});
    state->stop();
    ASSERT_TRUE(spinUntil([&] { return state->phase() == RecordSheetState::Phase::Idle; }));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("保存失败")});
    EXPECT_EQ(state->elapsed(), 8);
    EXPECT_EQ(closing.count(), 0);
    EXPECT_FALSE(state->stored());
    EXPECT_TRUE(attachments().empty());
    const QDir recordings(recordingsDir());
    EXPECT_TRUE(!recordings.exists() || recordings.entryList(QDir::Files).isEmpty());
}

TEST_F(RecordSheetsTest, cancellingWhileIdleClosesWithoutTheRecorder)
{
    auto state = sheet();
    QSignalSpy closing(state.get(), &RecordSheetState::closeRequested);
    state->cancel();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(state->stored());
    EXPECT_TRUE(recorder->calls.isEmpty());
}

TEST_F(RecordSheetsTest, cancellingWhileRecordingDiscardsTheClip)
{
    auto state = sheet();
    QSignalSpy closing(state.get(), &RecordSheetState::closeRequested);
    startRecording(*state);
    state->cancel();
    ASSERT_TRUE(spinUntil([&] { return closing.count() == 1; }));
    EXPECT_EQ(recorderCalls(), (QStringList{"start", "cancel"}));
    EXPECT_FALSE(state->stored());
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(RecordSheetsTest, aSheetThatGoesWhileRecordingCancelsTheRecorder)
{
    auto state = sheet();
    startRecording(*state);
    state.reset();
    EXPECT_EQ(recorderCalls(), (QStringList{"start", "cancel"}));
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(RecordSheetsTest, aRecorderThatStartsAfterTheSheetWentIsCancelled)
{
    auto state = sheet();
    const auto start = recorder->hold(QStringLiteral("start"));
    state->start();
    state.reset();
    start->addResult(QStringLiteral("started"));
    start->finish();
    ASSERT_TRUE(spinUntil([&] { return recorder->calls.size() == 2; }));
    EXPECT_EQ(recorderCalls(), (QStringList{"start", "cancel"}));
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(RecordSheetsTest, aStopThatAnswersAfterTheSheetClosedStoresNothing)
{
    auto state = sheet();
    QSignalSpy closing(state.get(), &RecordSheetState::closeRequested);
    startRecording(*state);
    const auto stop = recorder->hold(QStringLiteral("stop"));
    state->stop();
    EXPECT_EQ(state->phase(), RecordSheetState::Phase::Saving);
    state->cancel();
    EXPECT_EQ(closing.count(), 1);
    stop->addResult(QVariantMap{{"path", recorderFile()}, {"seconds", 5}});
    stop->finish();
    settleWorkers();
    EXPECT_TRUE(attachments().empty());
    EXPECT_TRUE(toasts().isEmpty());
    // Cancelling while saving does not ask the recorder again.
    EXPECT_EQ(recorderCalls(), (QStringList{"start", "stop"}));
}

// ---- Playback ----

class PlayerSheetTest : public RecordSheetsTest
{
protected:
    PlayerSheetTest()
    {
        audio = std::make_unique<FakeNativeSide>(container->devices().platformChannels(), ChannelNames::audio);
    }

    std::unique_ptr<RecordingPlayerSheetState> player()
    {
        auto state = std::make_unique<RecordingPlayerSheetState>();
        state->setToast(&toast);
        state->setName(QStringLiteral("录音_0304_090507.m4a"));
        state->setPath(QStringLiteral("/data/r1.m4a"));
        state->attach(*container);
        return state;
    }

    // A player whose native side answered "play" with the length.
    std::unique_ptr<RecordingPlayerSheetState> playing(qint64 length)
    {
        audio->answer(QStringLiteral("play"), length);
        auto state = player();
        state->start();
        EXPECT_TRUE(spinUntil([&] { return state->playing(); }));
        return state;
    }

    void sendPosition(qint64 millis)
    {
        container->devices().platformChannels().sendEvent(ChannelNames::audioPosition, millis);
    }
    QVariant lastSeek()
    {
        for (auto call = audio->calls.crbegin(); call != audio->calls.crend(); ++call) {
            if (call->method == QLatin1String("seek"))
                return call->arguments.toMap().value(QStringLiteral("offset"));
        }
        return {};
    }

    std::unique_ptr<FakeNativeSide> audio;
};

TEST_F(PlayerSheetTest, timesAreMinutesAndSeconds)
{
    const QList<std::pair<qint64, QString>> cases{
        {0, "00:00"}, {999, "00:00"}, {65000, "01:05"}, {59999, "00:59"}, {6000000, "100:00"},
    };
    for (const auto &[millis, text] : cases)
        EXPECT_EQ(RecordingPlayerSheetState::fmt(millis), text) << millis;
}

TEST_F(PlayerSheetTest, jumpsStayWithinTheRecordingAndTheSliderRoundsHalvesAway)
{
    EXPECT_EQ(RecordingPlayerSheetState::seekByTarget(10000, -30, 61001), 0);
    EXPECT_EQ(RecordingPlayerSheetState::seekByTarget(50000, 30, 61001), 61001);
    EXPECT_EQ(RecordingPlayerSheetState::seekByTarget(20000, -15, 61001), 5000);
    EXPECT_EQ(RecordingPlayerSheetState::seekToTarget(0.5, 61001), 30501);
    EXPECT_EQ(RecordingPlayerSheetState::seekToTarget(0.25, 10), 3);
    EXPECT_DOUBLE_EQ(RecordingPlayerSheetState::sliderFraction(500, 0), 0);
    EXPECT_DOUBLE_EQ(RecordingPlayerSheetState::sliderFraction(5000, 4000), 1);
    EXPECT_DOUBLE_EQ(RecordingPlayerSheetState::sliderFraction(1000, 4000), 0.25);
}

TEST_F(PlayerSheetTest, withoutAPlayerThePlatformCannotPlay)
{
    container->devices().platformChannels().setPlatformHandler(ChannelNames::audio, {});
    auto state = player();
    state->start();
    ASSERT_TRUE(spinUntil([&] { return !state->supported(); }));
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_FALSE(state->playing());
}

TEST_F(PlayerSheetTest, anotherFailureToStartIsShownWithItsText)
{
    audio->fail(QStringLiteral("play"), ChannelError(QStringLiteral("io"), QStringLiteral("文件已损坏")));
    auto state = player();
    state->start();
    ASSERT_TRUE(spinUntil([&] { return !state->error().isEmpty(); }));
    EXPECT_EQ(state->error(), QStringLiteral("播放失败：文件已损坏"));
    EXPECT_TRUE(state->supported());
}

TEST_F(PlayerSheetTest, playbackFollowsThePositionStreamUntilItEnds)
{
    auto state = playing(61001);
    EXPECT_EQ(audio->calls[0].arguments.toMap().value("path").toString(), QStringLiteral("/data/r1.m4a"));
    EXPECT_EQ(state->durationText(), QStringLiteral("01:01"));
    sendPosition(30500);
    EXPECT_EQ(state->position(), 30500);
    EXPECT_EQ(state->positionText(), QStringLiteral("00:30"));
    EXPECT_NEAR(state->sliderValue(), 30500.0 / 61001.0, 1e-9);

    container->devices().platformChannels().sendEventEnd(ChannelNames::audioPosition);
    EXPECT_FALSE(state->playing());
    EXPECT_EQ(state->position(), 0);
    state->toggle();
    ASSERT_TRUE(spinUntil([&] { return state->playing(); }));
    EXPECT_EQ(audio->calls.last().method, QStringLiteral("resume"));
}

TEST_F(PlayerSheetTest, pauseResumeAndSeeksGoThroughTheChannel)
{
    auto state = playing(61001);
    state->toggle();
    ASSERT_TRUE(spinUntil([&] { return !state->playing(); }));
    EXPECT_EQ(audio->calls.last().method, QStringLiteral("pause"));

    audio->fail(QStringLiteral("resume"), ChannelError(QStringLiteral("x"), QStringLiteral("忙")));
    state->toggle();
    settleWorkers();
    EXPECT_FALSE(state->playing());

    sendPosition(10000);
    state->seekBy(-30);
    ASSERT_TRUE(spinUntil([&] { return lastSeek().isValid(); }));
    EXPECT_EQ(lastSeek().toLongLong(), 0);
    state->seekTo(0.5);
    ASSERT_TRUE(spinUntil([&] { return state->position() == 30501; }));
    EXPECT_EQ(lastSeek().toLongLong(), 30501);
    state->seekBy(30);
    ASSERT_TRUE(spinUntil([&] { return state->position() == 60501; }));
    state->seekBy(30);
    ASSERT_TRUE(spinUntil([&] { return state->position() == 61001; }));
}

TEST_F(PlayerSheetTest, playbackThatStartsAfterTheSheetWentIsStoppedAgain)
{
    const auto play = audio->hold(QStringLiteral("play"));
    auto state = player();
    state->start();
    state.reset();
    play->addResult(QVariant(qint64(5000)));
    play->finish();
    ASSERT_TRUE(spinUntil([&] { return audio->calls.size() == 3; }));
    EXPECT_EQ(audio->calls[1].method, QStringLiteral("stop"));
    EXPECT_EQ(audio->calls[2].method, QStringLiteral("stop"));
    EXPECT_EQ(container->devices().platformChannels().listenerCount(ChannelNames::audioPosition), 0);
}

TEST_F(PlayerSheetTest, closingStopsPlaybackAndTheStream)
{
    auto state = playing(5000);
    EXPECT_EQ(container->devices().platformChannels().listenerCount(ChannelNames::audioPosition), 1);
    audio->fail(QStringLiteral("stop"), ChannelError(QStringLiteral("x"), QStringLiteral("已停止")));
    state->dispose();
    EXPECT_EQ(audio->calls.last().method, QStringLiteral("stop"));
    EXPECT_EQ(container->devices().platformChannels().listenerCount(ChannelNames::audioPosition), 0);
    sendPosition(3000);
    EXPECT_EQ(state->position(), 0);
}

}  // namespace
