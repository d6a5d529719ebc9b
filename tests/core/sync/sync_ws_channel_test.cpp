#include "core/sync/sync_ws_channel.h"

#include "support/service_harness.h"

#include <QPointer>
#include <QTcpServer>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

TEST(BuildWsUrl, followsTheOriginsSchemeHostAndPort)
{
    struct Case
    {
        const char *origin;
        const char *token;
        const char *connection;
        const char *expected;
    };
    // An empty connection id drops the conn parameter altogether. In the last token the space, +,
    // / , & and = must come out as %20, %2B, %2F, %26 and %3D; a bare & would end the token and
    // start a new parameter.
    const Case cases[] = {
        {"https://api.example.org", "t1", "c17", "wss://api.example.org/ws?token=t1&conn=c17"},
        {"http://127.0.0.1:8080", "t1", "c17", "ws://127.0.0.1:8080/ws?token=t1&conn=c17"},
        {"https://api.example.org:8443", "t1", "", "wss://api.example.org:8443/ws?token=t1"},
        {"https://api.example.org", "a b+c/d&e=f", "c1",
         "wss://api.example.org/ws?token=a%20b%2Bc%2Fd%26e%3Df&conn=c1"},
    };
    for (const Case &c : cases) {
        const QUrl url =
            buildWsUrl(QString::fromUtf8(c.origin), QString::fromUtf8(c.token), QString::fromUtf8(c.connection));
        // The default QUrl::toString decodes some escapes for display, so the comparison asks for
        // the fully encoded form.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected)) << c.origin << " " << c.token;
    }
}

TEST(BuildWsUrl, anOriginWithoutHostGivesNoAddress)
{
    EXPECT_FALSE(buildWsUrl(QString(), QStringLiteral("t"), QStringLiteral("c1")).isValid());
}

TEST(ConnectionId, carriesTheMillisecondsAndTheCountersLowSixteenBits)
{
    // 65537 is 65536 + 1, so its low sixteen bits are 1 and the first id ends in 1, the second in
    // 2. The counter is taken by reference and moves on by one for each id, which leaves 65539.
    quint64 counter = 65537;
    EXPECT_EQ(makeConnectionId(1700000000123, counter), QStringLiteral("c17000000001231"));
    EXPECT_EQ(makeConnectionId(1700000000123, counter), QStringLiteral("c17000000001232"));
    EXPECT_EQ(counter, 65539u);
}

TEST(ConnectionId, processWideIdsDiffer)
{
    // Both calls pass the same millisecond, so the ids can differ only through state kept between
    // calls.
    EXPECT_NE(nextConnectionId(5), nextConnectionId(5));
}

// A channel against the stand-in service, with hand-driven reconnect timers.
class SyncWsChannelTest : public ::testing::Test
{
protected:
    SyncWsChannelTest()
    {
        harness.service().seedAccount(QStringLiteral("clerk"), QStringLiteral("secret1"));
        token = harness.service().issueToken(QStringLiteral("clerk"));
    }

    // The token is read when this is called, so a test that wants another one must assign it
    // first. The callback holds the fixture and the channel borrows its timers; the channel is a
    // local of the test body and goes before both.
    std::unique_ptr<SyncWsChannel> channelTo(const QString &origin, const QString &connection = QStringLiteral("c1"))
    {
        return std::make_unique<SyncWsChannel>(
            buildWsUrl(origin, token, connection), [this] { ++signalCount; }, timers);
    }

    // Counts sockets as the service sees them, which can lag behind what the channel reports about
    // itself.
    int sockets() { return harness.service().socketCount(QStringLiteral("clerk")); }

    ServiceHarness harness;
    ManualTimerSource timers;
    QString token;
    int signalCount = 0;
};

