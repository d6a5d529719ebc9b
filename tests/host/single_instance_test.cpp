// One running window per data folder, over real local sockets: a later start with the same
// folder hands its request to the first and ends, also from another environment; one that
// cannot reach the window holding the folder opens none and says why; a socket left by a
// start that died is taken over; other folders run side by side; a malformed connection
// changes nothing.
#include "single_instance.h"

#include "support/wait_for.h"

#include "support/scoped_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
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

// A start on the data folder `home`, whose support folder lies in it (as under LEDRA_HOME).
class Start : public SingleInstance
{
public:
    explicit Start(const QString &home) : SingleInstance(home, supportOf(home)) {}
    static QString supportOf(const QString &home) { return home + QStringLiteral("/support"); }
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
LaterStart runLater(const QString &home, const LaunchRequest &request, int timeoutMs = 10000)
{
    std::atomic<bool> done = false;
    LaterStart result;
    std::thread later([&] {
        Start instance(home);
        result.role = instance.start(request, timeoutMs);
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
    struct stat status = {};
    const QByteArray folder = QFileInfo(path).absolutePath().toUtf8();
    return ::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
           && (status.st_mode & 0777) == 0700;
}

}  // namespace

TEST_F(SingleInstanceTest, ALaterStartHandsItsRequestToTheRunningOneAndEnds)
{
    Start first(home(QStringLiteral("a")));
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
    Start first(home(QStringLiteral("a")));
    Start second(home(QStringLiteral("b")));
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

    Start first(home(QStringLiteral("a")));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary) << first.error().toStdString();
    QSignalSpy arrived(&first, &SingleInstance::requestArrived);
    EXPECT_EQ(startLater(home(QStringLiteral("a")), {{QStringLiteral("/tmp/x.pdf")}, {}}),
              SingleInstance::Role::handedOver);
    EXPECT_EQ(arrived.size(), 1);
}

TEST_F(SingleInstanceTest, MalformedOrOversizedMessagesAreDroppedAndTheNextStartStillGetsThrough)
{
    Start first(home(QStringLiteral("a")));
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
    Start first(home(QStringLiteral("a")));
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
        {"a file", "none",
         [&] {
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

        Start first(home(QStringLiteral("a")));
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

namespace {

// Whether a message is ready to show as it is: Chinese, with no English words (of Qt's own
// errors, say) once the data folder's path is taken out.
bool readsInChinese(QString message, const QString &home)
{
    message.remove(QDir::toNativeSeparators(home));
    return !message.isEmpty() && !message.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

}  // namespace

// The running window was started from the desktop (with its runtime folder); a later start
// from su, ssh or a cron job has another runtime folder or none, and another temporary
// folder. It finds the window through the data folder all the same and hands its files over.
TEST_F(SingleInstanceTest, ALaterStartFromAnotherEnvironmentFindsTheWindowThatHoldsTheDataFolder)
{
    Start first(home(QStringLiteral("a")));
    ASSERT_EQ(first.start({}), SingleInstance::Role::primary) << first.error().toStdString();
    QSignalSpy arrived(&first, &SingleInstance::requestArrived);

    QTemporaryDir otherRuntime;
    QTemporaryDir otherTemp;
    ASSERT_TRUE(otherRuntime.isValid() && otherTemp.isValid());
    struct Case
    {
        const char *what;
        QByteArray runtime;  // null: no XDG_RUNTIME_DIR
        QByteArray temp;
    };
    const Case cases[] = {
        {"no runtime folder", QByteArray(), otherTemp.path().toUtf8()},
        {"another runtime folder", otherRuntime.path().toUtf8(), qgetenv("TMPDIR")},
        {"another runtime and temporary folder", otherRuntime.path().toUtf8(), otherTemp.path().toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", c.runtime);
        const ScopedEnvironment temp("TMPDIR", c.temp);
        ASSERT_NE(SingleInstance::serverNameFor(home(QStringLiteral("a"))), first.serverName());
        const LaunchRequest sent{{QStringLiteral("/tmp/%1.pdf").arg(QString::fromLatin1(c.what))}, {}};
        const LaterStart later = runLater(home(QStringLiteral("a")), sent);
        EXPECT_EQ(later.role, SingleInstance::Role::handedOver) << later.error.toStdString();
        ASSERT_FALSE(arrived.isEmpty());
        EXPECT_EQ(arrived.takeLast().at(0).value<LaunchRequest>(), sent);
    }
}

// A window holds the data folder (here the test holds its lock) but nothing answers where it
// said it listens, nor where this start would look: the start opens no second window on the
// data, and says so in Chinese, naming the files it did not hand over.
TEST_F(SingleInstanceTest, AStartThatCannotReachTheWindowHoldingTheDataFolderOpensNoneAndSaysWhy)
{
    const QString folder = home(QStringLiteral("a"));
    ASSERT_TRUE(QDir().mkpath(Start::supportOf(folder)));
    QLockFile held(SingleInstance::lockPathIn(Start::supportOf(folder)));
    ASSERT_TRUE(held.tryLock(0));
    QFile address(Start::supportOf(folder) + QStringLiteral("/window.address"));
    ASSERT_TRUE(address.open(QIODevice::WriteOnly));
    address.write(runtime.filePath(QStringLiteral("gone")).toUtf8() + '\n');
    address.close();

    const LaterStart later =
        runLater(folder, {{QStringLiteral("/tmp/通知.pdf"), QStringLiteral("/tmp/b.xlsx")}, kQuickNoteShortcut});
    EXPECT_EQ(later.role, SingleInstance::Role::failed);
    EXPECT_TRUE(later.error.contains(QStringLiteral("联系不上"))) << later.error.toStdString();
    EXPECT_TRUE(later.error.contains(QStringLiteral("2 个文件没有交出"))) << later.error.toStdString();
    EXPECT_TRUE(readsInChinese(later.error, folder)) << later.error.toStdString();

    // Once the holder has gone, the next start opens the window.
    held.unlock();
    Start next(folder);
    EXPECT_EQ(next.start({}), SingleInstance::Role::primary) << next.error().toStdString();
}

// A window that drops the request (busy, its connections all taken) or never answers it: the
// later start fails with a message in Chinese that says what became of its files, never with
// a socket's English error.
TEST_F(SingleInstanceTest, AHandOverThatFailsSaysInChineseThatTheFilesWereNotHandedOver)
{
    struct Case
    {
        const char *what;
        bool answers;  // the window reads the message but never answers
        const char *says;
    };
    const Case cases[] = {
        {"the window closes the connection", false, "这次的 2 个文件没有交给正在运行的窗口"},
        {"the window never answers", true, "这次的 2 个文件已发给正在运行的窗口，但它没有回应"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir homes;
        const QString folder = homes.filePath(QStringLiteral("a"));
        ASSERT_TRUE(QDir().mkpath(Start::supportOf(folder)));
        QLockFile held(SingleInstance::lockPathIn(Start::supportOf(folder)));
        ASSERT_TRUE(held.tryLock(0));
        // The running window, where this start looks for it.
        QLocalServer window;
        ASSERT_TRUE(window.listen(SingleInstance::serverNameFor(folder))) << window.errorString().toStdString();
        QList<QLocalSocket *> kept;
        QObject::connect(&window, &QLocalServer::newConnection, [&] {
            while (QLocalSocket *socket = window.nextPendingConnection()) {
                if (c.answers)
                    kept << socket;
                else
                    socket->abort();
            }
        });

        const LaterStart later =
            runLater(folder, {{QStringLiteral("/tmp/通知.pdf"), QStringLiteral("/tmp/b.xlsx")}, {}}, 1000);
        EXPECT_EQ(later.role, SingleInstance::Role::failed);
        EXPECT_TRUE(later.error.contains(QString::fromUtf8(c.says))) << later.error.toStdString();
        EXPECT_TRUE(readsInChinese(later.error, folder)) << later.error.toStdString();
    }
}
