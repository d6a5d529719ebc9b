// The desktop's side of the share-in and shortcut channels: what a start hands over is
// screened (only readable regular files wait), handed to the application ten at a time
// until all are taken, the shortcut once; and a file that the application takes is staged
// as a copy, the original left as it was.
#include "platform/desktop_launch_inbox.h"

#include "app/app_fixture.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "core/files/external_file_rules.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeInboxFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The application's side of the two channels, counting the host's notices.
struct InboxAppSide
{
    explicit InboxAppSide(PlatformChannels &channels)
    {
        channels.setAppHandler(ChannelNames::shareIn, [this](const QString &method, const QVariant &) {
            if (method == QLatin1String("onIncoming"))
                ++incomingNotices;
            return readyFuture(QVariant());
        });
        channels.setAppHandler(ChannelNames::shortcuts, [this](const QString &method, const QVariant &) {
            if (method == QLatin1String("onShortcut"))
                ++shortcutNotices;
            return readyFuture(QVariant());
        });
    }
    int incomingNotices = 0;
    int shortcutNotices = 0;
};

QVariantList takeInboxFiles(PlatformChannels &channels)
{
    return waitFor(channels.invokePlatform(ChannelNames::shareIn, QStringLiteral("takeIncoming"))).toList();
}

}  // namespace

TEST(DesktopLaunchInbox, ScreensWhatIsAtEachPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    writeInboxFile(at("通知.pdf"), "%PDF");
    writeInboxFile(at("空.txt"), "");
    writeInboxFile(at("setup.exe"), "MZ");
    writeInboxFile(at("锁住.docx"), "x");
    ASSERT_TRUE(QFile::setPermissions(at("锁住.docx"), {}));
    QFile big(at("大.zip"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kExternalFileMaxBytes + 1));
    big.close();
    QFile exact(at("刚好.zip"));
    ASSERT_TRUE(exact.open(QIODevice::WriteOnly) && exact.resize(kExternalFileMaxBytes));
    exact.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("文件夹")));
    ASSERT_EQ(::mkfifo(at("管道").toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(at("通知.pdf"), at("链接.pdf")));
    ASSERT_TRUE(QFile::link(at("不在.pdf"), at("断链.pdf")));

    struct Case
    {
        const char *name;
        LaunchFileVerdict expected;
    };
    const Case cases[] = {
        {"通知.pdf", LaunchFileVerdict::accepted},   {"链接.pdf", LaunchFileVerdict::accepted},
        {"刚好.zip", LaunchFileVerdict::accepted},   {"不在.pdf", LaunchFileVerdict::vanished},
        {"断链.pdf", LaunchFileVerdict::vanished},   {"文件夹", LaunchFileVerdict::folder},
        {"管道", LaunchFileVerdict::special},        {"空.txt", LaunchFileVerdict::empty},
        {"大.zip", LaunchFileVerdict::oversized},    {"setup.exe", LaunchFileVerdict::refusedType},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screenLaunchFile(at(c.name)), c.expected);
    }
    EXPECT_EQ(screenLaunchFile(QStringLiteral("/dev/null")), LaunchFileVerdict::special);
    // Reading past permissions needs a user other than root.
    if (::geteuid() != 0) {
        EXPECT_EQ(screenLaunchFile(at("锁住.docx")), LaunchFileVerdict::unreadable);
    }
}

TEST(DesktopLaunchInbox, OneNoticeNamesTheLeftOutFiles)
{
    EXPECT_EQ(launchRefusalNotice({}), QString());
    EXPECT_EQ(launchRefusalNotice({{QStringLiteral("/a/合同.pdf"), LaunchFileVerdict::vanished}}),
              QStringLiteral("未接收「合同.pdf」：已不存在"));
    EXPECT_EQ(launchRefusalNotice({{QStringLiteral("/a/资料"), LaunchFileVerdict::folder},
                                   {QStringLiteral("/a/p"), LaunchFileVerdict::special}}),
              QStringLiteral("2 个文件未接收：「资料」是文件夹，只能接收文件；「p」不是普通文件"));
    EXPECT_EQ(launchRefusalNotice({{QStringLiteral("/1"), LaunchFileVerdict::empty},
                                   {QStringLiteral("/2"), LaunchFileVerdict::oversized},
                                   {QStringLiteral("/3.exe"), LaunchFileVerdict::refusedType},
                                   {QStringLiteral("/4"), LaunchFileVerdict::unreadable}}),
              QStringLiteral("4 个文件未接收：「1」是空文件；「2」超过 20MB 上限；「3.exe」类型受限……"));
}