TEST_F(SyncWsChannelTest, changedAndSyncFramesSignalAndEverythingElseIsDropped)
{
    auto channel = channelTo(harness.service().origin(), QStringLiteral("c42"));
    channel->start();
    ASSERT_TRUE(spinUntil([&] { return sockets() == 1; }));
    EXPECT_EQ(harness.service().socketConnectionIds(QStringLiteral("clerk")), QStringList{QStringLiteral("c42")});

    StandInService &service = harness.service();
    const QString user = QStringLiteral("clerk");
    // These fail in different ways: another type, text that is not JSON, an array, a type that is
    // not a string, and no type at all.
    for (const char *ignored : {R"({"type":"ping"})", "hello", "[1,2]", R"({"type":1})", R"({"kind":"changed"})"})
        service.sendFrame(user, QString::fromUtf8(ignored));
    // The last argument makes this a binary frame, which must not signal although its content
    // would.
    service.sendFrame(user, QStringLiteral(R"({"type":"changed"})"), true);
    service.sendFrame(user, QStringLiteral(R"({"type":"changed","at":5})"));
    // Frames on one socket arrive in order, so once the final text frame has signalled, the ones
    // before it have been handled and a count of exactly 1 shows they were dropped.
    ASSERT_TRUE(spinUntil([&] { return signalCount >= 1; }));
    EXPECT_EQ(signalCount, 1) << "only the text frame of type changed counts";

    service.sendFrame(user, QStringLiteral(R"({"type":"sync"})"));
    ASSERT_TRUE(spinUntil([&] { return signalCount >= 2; }));
}

TEST_F(SyncWsChannelTest, aDroppedConnectionComesBackAfterOneSecond)
{
    auto channel = channelTo(harness.service().origin());
    channel->start();
    ASSERT_TRUE(spinUntil([&] { return sockets() == 1; }));
    harness.service().dropSockets(QStringLiteral("clerk"));
    // A pending timer is the sign that the channel has noticed the drop; advancing before that
    // would move the clock with no reconnect to fire.
    ASSERT_TRUE(spinUntil([&] { return timers.pendingCount() == 1; }));
    EXPECT_FALSE(channel->holdsSocket());
    timers.advance(999);
    EXPECT_EQ(timers.pendingCount(), 1);
    timers.advance(1);
    ASSERT_TRUE(spinUntil([&] { return sockets() == 1; }));
    EXPECT_TRUE(channel->holdsSocket());
}

