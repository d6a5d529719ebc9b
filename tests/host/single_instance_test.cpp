// One running window per data folder, over real local sockets: a later start with the same
// folder hands its request to the first and ends; a socket left by a start that died is
// taken over; other folders run side by side; a malformed connection changes nothing.
#include "single_instance.h"

#include "support/wait_for.h"

#include "support/scoped_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <cstring>
#include <optional>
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

// What a later start ended with.
struct LaterStart
{
    SingleInstance::Role role = SingleInstance::Role::failed;
    std::optional<LaunchReceipt> receipt;
    QString error;
};

// A later start on its own thread (its hand-over blocks until the first start answers,
// which needs this thread's event loop).
LaterStart runLater(const QString &home, const LaunchRequest &request)
{
    std::atomic<bool> done = false;
    LaterStart result;
    std::thread later([&] {
        SingleInstance instance(home);
        result.role = instance.start(request, 10000);
        result.receipt = instance.receipt();
        result.error = instance.error();
        done = true;
    });
    const bool finished = spinUntil([&] { return done.load(); }, 60000);
    later.join();
    EXPECT_TRUE(finished);
    return result;
}

SingleInstance::Role startLater(const QString &home, const LaunchRequest &request)
{
    return runLater(home, request).role;
}

// Whether the folder that holds `path` is this user's alone: a real folder, not a link,
// owned by this user, mode 0700.
bool inPrivateFolder(const QString &path)
{
    struct stat status {};
    const QByteArray folder = QFileInfo(path).absolutePath().toUtf8();
    return ::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
           && (status.st_mode & 0777) == 0700;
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

// The file manager's "Open with" on 500 files, some of them with names near the path limit:
// every file reaches the running window, over as many messages as it takes, and the later
// start hears how many the window took and how many it refused.
TEST_F(SingleInstanceTest, EveryFileOfALongRequestArrivesAndTheLaterStartHearsWhatBecameOfThem)
{
    SingleInstance first(home(QStringLiteral("a")));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary) << first.error().toStdString();
    QStringList received;
    QStringList shortcuts;
    // A window whose staging area takes the first hundred files and refuses the rest.
    first.setRequestHandler([&](const LaunchRequest &request) {
        LaunchReceipt receipt;
        for (const QString &file : request.files) {
            received << file;
            ++(received.size() <= 100 ? receipt.taken : receipt.refused);
        }
        if (!request.shortcut.isEmpty())
            shortcuts << request.shortcut;
        return receipt;
    });

    LaunchRequest sent{{}, kQuickNoteShortcut};
    for (int i = 0; i < 500; ++i) {
        const int length = i % 5 == 0 ? 4000 : 12;
        sent.files << QStringLiteral("/home/clerk/下载/%1-").arg(i) + QString(length, QChar(0x6587));
    }
    const LaterStart later = runLater(home(QStringLiteral("a")), sent);
    ASSERT_EQ(later.role, SingleInstance::Role::handedOver) << later.error.toStdString();
    EXPECT_EQ(received, sent.files);
    EXPECT_EQ(shortcuts, QStringList{kQuickNoteShortcut});
    ASSERT_TRUE(later.receipt);
    EXPECT_EQ(*later.receipt, (LaunchReceipt{100, 400}));
    EXPECT_EQ(handOverSummary(sent, later.receipt),
              QStringLiteral("已把 500 个文件交给正在运行的窗口，其中 400 个未接收，窗口中列出了每个文件和原因"));
    EXPECT_EQ(handOverSummary({}, LaunchReceipt{}), QStringLiteral("已切换到正在运行的窗口"));
    EXPECT_EQ(handOverSummary(sent, std::nullopt), QStringLiteral("已交给正在运行的窗口"));
}

// Without a private runtime folder the socket used to be a name in the shared temporary
// folder, which any local user could take first and so keep the program from starting. Now
// it lies in a folder that only this user can enter, whatever was made before it.
TEST_F(SingleInstanceTest, WhatAnotherUserLeftInTheSharedTemporaryFolderCannotStopTheStart)
{
    QTemporaryDir shared;
    QTemporaryDir cache;
    ASSERT_TRUE(shared.isValid() && cache.isValid());
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::Permissions(0x7777)));
    const ScopedEnvironment temp("TMPDIR", shared.path().toUtf8());
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.path().toUtf8());
    const QString own = shared.filePath(QStringLiteral("ombrel-%1").arg(::geteuid()));
    const QString elsewhere = shared.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    struct Case
    {
        const char *what;
        const char *runtime;  // XDG_RUNTIME_DIR: "none", "open" (mode 0755) or "private"
        std::function<void()> squat;
    };
    const auto folderWithMode = [&](int mode) {
        return [&, mode] {
            ASSERT_TRUE(QDir().mkpath(own));
            ASSERT_EQ(::chmod(own.toUtf8().constData(), mode_t(mode)), 0);
        };
    };
    const Case cases[] = {
        {"nothing there", "none", [] {}},
        {"an open runtime folder", "open", [] {}},
        {"a folder of ours left open to reading", "none", folderWithMode(0755)},
        {"a folder open to everyone's writes", "none", folderWithMode(0777)},
        {"a link to another folder", "none", [&] { ASSERT_TRUE(QFile::link(elsewhere, own)); }},
        {"a file", "none", [&] {
             QFile file(own);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir runtime;
        if (QByteArray(c.runtime) == "open") {
            ASSERT_EQ(::chmod(runtime.path().toUtf8().constData(), 0755), 0);
        }
        const ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR",
                                           QByteArray(c.runtime) == "none" ? QByteArray() : runtime.path().toUtf8());
        c.squat();
        // What an earlier version used as the socket: a name straight in the temporary folder,
        // taken first by a folder that nobody can listen on.
        const QString name = QFileInfo(SingleInstance::serverNameFor(home(QStringLiteral("a")))).fileName();
        ASSERT_TRUE(QDir().mkpath(shared.filePath(name)));

        SingleInstance first(home(QStringLiteral("a")));
        ASSERT_EQ(first.start({}), SingleInstance::Role::primary) << first.error().toStdString();
        EXPECT_TRUE(inPrivateFolder(first.serverName())) << first.serverName().toStdString();
        EXPECT_FALSE(first.serverName().startsWith(runtime.path()));
        EXPECT_EQ(startLater(home(QStringLiteral("a")), {{QStringLiteral("/tmp/x.pdf")}, {}}),
                  SingleInstance::Role::handedOver);
        QDir(shared.filePath(name)).removeRecursively();
        QFile::remove(own);
        QDir(own).removeRecursively();
    }
}