TEST(DesktopLaunchInbox, HandsFilesOverTenAtATimeAndRemindsUntilAllAreTaken)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        files << dir.filePath(QStringLiteral("第%1份.docx").arg(i));
        writeInboxFile(files.last(), "doc");
    }
    PlatformChannels channels;
    InboxAppSide app(channels);
    DesktopLaunchInbox inbox;
    inbox.attach(channels);
    QSignalSpy refused(&inbox, &DesktopLaunchInbox::filesRefused);

    inbox.receive({}, files + QStringList{dir.filePath(QStringLiteral("没有.pdf"))});
    EXPECT_EQ(app.incomingNotices, 1);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("未接收「没有.pdf」：已不存在"));

    const QVariantList first = takeInboxFiles(channels);
    ASSERT_EQ(first.size(), 10);
    const QVariantMap one = first.at(0).toMap();
    EXPECT_EQ(one.value(QStringLiteral("path")).toString(), files.at(0));
    EXPECT_EQ(one.value(QStringLiteral("name")).toString(), QStringLiteral("第0份.docx"));
    EXPECT_EQ(one.value(QStringLiteral("mime")).toString(),
              QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"));
    // The two left are announced again until they are taken.
    EXPECT_TRUE(spinUntil([&] { return app.incomingNotices >= 2; }, 10000));
    const QVariantList rest = takeInboxFiles(channels);
    ASSERT_EQ(rest.size(), 2);
    EXPECT_EQ(rest.at(1).toMap().value(QStringLiteral("path")).toString(), files.at(11));
    EXPECT_TRUE(takeInboxFiles(channels).isEmpty());
    const int notices = app.incomingNotices;
    QTest::qWait(500);
    EXPECT_EQ(app.incomingNotices, notices);
}

TEST(DesktopLaunchInbox, KeepsTheShortcutUntilItIsTakenOnce)
{
    PlatformChannels channels;
    InboxAppSide app(channels);
    DesktopLaunchInbox inbox;
    // A start before the application is there: the shortcut waits and is announced on attach.
    inbox.receive(QStringLiteral("quick_record"), {});
    inbox.attach(channels);
    EXPECT_EQ(app.shortcutNotices, 1);
    inbox.receive(QStringLiteral("quick-note"), {});
    EXPECT_EQ(app.shortcutNotices, 1);

    const auto take = [&] { return waitFor(channels.invokePlatform(ChannelNames::shortcuts, QStringLiteral("takeShortcut"))); };
    EXPECT_EQ(take().toString(), QStringLiteral("quick_record"));
    EXPECT_FALSE(take().isValid());

    inbox.receive(QStringLiteral("quick_note"), {});
    EXPECT_EQ(app.shortcutNotices, 2);
    EXPECT_EQ(take().toString(), QStringLiteral("quick_note"));
    EXPECT_EQ(app.incomingNotices, 0);
}

TEST(DesktopLaunchInbox, TheShareInStoreStagesACopyAndLeavesTheOriginal)
{
    AppFixture fixture;
    QTemporaryDir outside;
    const QString original = outside.filePath(QStringLiteral("转发的通知.pdf"));
    writeInboxFile(original, "%PDF-1.4 通知");
    DesktopLaunchInbox inbox;
    inbox.attach(fixture.container().platformChannels());
    ShareInController &controller = fixture.container().shareInProvider();
    ASSERT_TRUE(spinUntil([&] { return !controller.busy(); }));

    inbox.receive({}, {original});
    ASSERT_TRUE(spinUntil([&] { return controller.items().size() == 1; }, 30000));
    const ShareInItem item = controller.items().first();
    EXPECT_EQ(item.name, QStringLiteral("转发的通知.pdf"));
    EXPECT_EQ(item.mime, QStringLiteral("application/pdf"));
    EXPECT_TRUE(item.path.startsWith(shareInDir() + QLatin1Char('/')));
    EXPECT_NE(item.path, original);
    QFile copy(item.path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("%PDF-1.4 通知"));
    QFile left(original);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), QByteArray("%PDF-1.4 通知"));
    EXPECT_EQ(inbox.waitingFiles(), 0);
}