TEST_F(SyncWsChannelTest, anUnreachableServiceIsTriedAfterOneThreeTenAndThenEverySixtySeconds)
{
    // Listening on port 0 lets the system pick a free port. Closing the probe leaves an address
    // where connections are refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();  // nothing listens there any more

    auto channel = channelTo(origin);
    channel->start();
    // The second 60'000 shows that the delay stays at its longest step. Each round waits for the
    // previous attempt to fail, since that failure is what sets the next timer.
    for (const int delay : {1'000, 3'000, 10'000, 60'000, 60'000}) {
        ASSERT_TRUE(spinUntil([&] { return timers.pendingCount() == 1; })) << delay;
        timers.advance(delay - 1);
        ASSERT_EQ(timers.pendingCount(), 1) << "not yet at " << delay - 1;
        timers.advance(1);
        EXPECT_EQ(timers.pendingCount(), 0) << "the attempt after " << delay << " ms is under way";
    }
}

TEST_F(SyncWsChannelTest, stopClosesTheSocketAndCancelsTheReconnect)
{
    auto channel = channelTo(harness.service().origin());
    channel->start();
    ASSERT_TRUE(spinUntil([&] { return sockets() == 1; }));
    channel->stop();
    EXPECT_TRUE(channel->isStopped());
    EXPECT_FALSE(channel->holdsSocket());
    // The channel lets go of its socket at once, but the service learns of the close through the
    // event loop.
    ASSERT_TRUE(spinUntil([&] { return sockets() == 0; }));
    // Lets late socket events run first, so that the zero below also covers a reconnect set in
    // answer to the close itself.
    drainEvents();
    EXPECT_EQ(timers.pendingCount(), 0);
}

// Timers lent by an owner that may go first: once given back, any call made on them is
// noted instead of reaching the owner's source.
class LentTimers final : public TimerSource
{
public:
    explicit LentTimers(TimerSource &owner) : m_owner(owner) {}

    TimerId startOneShot(int millis, std::function<void()> fire) override
    {
        // The flag latches, so one late call is enough to fail the test; the call is passed on to
        // the owner either way.
        reachedAfterReturn |= returned;
        return m_owner.startOneShot(millis, std::move(fire));
    }
    void cancel(TimerId id) override
    {
        reachedAfterReturn |= returned;
        m_owner.cancel(id);
    }
    // Reading the clock does not set the flag; starting and cancelling timers do.
    qint64 elapsedMillis() const override { return m_owner.elapsedMillis(); }

    bool returned = false;
    bool reachedAfterReturn = false;

private:
    TimerSource &m_owner;
};

// The engine lets a stopped channel go at a later turn of the event loop, when the timers it
// was made with may have gone with their owner: whether it was connected, waiting for a
// reconnect or never started, the stopped channel does not touch them again.
TEST_F(SyncWsChannelTest, aStoppedChannelNoLongerReachesItsTimersWhenItGoes)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    enum class Before { connected, waitingToReconnect, neverStarted };
    for (const Before before : {Before::connected, Before::waitingToReconnect, Before::neverStarted}) {
        // Declared before the channel and alive until the round ends, so a late call from the
        // channel's destructor still finds an object to record it.
        LentTimers lent(timers);
        const QString origin = before == Before::waitingToReconnect ? unreachable : harness.service().origin();
        auto *channel = new SyncWsChannel(
            buildWsUrl(origin, token, QStringLiteral("c1")), [] {}, lent);
        if (before == Before::connected) {
            channel->start();
            ASSERT_TRUE(spinUntil([&] { return channel->isConnected(); }));
        } else if (before == Before::waitingToReconnect) {
            channel->start();
            ASSERT_TRUE(spinUntil([&] { return timers.pendingCount() == 1; }));
        }
        channel->stop();
        EXPECT_EQ(timers.pendingCount(), 0) << int(before);
        const QPointer<SyncWsChannel> going(channel);
        channel->deleteLater();
        // Set after stop, which may still cancel timers, and before the deletion below, so the
        // flag catches just what the destructor does.
        lent.returned = true;
        // Deferred deletions wait for control to return to the event loop, so they are asked for
        // by type here. The null QPointer then proves the destructor ran; without that, an unset
        // flag would say nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(going.isNull()) << int(before);
        EXPECT_FALSE(lent.reachedAfterReturn) << int(before);
    }
}

// A Qt message handler is a plain function pointer and cannot capture, so the messages are
// gathered in a variable at namespace scope.
QStringList loggedMessages;

void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages << message;
}

TEST_F(SyncWsChannelTest, aRejectedTokenIsRetriedLikeAnyDropAndNeverLogged)
{
    // Replaces the issued token before the channel is built. It has only letters, digits and
    // hyphens, which percent-encoding leaves alone, so the search below would also find it inside
    // a logged address.
    token = QStringLiteral("secret-token-4711");
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    auto channel = channelTo(harness.service().origin());
    channel->start();
    const bool retried = spinUntil([&] { return timers.pendingCount() == 1; });
    // Runs a second attempt and waits for it to fail too, so the collected log covers a retry as
    // well as the first try.
    timers.advance(1'000);
    ASSERT_TRUE(spinUntil([&] { return timers.pendingCount() == 1; }));
    qInstallMessageHandler(previous);

    ASSERT_TRUE(retried);
    EXPECT_EQ(sockets(), 0);
    for (const QString &message : std::as_const(loggedMessages))
        EXPECT_FALSE(message.contains(token)) << message.toStdString();
}

}  // namespace
