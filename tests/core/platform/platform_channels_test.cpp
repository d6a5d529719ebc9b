/*
 * Drives both directions of PlatformChannels within one process: invokePlatform calls the handler
 * registered under a channel's name, invokeApp calls the application's handler, and sendEvent goes
 * to the channel's current listeners. Failures travel inside the returned future and come out as
 * exceptions once it is waited for. Handlers and listeners hold only for a time, so several tests
 * end one and check that the channel falls back to its earlier state. The last two tests cover how
 * values that cross a channel are judged by type and cut to integers.
 */
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"
#include "support/fake_native_side.h"
#include "support/qt_printers.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QString kChannel = QStringLiteral("test/channel");

// Waiting on the future rethrows the exception stored in it, which is then matched by type.
// Success and a failure of another type both give false, so a false result alone does not mean the
// call succeeded. E is named by the caller, T is deduced from the future.
template<class E, class T>
bool failsWith(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

}  // namespace

TEST(PlatformChannels, ACallWithoutANativeHandlerFailsAsMissingAndNamesTheChannel)
{
    PlatformChannels channels;
    auto answer = channels.invokePlatform(kChannel, QStringLiteral("start"));
    // The refusal has to be there at once: no event loop runs here that could deliver it later.
    ASSERT_TRUE(answer.isFinished());
    try {
        answer.waitForFinished();
        FAIL() << "the call succeeded";
    } catch (const MissingChannelHandler &missing) {
        EXPECT_EQ(missing.channel(), kChannel);
        EXPECT_EQ(missing.method(), QStringLiteral("start"));
        EXPECT_EQ(missing.message(), QStringLiteral("当前设备不支持此功能"));
    }
}

TEST(PlatformChannels, TheNativeHandlerGetsTheMethodAndArgumentsAndItsAnswerComesBack)
{
    PlatformChannels channels;
    FakeNativeSide native(channels, kChannel);
    native.answer(QStringLiteral("play"), 4200);
    const QVariantMap arguments{{QStringLiteral("path"), QStringLiteral("/r.m4a")}};
    const auto answer = channels.invokePlatform(kChannel, QStringLiteral("play"), arguments);
    EXPECT_EQ(answer.result(), QVariant(4200));
    ASSERT_EQ(native.calls.size(), 1);
    EXPECT_EQ(native.calls[0].method, QStringLiteral("play"));
    // The map arrives wrapped in a single QVariant, so the expected side is wrapped as well.
    EXPECT_EQ(native.calls[0].arguments, QVariant(arguments));

    // Other channels are not answered by it.
    EXPECT_TRUE(
        failsWith<MissingChannelHandler>(channels.invokePlatform(QStringLiteral("other"), QStringLiteral("play"))));
}

TEST(PlatformChannels, ErrorsOfTheNativeSideReachTheCallerAsChannelErrors)
{
    PlatformChannels channels;
    FakeNativeSide native(channels, kChannel);
    native.fail(QStringLiteral("seek"), ChannelError(QStringLiteral("busy"), QStringLiteral("播放器忙")));
    // This handler throws before it has any future to return. The exception must be turned into a
    // failed future: the call below stands outside the try block, so one that escaped it would end
    // the test there.
    channels.setPlatformHandler(QStringLiteral("throws"), [](const QString &, const QVariant &) -> QFuture<QVariant> {
        throw ChannelError(QStringLiteral("E1"), QString());
    });

    const auto seek = channels.invokePlatform(kChannel, QStringLiteral("seek"));
    EXPECT_TRUE(failsWith<ChannelError>(seek));
    auto thrown = channels.invokePlatform(QStringLiteral("throws"), QStringLiteral("x"));
    try {
        thrown.waitForFinished();
        FAIL() << "the call succeeded";
    } catch (const ChannelError &error) {
        EXPECT_EQ(error.code(), QStringLiteral("E1"));
        EXPECT_EQ(error.message(), QStringLiteral("E1"));  // no message: the code is shown
    }
}

TEST(PlatformChannels, RemovingTheNativeHandlerMakesTheChannelMissingAgain)
{
    PlatformChannels channels;
    {
        FakeNativeSide native(channels, kChannel);
        // No answer is set for "a". The check says only that a handler was found, whatever that
        // handler replied.
        EXPECT_FALSE(failsWith<MissingChannelHandler>(channels.invokePlatform(kChannel, QStringLiteral("a"))));
    }
    EXPECT_TRUE(failsWith<MissingChannelHandler>(channels.invokePlatform(kChannel, QStringLiteral("a"))));
}

TEST(PlatformChannels, CallsFromTheNativeSideReachTheApplicationHandlerOrAreAnsweredWithNothing)
{
    PlatformChannels channels;
    // Unlike invokePlatform, a call with no application handler is no failure: it gives a finished
    // future holding an invalid QVariant.
    const auto unanswered = channels.invokeApp(kChannel, QStringLiteral("onIncoming"));
    ASSERT_TRUE(unanswered.isFinished());
    EXPECT_FALSE(unanswered.result().isValid());

    QStringList seen;
    channels.setAppHandler(kChannel, [&seen](const QString &method, const QVariant &) {
        seen.append(method);
        return readyFuture(QVariant(QStringLiteral("ok")));
    });
    EXPECT_TRUE(channels.hasAppHandler(kChannel));
    EXPECT_EQ(channels.invokeApp(kChannel, QStringLiteral("onIncoming")).result(), QVariant(QStringLiteral("ok")));
    EXPECT_EQ(seen, QStringList{QStringLiteral("onIncoming")});

    // An empty function takes the handler away again.
    channels.setAppHandler(kChannel, {});
    EXPECT_FALSE(channels.hasAppHandler(kChannel));
}

