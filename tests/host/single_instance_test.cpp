// One running window per data folder, over real local sockets: a later start with the same
// folder hands its request to the first and ends; a socket left by a start that died is
// taken over; other folders run side by side; a malformed connection changes nothing.
#include "single_instance.h"

#include "support/wait_for.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Sockets in a runtime folder of the test's own, so that nothing else's name is touched.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && homes.isValid());
        previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous); }

    QString home(const QString &name) const { return homes.filePath(name); }

    QTemporaryDir runtime;
    QTemporaryDir homes;
    QByteArray previous;
};

// A later start on its own thread (its hand-over blocks until the first start answers,
// which needs this thread's event loop).
SingleInstance::Role startLater(const QString &home, const LaunchRequest &request)
{
    std::atomic<bool> done = false;
    SingleInstance::Role role = SingleInstance::Role::failed;
    std::thread later([&] {
        SingleInstance instance(home);
        role = instance.start(request, 10000);
        done = true;
    });
    const bool finished = spinUntil([&] { return done.load(); }, 30000);
    later.join();
    EXPECT_TRUE(finished);
    return role;
}

}  // namespace

TEST_F(SingleInstanceTest, ALaterStartHandsItsRequestToTheRunningOneAndEnds)
{
    SingleInstance first(home(QStringLiteral("a")));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary) << first.error().toStdString();
    QSignalSpy arrived(&first, &SingleInstance::requestArrived);

    const LaunchRequest sent{{QStringLiteral("/tmp/通知.pdf"), QStringLiteral("/tmp/b.xlsx")}, kQuickNoteShortcut};
    EXPECT_EQ(startLater(home(QStringLiteral("a")) + QStringLiteral("/"), sent), SingleInstance::Role::handedOver);
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.at(0).at(0).value<LaunchRequest>(), sent);

    // A start without files or shortcut is handed over too (the window comes to the front).
    EXPECT_EQ(startLater(home(QStringLiteral("a")), {}), SingleInstance::Role::handedOver);
    EXPECT_EQ(arrived.size(), 2);
}

TEST_F(SingleInstanceTest, StartsWithOtherDataFoldersRunSideBySide)
{
    SingleInstance first(home(QStringLiteral("a")));
    SingleInstance second(home(QStringLiteral("b")));
    EXPECT_NE(first.serverName(), second.serverName());
    EXPECT_TRUE(first.serverName().startsWith(runtime.path()));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary);
    EXPECT_EQ(second.start({}), SingleInstance::Role::primary);
}

TEST_F(SingleInstanceTest, ASocketLeftByAStartThatDiedIsTakenOver)
{
    const QString name = SingleInstance::serverNameFor(home(QStringLiteral("a")));
    // A bound socket file that nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = name.toUtf8();
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name));

    SingleInstance first(home(QStringLiteral("a")));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary) << first.error().toStdString();
    QSignalSpy arrived(&first, &SingleInstance::requestArrived);
    EXPECT_EQ(startLater(home(QStringLiteral("a")), {{QStringLiteral("/tmp/x.pdf")}, {}}),
              SingleInstance::Role::handedOver);
    EXPECT_EQ(arrived.size(), 1);
}

TEST_F(SingleInstanceTest, MalformedOrOversizedMessagesAreDroppedAndTheNextStartStillGetsThrough)
{
    SingleInstance first(home(QStringLiteral("a")));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary);
    QSignalSpy arrived(&first, &SingleInstance::requestArrived);

    const auto sendRaw = [&](const QByteArray &bytes) {
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        socket.flush();
        // The running window closes the connection without an answer.
        EXPECT_TRUE(spinUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000));
        EXPECT_TRUE(socket.readAll().isEmpty());
    };
    QByteArray huge(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(kLaunchMaxMessageBytes + 1), huge.data());
    sendRaw(huge);
    QByteArray garbage(4, Qt::Uninitialized);
    qToBigEndian<quint32>(5, garbage.data());
    sendRaw(garbage + "12345");
    EXPECT_EQ(arrived.size(), 0);

    EXPECT_EQ(startLater(home(QStringLiteral("a")), {{}, kQuickRecordShortcut}), SingleInstance::Role::handedOver);
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.at(0).at(0).value<LaunchRequest>().shortcut, kQuickRecordShortcut);
}
