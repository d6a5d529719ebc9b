// The recorder, the audio player and the launcher shortcuts against a fake native side, and
// without one (as under the host program, which answers none of the channels).
#include "core/devices/app_shortcuts.h"
#include "core/devices/audio_player.h"
#include "core/devices/recorder.h"
#include "support/fake_native_side.h"
#include "support/qt_printers.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// Waits for the future and turns its outcome into text: the message of a DeviceError, or one of
// two bracketed markers for another exception and for success. One comparison of the returned
// string thus checks both that the call failed and that it failed with the right type.
template<class T>
QString failureMessage(QFuture<T> future)
{
    try {
        // Waiting rethrows an exception stored in the future, and that is what makes the catch
        // clauses below reachable. The future's value, if there is one, is not looked at.
        future.waitForFinished();
    } catch (const DeviceError &error) {
        return error.message();
    } catch (...) {
        return QStringLiteral("<other exception>");
    }
    return QStringLiteral("<no failure>");
}

// Each test gets its own PlatformChannels, so handlers and listeners cannot leak from one test
// into the next. A test that needs answers builds a FakeNativeSide on these channels; a test that
// builds none runs with nobody answering.
class DeviceChannelsTest : public ::testing::Test
{
protected:
    PlatformChannels channels;
};

}  // namespace

TEST_F(DeviceChannelsTest, WithoutANativeSideTheRecorderIsUnavailableAndNeverFails)
{
    // The result call would rethrow a stored exception, so these two comparisons also show that
    // the futures did not fail.
    EXPECT_EQ(startRecording(channels).result(), RecordingStart::unavailable);
    EXPECT_EQ(stopRecording(channels).result(), std::nullopt);
    auto cancelled = cancelRecording(channels);
    EXPECT_NO_THROW(cancelled.waitForFinished());
}

TEST_F(DeviceChannelsTest, StartingTheRecorderReadsItsAnswerExactly)
{
    // The fake is a local of the test body and is therefore destroyed before the fixture's
    // channels, on which it is built.
    FakeNativeSide native(channels, ChannelNames::record);
    // Only the two exact strings mean anything. A different case, a null answer and a value of
    // another type all read as unavailable, so an unexpected reply never counts as a running
    // recorder.
    const struct
    {
        QVariant answer;
        RecordingStart expected;
    } cases[] = {
        {QStringLiteral("started"), RecordingStart::started},
        {QStringLiteral("permission"), RecordingStart::permissionDenied},
        {QStringLiteral("Started"), RecordingStart::unavailable},
        {QVariant(), RecordingStart::unavailable},
        {true, RecordingStart::unavailable},
    };
    for (const auto &c : cases) {
        // The answer is set anew for each row, and the latest setting counts. The call must
        // therefore come after it within the same pass.
        native.answer(QStringLiteral("start"), c.answer);
        EXPECT_EQ(startRecording(channels).result(), c.expected) << c.answer.toString().toStdString();
    }
    // An error raised by the native side is folded into unavailable, and its message is dropped.
    // The player's calls behave differently and pass such a message on.
    native.fail(QStringLiteral("start"), ChannelError(QStringLiteral("E"), QStringLiteral("坏了")));
    EXPECT_EQ(startRecording(channels).result(), RecordingStart::unavailable);
    // Looks back over the recorded calls: each must have used the one method name and sent an
    // invalid QVariant, meaning no arguments at all rather than an empty map.
    for (const auto &call : native.calls) {
        EXPECT_EQ(call.method, QStringLiteral("start"));
        EXPECT_FALSE(call.arguments.isValid());
    }
}