TEST(PlatformChannels, EventsReachEveryListenerUntilItsSubscriptionEnds)
{
    PlatformChannels channels;
    QList<int> first;
    QList<int> second;
    QStringList errors;
    // The returned subscription must be kept, because listening lasts only as long as it does.
    // This one lives to the end of the test, while b ends with its block.
    auto a = channels.listen(
        kChannel, [&](const QVariant &v) { first.append(v.toInt()); },
        [&](const ChannelError &e) { errors.append(e.code()); });
    {
        auto b = channels.listen(kChannel, [&](const QVariant &v) { second.append(v.toInt()); }, {});
        EXPECT_EQ(channels.listenerCount(kChannel), 2);
        channels.sendEvent(kChannel, 1);
        // b was given no error callback, so the error reaches only the first listener and must do
        // no harm to b.
        channels.sendEventError(kChannel, ChannelError(QStringLiteral("gone"), QString()));
    }
    // b is gone by now, so 2 reaches the first list alone, and 3 goes to a channel without
    // listeners: first ends as {1, 2}, second as {1}.
    channels.sendEvent(kChannel, 2);
    channels.sendEvent(QStringLiteral("elsewhere"), 3);
    EXPECT_EQ(first, (QList<int>{1, 2}));
    EXPECT_EQ(second, QList<int>{1});
    EXPECT_EQ(errors, QStringList{QStringLiteral("gone")});

    a.cancel();
    EXPECT_FALSE(a.active());
    EXPECT_EQ(channels.listenerCount(kChannel), 0);
}

TEST(PlatformChannels, AListenerMayEndItsOwnSubscriptionAndOutliveTheChannels)
{
    auto channels = std::make_unique<PlatformChannels>();
    int events = 0;
    // Declared before listen() is called because the callback refers to it and cancels it while
    // the event is still being handed out. The second listener must get that same event all the
    // same.
    ChannelSubscription subscription;
    subscription = channels->listen(kChannel,
                                    [&](const QVariant &) {
                                        ++events;
                                        subscription.cancel();
                                    },
                                    {});
    ChannelSubscription moved = channels->listen(kChannel, [&](const QVariant &) { ++events; }, {});
    channels->sendEvent(kChannel, 1);
    channels->sendEvent(kChannel, 2);
    EXPECT_EQ(events, 3);  // the first listener once, the second twice
    EXPECT_TRUE(moved.active());
    // The subscription outlives the channels here: it has to turn inactive, and its later
    // destruction must not reach into the freed object.
    channels.reset();
    EXPECT_FALSE(moved.active());
}

TEST(ChannelValues, TypesAreJudgedWithoutConversion)
{
    using namespace ChannelValues;
    EXPECT_TRUE(isText(QStringLiteral("")));
    EXPECT_FALSE(isNonEmptyText(QStringLiteral("")));
    // The stored type decides, not what QVariant could convert: 12 would convert to "12" and still
    // is no text.
    EXPECT_FALSE(isText(12));
    EXPECT_FALSE(isNumber(QStringLiteral("12")));
    EXPECT_TRUE(isNumber(12.5));
    EXPECT_TRUE(isTrue(true));
    EXPECT_FALSE(isTrue(1));
    EXPECT_FALSE(isTrue(QStringLiteral("true")));
    EXPECT_TRUE(isMap(QVariantMap{}));
    EXPECT_FALSE(isMap(QVariantList{}));
    EXPECT_TRUE(isList(QVariantList{}));
    // A QStringList counts as a list, and a QVariantHash below as a map, though neither is the
    // type QVariantList or QVariantMap.
    EXPECT_TRUE(isList(QStringList{}));
    EXPECT_TRUE(isMap(QVariantHash{}));
}

TEST(ChannelValues, TheIntegerPartTruncatesTowardZeroAndRefusesWhatIsNoWholeNumber)
{
    struct Case
    {
        QVariant value;
        std::optional<qint64> expected;
    };
    // -3.5 gives -3 where rounding down would give -4. The long value does not fit in 32 bits and
    // must come through whole. 1e300 is finite but beyond qint64, where a plain cast would be
    // undefined, so it gives nothing, as do NaN and infinity.
    const Case cases[] = {
        {12.7, 12},
        {-3.5, -3},
        {QVariant::fromValue<qint64>(1'741'478'759'123), 1'741'478'759'123},
        {7, 7},
        {QStringLiteral("12"), std::nullopt},
        {QVariant(), std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {1e300, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChannelValues::integerPart(c.value), c.expected) << c.value.toString().toStdString();
}
