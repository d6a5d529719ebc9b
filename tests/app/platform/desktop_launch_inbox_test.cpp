// The desktop's side of the share-in and shortcut channels: what a start hands over is
// screened (only readable regular files wait, as many as the staging area holds; every other
// file waits as a refusal with its reason), handed to the application ten at a time until
// all are taken, the shortcut once; and a file that the application takes is staged as a
// copy, the original left as it was.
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

TEST(DesktopLaunchInbox, EveryFileLeftOutWaitsAsARefusalWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeInboxFile(dir.filePath(QStringLiteral("通知.pdf")), "%PDF");
    writeInboxFile(dir.filePath(QStringLiteral("空.txt")), "");
    writeInboxFile(dir.filePath(QStringLiteral("会议\n纪要.docx")), "minutes");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("资料")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/environ"), dir.filePath(QStringLiteral("env.txt"))));
    PlatformChannels channels;
    InboxAppSide app(channels);
    DesktopLaunchInbox inbox;
    inbox.attach(channels);

    const int refused = inbox.receive(
        {}, {dir.filePath(QStringLiteral("通知.pdf")), dir.filePath(QStringLiteral("空.txt")),
             dir.filePath(QStringLiteral("资料")), dir.filePath(QStringLiteral("env.txt")),
             dir.filePath(QStringLiteral("会议\n纪要.docx")), QStringLiteral("file://server/共享/x.pdf")});
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(inbox.waitingFiles(), 2);
    EXPECT_EQ(app.incomingNotices, 1);
    const QVariantList taken =
        waitFor(channels.invokePlatform(ChannelNames::shareIn, QStringLiteral("takeRefused"))).toList();
    EXPECT_EQ(parseShareInRefusals(taken),
              (QList<ShareInRefusal>{
                  {QStringLiteral("空.txt"), QStringLiteral("是空文件")},
                  {QStringLiteral("资料"), QStringLiteral("是文件夹，只能接收文件")},
                  {QStringLiteral("env.txt"), QStringLiteral("指向系统目录（/proc、/sys 或 /dev），不能接收")},
                  {QStringLiteral("x.pdf"), QStringLiteral("不是本机上的文件")}}));
    EXPECT_EQ(inbox.waitingRefusals(), 0);
    // The file whose name holds a line break waits like any other.
    const QVariantList files = takeInboxFiles(channels);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(1).toMap().value(QStringLiteral("path")).toString(),
              dir.filePath(QStringLiteral("会议\n纪要.docx")));
}

TEST(DesktopLaunchInbox, PastAHundredWaitingFilesEachFurtherOneIsRefusedByName)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 130; ++i) {
        files << dir.filePath(QStringLiteral("第%1份.docx").arg(i));
        writeInboxFile(files.last(), "doc");
    }
    DesktopLaunchInbox inbox;
    EXPECT_EQ(inbox.receive({}, files.mid(0, 90)), 0);
    EXPECT_EQ(inbox.receive({}, files.mid(90)), 30);
    EXPECT_EQ(inbox.waitingFiles(), DesktopLaunchInbox::kMaxWaitingFiles);
    EXPECT_EQ(inbox.waitingRefusals(), 30);
    // Taken before any application is there: the refusals wait for it too.
    PlatformChannels channels;
    InboxAppSide app(channels);
    inbox.attach(channels);
    EXPECT_EQ(app.incomingNotices, 1);
    const QList<ShareInRefusal> refused =
        parseShareInRefusals(waitFor(channels.invokePlatform(ChannelNames::shareIn, QStringLiteral("takeRefused"))));
    ASSERT_EQ(refused.size(), 30);
    EXPECT_EQ(refused.first(), (ShareInRefusal{QStringLiteral("第100份.docx"), kShareInFullReason}));
    EXPECT_EQ(refused.last().name, QStringLiteral("第129份.docx"));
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

    EXPECT_EQ(inbox.receive({}, files + QStringList{dir.filePath(QStringLiteral("没有.pdf"))}), 1);
    EXPECT_EQ(app.incomingNotices, 1);
    EXPECT_EQ(
        parseShareInRefusals(waitFor(channels.invokePlatform(ChannelNames::shareIn, QStringLiteral("takeRefused")))),
        (QList<ShareInRefusal>{{QStringLiteral("没有.pdf"), QStringLiteral("已不存在")}}));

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
    // No further notice comes: a time in which one would have been sent.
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

    const auto take = [&] {
        return waitFor(channels.invokePlatform(ChannelNames::shortcuts, QStringLiteral("takeShortcut")));
    };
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
    inbox.attach(fixture.container->devices().platformChannels());
    ShareInController &controller = fixture.container->devices().shareInProvider();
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

// The file manager's "Open with" on 500 files at once, arriving in five messages with the
// application pulling in between: the staging area takes the first hundred and every other
// file is named with its reason the moment it arrives, so the start that brought it hears
// the true count; none is lost without a word.
TEST(DesktopLaunchInbox, OfFiveHundredFilesEachIsStagedOrNamedAsRefused)
{
    AppFixture fixture;
    QTemporaryDir outside;
    QStringList files;
    for (int i = 0; i < 500; ++i) {
        files << outside.filePath(QStringLiteral("扫描件%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        writeInboxFile(files.last(), "%PDF");
    }
    DesktopLaunchInbox inbox;
    ShareInController &controller = fixture.container->devices().shareInProvider();
    inbox.attach(fixture.container->devices().platformChannels(), [&] { return controller.stagingRoom(); });

    int refused = 0;
    for (int part = 0; part < 5; ++part) {
        refused += inbox.receive({}, files.mid(part * 100, 100));
        // The application pulls what waits before the next message comes.
        ASSERT_TRUE(spinUntil([&] { return inbox.waitingFiles() == 0; }));
    }
    EXPECT_EQ(refused, 400);
    ASSERT_TRUE(spinUntil([&] { return controller.items().size() == 100 && inbox.waitingFiles() == 0; }, 60000));
    ASSERT_TRUE(spinUntil([&] { return controller.refusals().size() == 400; }, 10000));
    EXPECT_EQ(controller.items().first().name, QStringLiteral("扫描件000.pdf"));
    EXPECT_EQ(controller.items().last().name, QStringLiteral("扫描件099.pdf"));
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(controller.refusals().at(i),
                  (ShareInRefusal{QStringLiteral("扫描件%1.pdf").arg(100 + i), kShareInFullReason}));
    }
    EXPECT_EQ(controller.stagingRoom(), 0);

    // The staging area full: a later start's file is refused as it arrives.
    EXPECT_EQ(inbox.receive({}, {files.first()}), 1);
    ASSERT_TRUE(spinUntil([&] { return controller.refusals().size() == 401; }, 10000));
    EXPECT_EQ(controller.refusals().last(), (ShareInRefusal{QStringLiteral("扫描件000.pdf"), kShareInFullReason}));
    EXPECT_EQ(controller.items().size(), 100);
}