TEST_F(DeviceChannelsTest, StoppingTheRecorderGivesThePathAndWholeSecondsOrNothing)
{
    FakeNativeSide native(channels, ChannelNames::record);
    const QString path = QStringLiteral("/tmp/rec.m4a");
    // The path decides whether there is a result: an empty one, one that is not a string, or a
    // reply that is no map gives nullopt. The seconds cannot spoil a result. A fraction is cut
    // off, so 12.7 gives 12, while a missing value or the text "12" gives 0, even though QVariant
    // could convert that text.
    const struct
    {
        QVariant answer;
        std::optional<RecordingStopResult> expected;
    } cases[] = {
        {QVariantMap{{"path", path}, {"seconds", 12.7}}, RecordingStopResult{path, 12}},
        {QVariantMap{{"path", path}, {"seconds", 30}}, RecordingStopResult{path, 30}},
        {QVariantMap{{"path", path}}, RecordingStopResult{path, 0}},
        {QVariantMap{{"path", path}, {"seconds", QStringLiteral("12")}}, RecordingStopResult{path, 0}},
        {QVariantMap{{"path", QString()}, {"seconds", 5}}, std::nullopt},
        {QVariantMap{{"path", 5}, {"seconds", 5}}, std::nullopt},
        {QVariant(path), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto &c : cases) {
        native.answer(QStringLiteral("stop"), c.answer);
        EXPECT_EQ(stopRecording(channels).result(), c.expected);
    }
    // A native error looks the same to the caller as a reply without a usable path: both give
    // nullopt.
    native.fail(QStringLiteral("stop"), ChannelError(QStringLiteral("E"), QString()));
    EXPECT_EQ(stopRecording(channels).result(), std::nullopt);
}

TEST_F(DeviceChannelsTest, CancellingTheRecorderIgnoresTheNativeSidesErrors)
{
    FakeNativeSide native(channels, ChannelNames::record);
    native.fail(QStringLiteral("cancel"), ChannelError(QStringLiteral("E"), QString()));
    auto cancelled = cancelRecording(channels);
    EXPECT_NO_THROW(cancelled.waitForFinished());
    // The failing call must still have been sent, exactly once. This shows that the error was
    // swallowed after the request and not avoided by skipping it.
    ASSERT_EQ(native.calls.size(), 1);
    EXPECT_EQ(native.calls[0].method, QStringLiteral("cancel"));
}

// The player reports a missing native side as a DeviceError with a readable message, whereas the
// recorder turns the same situation into an ordinary value. Callers of these five functions
// therefore have to handle a failed future.
TEST_F(DeviceChannelsTest, WithoutANativeSideEveryPlayerCallFails)
{
    EXPECT_EQ(failureMessage(audioPlay(channels, QStringLiteral("/r.m4a"))), QStringLiteral("当前设备不支持此功能"));
    EXPECT_EQ(failureMessage(audioPause(channels)), QStringLiteral("当前设备不支持此功能"));
    EXPECT_EQ(failureMessage(audioResume(channels)), QStringLiteral("当前设备不支持此功能"));
    EXPECT_EQ(failureMessage(audioSeek(channels, 10)), QStringLiteral("当前设备不支持此功能"));
    EXPECT_EQ(failureMessage(audioStop(channels)), QStringLiteral("当前设备不支持此功能"));
}

TEST_F(DeviceChannelsTest, ThePlayerSendsItsMethodsAndArgumentsAsTheNativeSideExpects)
{
    FakeNativeSide native(channels, ChannelNames::audio);
    // Only play is given an answer, because its future yields a number. The other four calls are
    // merely waited for, one after another, which keeps the recorded order fixed for the index
    // checks below.
    native.answer(QStringLiteral("play"), 61'250);
    EXPECT_EQ(audioPlay(channels, QStringLiteral("/docs/recordings/r1.m4a")).result(), 61'250);
    audioPause(channels).waitForFinished();
    audioResume(channels).waitForFinished();
    audioSeek(channels, 30'625).waitForFinished();
    audioStop(channels).waitForFinished();

    // This has to be an assertion that stops the test, since the lines below index entries 0 to 4.
    ASSERT_EQ(native.calls.size(), 5);
    EXPECT_EQ(native.calls[0].method, QStringLiteral("play"));
    // The caller passed no offset, yet the map carries offset 0 beside the path. Comparing the
    // whole map also rules out additional keys.
    EXPECT_EQ(native.calls[0].arguments,
              QVariant(QVariantMap{{"path", QStringLiteral("/docs/recordings/r1.m4a")}, {"offset", 0}}));
    EXPECT_EQ(native.calls[1].method, QStringLiteral("pause"));
    EXPECT_EQ(native.calls[2].method, QStringLiteral("resume"));
    EXPECT_EQ(native.calls[3].method, QStringLiteral("seek"));
    // Reading the value through toLongLong checks the number without fixing which integer type the
    // argument was sent as.
    EXPECT_EQ(native.calls[3].arguments.toMap().value("offset").toLongLong(), 30'625);
    EXPECT_EQ(native.calls[4].method, QStringLiteral("stop"));
    // Entries 1, 2 and 4 are pause, resume and stop, which send no arguments.
    for (int i : {1, 2, 4})
        EXPECT_FALSE(native.calls[i].arguments.isValid()) << i;
}

TEST_F(DeviceChannelsTest, PlayingReadsTheLengthAndPassesErrorsOn)
{
    FakeNativeSide native(channels, ChannelNames::audio);
    // A null answer counts as length 0, not as a failure. Fractions are cut off, so 1500.9 gives
    // 1500, and only a value that is no number, such as the text "long", makes the future fail.
    native.answer(QStringLiteral("play"), QVariant());
    EXPECT_EQ(audioPlay(channels, QStringLiteral("/a.m4a")).result(), 0);
    native.answer(QStringLiteral("play"), 1500.9);
    EXPECT_EQ(audioPlay(channels, QStringLiteral("/a.m4a")).result(), 1500);
    native.answer(QStringLiteral("play"), QStringLiteral("long"));
    EXPECT_EQ(failureMessage(audioPlay(channels, QStringLiteral("/a.m4a"))),
              QStringLiteral("播放器返回的时长无法识别"));
    // The native side's own message reaches the caller unchanged, in an exception that
    // failureMessage can catch as a DeviceError.
    native.fail(QStringLiteral("pause"), ChannelError(QStringLiteral("E"), QStringLiteral("未在播放")));
    EXPECT_EQ(failureMessage(audioPause(channels)), QStringLiteral("未在播放"));
}

TEST_F(DeviceChannelsTest, ThePositionStreamGivesWholeMillisecondsAndReportsBadValues)
{
    // The callbacks hold these lists by reference, so they are declared before the subscriptions
    // and outlive them.
    QList<qint64> first;
    QList<qint64> second;
    QStringList errors;
    auto a = audioPositionStream(
        channels, [&](qint64 p) { first.append(p); }, [&](const QString &e) { errors.append(e); });
    auto b = audioPositionStream(
        channels, [&](qint64 p) { second.append(p); }, [](const QString &) {});
    // Both listeners get 1200, then 1250 from 1250.8, then 0 from the null value. The text and the
    // native error go to the error callbacks instead, and neither ends the stream, because the
    // first listener still receives 2000 afterwards.
    channels.sendEvent(ChannelNames::audioPosition, 1200);
    channels.sendEvent(ChannelNames::audioPosition, 1250.8);
    channels.sendEvent(ChannelNames::audioPosition, QVariant());
    channels.sendEvent(ChannelNames::audioPosition, QStringLiteral("soon"));
    channels.sendEventError(ChannelNames::audioPosition, ChannelError(QStringLiteral("E"), QStringLiteral("播放中断")));
    // Cancelling one subscription leaves the other in place: 2000 reaches the first list but not
    // the second.
    b.cancel();
    channels.sendEvent(ChannelNames::audioPosition, 2000);

    EXPECT_EQ(first, (QList<qint64>{1200, 1250, 0, 2000}));
    EXPECT_EQ(second, (QList<qint64>{1200, 1250, 0}));
    // A value that cannot be read gets a fixed message from the app, while a native error keeps
    // its own. They are listed in the order in which they were sent.
    EXPECT_EQ(errors, (QStringList{QStringLiteral("播放进度无法识别"), QStringLiteral("播放中断")}));
}

TEST_F(DeviceChannelsTest, TheEndOfThePositionStreamReachesEveryListenerOnceAndEndsIt)
{
    int ends = 0;
    QList<qint64> positions;
    auto a = audioPositionStream(
        channels, [&](qint64 p) { positions.append(p); }, [](const QString &) {}, [&] { ++ends; });
    auto b = audioPositionStream(
        channels, [](qint64) {}, [](const QString &) {}, [&] { ++ends; });
    channels.sendEvent(ChannelNames::audioPosition, 500);
    // The first end notifies both listeners and removes them. The second end and the later 900
    // find nobody, so the counter stays at 2 instead of reaching 4 and the list holds only 500.
    channels.sendEventEnd(ChannelNames::audioPosition);
    channels.sendEventEnd(ChannelNames::audioPosition);
    channels.sendEvent(ChannelNames::audioPosition, 900);

    EXPECT_EQ(ends, 2);
    EXPECT_EQ(positions, QList<qint64>{500});
    // No subscription has been cancelled by hand yet, so the zero comes from the end of the stream
    // alone.
    EXPECT_EQ(channels.listenerCount(ChannelNames::audioPosition), 0);
    // Cancelling a subscription that the stream has already ended must be harmless.
    a.cancel();
}

TEST_F(DeviceChannelsTest, WithoutANativeSideNoShortcutIsEverPending)
{
    EXPECT_EQ(AppShortcuts::takeTarget(channels).result(), std::nullopt);
}

TEST_F(DeviceChannelsTest, OnlyTheExactShortcutNamesGiveATarget)
{
    FakeNativeSide native(channels, ChannelNames::shortcuts);
    // The names are matched exactly: another case, a hyphen in place of the underscore, a null
    // answer or a number gives no target.
    const struct
    {
        QVariant answer;
        std::optional<ShortcutTarget> expected;
    } cases[] = {
        {QStringLiteral("quick_note"), ShortcutTarget::quickNote},
        {QStringLiteral("quick_record"), ShortcutTarget::quickRecord},
        {QStringLiteral("QUICK_NOTE"), std::nullopt},
        {QStringLiteral("quick-note"), std::nullopt},
        {QVariant(), std::nullopt},
        {1, std::nullopt},
    };
    for (const auto &c : cases) {
        native.answer(QStringLiteral("takeShortcut"), c.answer);
        EXPECT_EQ(AppShortcuts::takeTarget(channels).result(), c.expected) << c.answer.toString().toStdString();
    }
    EXPECT_EQ(native.calls.last().method, QStringLiteral("takeShortcut"));
    // The landing is worked out from the target alone and needs no channel.
    EXPECT_EQ(landingOf(ShortcutTarget::quickNote), ShortcutLanding::minimalDrawer);
    EXPECT_EQ(landingOf(ShortcutTarget::quickRecord), ShortcutLanding::recordPanel);
}

TEST_F(DeviceChannelsTest, ANativeErrorGivesNoShortcutWhileOtherFailuresReachTheCaller)
{
    FakeNativeSide native(channels, ChannelNames::shortcuts);
    // A ChannelError reads as no pending shortcut, as if nobody answered. The second setting below
    // replaces this one with a std::runtime_error, which must come out of the future so that an
    // unrelated fault is not hidden.
    native.fail(QStringLiteral("takeShortcut"), ChannelError(QStringLiteral("E"), QString()));
    EXPECT_EQ(AppShortcuts::takeTarget(channels).result(), std::nullopt);
    native.fail(QStringLiteral("takeShortcut"), std::runtime_error("decoder broke"));
    auto failed = AppShortcuts::takeTarget(channels);
    EXPECT_THROW(failed.waitForFinished(), std::runtime_error);
}

TEST_F(DeviceChannelsTest, TheShortcutCallbackRunsOnOnShortcutOnlyAndCanBeReplacedOrCleared)
{
    int first = 0;
    int second = 0;
    // Traced through: the first onShortcut raises first to 1 and the unknown method changes
    // nothing. After the replacement the next onShortcut raises only second to 1. The empty
    // callback then clears the slot, so the last call leaves both counters alone.
    AppShortcuts::setOnShortcut(channels, [&] { ++first; });
    channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
    channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("somethingElse"));
    AppShortcuts::setOnShortcut(channels, [&] { ++second; });
    channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
    AppShortcuts::setOnShortcut(channels, {});
    // With the callback cleared, the call must still finish, with an invalid value as its answer.
    const auto answer = channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(answer.result().isValid());
}
