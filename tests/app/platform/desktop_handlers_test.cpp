// The desktop's programs as the share sheet starts them, against stand-in scripts on PATH that
// record their arguments: what each is handed, what counts as taken, and the way to the
// folders when no file manager answers on the bus.
#include "platform/desktop_applications.h"
#include "platform/desktop_handlers.h"
#include "support/private_open_with_desktop.h"
#include "support/private_session_bus.h"
#include "support/stub_programs.h"
#include "support/wait_for.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A bus connection that never connects: no file manager can answer on it.
QDBusConnection desktopHandlersNoBus()
{
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/ledra-test-bus"),
                                         QStringLiteral("ledra-test-no-bus"));
}

// A file manager on the bus: answers ShowItems and notes the addresses it was asked to show.
class RecordingFileManager final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QStringLiteral("org.freedesktop.FileManager1")
            || message.member() != QStringLiteral("ShowItems") || message.arguments().size() != 2)
            return false;
        shown.append(message.arguments().at(0).toStringList());
        connection.send(message.createReply());
        return true;
    }

    QList<QStringList> shown;
};

class DesktopHandlersTest : public ::testing::Test
{
protected:
    StubPrograms programs;
    XdgDesktopHandlers desktop{desktopHandlersNoBus(), 10s};
    QTemporaryDir folder;
};

}  // namespace

TEST_F(DesktopHandlersTest, TheMailGoesToXdgEmailWordForWordAndCountsWhenItEndsWell)
{
    programs.add(QStringLiteral("xdg-email"));
    programs.add(QStringLiteral("xdg-open"));
    // Texts the user typed reach the program as they are, never through a shell.
    const QString subject = QStringLiteral("迎检 $(touch %1) ; rm -rf '~'").arg(folder.filePath(QStringLiteral("x")));
    const QString body = QStringLiteral("【任务】迎检\n--attach /etc/passwd\n`id` & \"引号\"");
    const QString picture = folder.filePath(QStringLiteral("图 1.png"));
    EXPECT_TRUE(waitFor(desktop.composeMail(subject, body, {picture})));
    EXPECT_EQ(programs.calls(QStringLiteral("xdg-email")),
              (QList<QStringList>{{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                                   QStringLiteral("--body"), body, QStringLiteral("--attach"), picture}}));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("x"))));
    EXPECT_TRUE(programs.calls(QStringLiteral("xdg-open")).isEmpty());
}

TEST_F(DesktopHandlersTest, AMailThatXdgEmailCannotOpenIsNotTaken)
{
    // xdg-email ends with 3 when no mail program is set up, 4 when it failed.
    for (const int code : {3, 4}) {
        programs.add(QStringLiteral("xdg-email"), code);
        EXPECT_FALSE(waitFor(desktop.composeMail(QStringLiteral("主题"), QStringLiteral("正文"), {}))) << code;
    }
    EXPECT_EQ(programs.calls(QStringLiteral("xdg-email")).size(), 2);
}

TEST_F(DesktopHandlersTest, WithoutXdgEmailAPlainMailGoesToTheMailtoHandlerButFilesCannot)
{
    programs.add(QStringLiteral("xdg-open"));
    EXPECT_TRUE(
        waitFor(desktop.composeMail(QStringLiteral("周报 & 材料"), QStringLiteral("第一行\n第二行 a+b=c"), {})));
    const QList<QStringList> opened = programs.calls(QStringLiteral("xdg-open"));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(opened[0].size(), 1);
    const QUrl address(opened[0][0]);
    EXPECT_EQ(address.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened[0][0],
              QStringLiteral("mailto:?subject=")
                  + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("周报 & 材料")))
                  + QStringLiteral("&body=")
                  + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("第一行\r\n第二行 a+b=c"))));

    EXPECT_FALSE(
        waitFor(desktop.composeMail(QStringLiteral("主题"), QStringLiteral("正文"), {folder.filePath("a.png")})));
    EXPECT_EQ(programs.calls(QStringLiteral("xdg-open")).size(), 1) << "a mailto: address cannot carry files";
}

TEST_F(DesktopHandlersTest, NothingOnThePathTakesNothing)
{
    EXPECT_FALSE(waitFor(desktop.composeMail(QStringLiteral("主题"), QStringLiteral("正文"), {})));
    EXPECT_FALSE(waitFor(desktop.revealFiles({folder.filePath(QStringLiteral("a.png"))})));
    EXPECT_EQ(waitFor(desktop.openFile(folder.filePath(QStringLiteral("a.pdf")))), FileOpening::noProgram);
}

// A file goes to xdg-open by its absolute path, as one argument whatever it holds; xdg-open's
// exit code says how it went (3: no way to open it; 4: the program it chose failed).
TEST_F(DesktopHandlersTest, AFileOpensThroughXdgOpenAndItsExitCodeSaysHowItWent)
{
    const QString file = folder.filePath(QStringLiteral("方案 $(id) ;x.pdf"));
    struct Case
    {
        int exitCode;
        FileOpening opening;
    };
    const Case cases[] = {{0, FileOpening::opened},
                          {3, FileOpening::noProgram},
                          {4, FileOpening::programFailed},
                          {2, FileOpening::programFailed}};
    for (const Case &c : cases) {
        programs.add(QStringLiteral("xdg-open"), c.exitCode);
        EXPECT_EQ(waitFor(desktop.openFile(file)), c.opening) << c.exitCode;
    }
    const QList<QStringList> calls = programs.calls(QStringLiteral("xdg-open"));
    ASSERT_EQ(calls.size(), 4);
    for (const QStringList &call : calls)
        EXPECT_EQ(call, QStringList{QFileInfo(file).absoluteFilePath()});
}

// xdg-open may take seconds to give up (it tries the desktop's defaults, mailcap and a list of
// browsers in turn) or run as long as the program it started: its answer is waited for
// however late it comes, where a mail program still running counts as taken.
TEST(DesktopHandlersOpenFile, TheOpenersAnswerIsWaitedForHoweverLateItComes)
{
    StubPrograms programs;
    XdgDesktopHandlers desktop(desktopHandlersNoBus(), 1ms, QString());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("报表.zip"));
    struct Case
    {
        int exitCode;
        FileOpening opening;
    };
    const Case cases[] = {{3, FileOpening::noProgram}, {4, FileOpening::programFailed}, {0, FileOpening::opened}};
    qsizetype started = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exitCode);
        programs.addHeld(QStringLiteral("xdg-open"), c.exitCode);
        QFile::remove(programs.folder() + QStringLiteral("/xdg-open.go"));
        const QFuture<FileOpening> opening = desktop.openFile(file);
        ++started;
        ASSERT_TRUE(spinUntil([&] { return programs.calls(QStringLiteral("xdg-open")).size() == started; }));
        // A fixed wait, to show that nothing is decided while the opener runs: far longer than
        // the 1 ms after which a program still running counts as having taken mail.
        EXPECT_FALSE(spinUntil([&] { return opening.isFinished(); }, 200));
        programs.release(QStringLiteral("xdg-open"));
        EXPECT_EQ(waitFor(opening), c.opening);
    }
}

// A desktop whose default program for a type is this program's own entry (a desktop without a
// defaults list takes the first entry its cache names, which after an install under
// /usr/local is this one) would start this program on its own file and take it in as a
// foreign file. The file goes to the next program of its type instead, or nowhere with a
// reason; a type whose default is another program goes to xdg-open as before.
TEST(DesktopHandlersOpenFile, AFileWhoseDefaultProgramIsThisOneGoesToTheNextProgram)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime"), {QStringLiteral("/usr/bin")}).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (scripts/install adds xdg-utils)";
    const QString own = QStringLiteral("com.corvane.Ombrel.desktop");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("会议纪要 (终稿).txt"));
    {
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("会议纪要\n");
    }
    const QString type = QStringLiteral("text/plain");
    struct Case
    {
        const char *what;
        bool userDefault;        // the user chose a default; else the caches decide
        QStringList cacheOrder;  // the system folder's cache
        bool viewerInstalled;    // another program of the type has an entry
        QString defaultId;       // the user's default, when chosen
        FileOpening opening;
        bool viewerRuns;
        bool xdgOpenRuns;
    };
    const Case cases[] = {
        {"the user's default is this program", true, {}, true, own, FileOpening::opened, true, false},
        {"the cache names this program first",
         false,
         {own, QStringLiteral("viewer.desktop")},
         true,
         QString(),
         FileOpening::opened,
         true,
         false},
        {"no other program of the type", true, {}, false, own, FileOpening::onlyThisProgram, false, false},
        {"another program is the default",
         true,
         {},
         true,
         QStringLiteral("viewer.desktop"),
         FileOpening::opened,
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StubPrograms programs(true);
        programs.add(QStringLiteral("xdg-open"));
        programs.add(QStringLiteral("ombrel-itself"));
        programs.add(QStringLiteral("text-viewer"));
        PrivateOpenWithDesktop desktop;
        desktop.addEntry(desktop.userApplications(), own, programs.folder() + QStringLiteral("/ombrel-itself %F"),
                         {type, QStringLiteral("application/pdf")});
        if (c.viewerInstalled) {
            // The file named in the middle of the command. (xdg-mime reads a program's path
            // only unquoted: quoting is read by the table of commands below.)
            desktop.addEntry(desktop.systemApplications(), QStringLiteral("viewer.desktop"),
                             programs.folder() + QStringLiteral("/text-viewer --file=%f --new"), {type});
        }
        if (c.userDefault)
            desktop.setDefault(type, c.defaultId);
        if (!c.cacheOrder.isEmpty())
            desktop.setCache(desktop.userApplications(), type, c.cacheOrder);

        XdgDesktopHandlers handlers(desktopHandlersNoBus(), 10s, own);
        EXPECT_EQ(waitFor(handlers.openFile(file)), c.opening);
        EXPECT_TRUE(programs.calls(QStringLiteral("ombrel-itself")).isEmpty());
        const QList<QStringList> viewerCalls{{QStringLiteral("--file=") + file, QStringLiteral("--new")}};
        EXPECT_EQ(programs.calls(QStringLiteral("text-viewer")), c.viewerRuns ? viewerCalls : QList<QStringList>());
        const QList<QStringList> openerCalls{{file}};
        EXPECT_EQ(programs.calls(QStringLiteral("xdg-open")), c.xdgOpenRuns ? openerCalls : QList<QStringList>());
    }
}

TEST_F(DesktopHandlersTest, WithoutAFileManagerOnTheBusEachFolderOpensOnce)
{
    QDir(folder.path()).mkpath(QStringLiteral("卡片"));
    const QString a = folder.filePath(QStringLiteral("a.png"));
    const QString b = folder.filePath(QStringLiteral("b.png"));
    const QString c = folder.filePath(QStringLiteral("卡片/c.png"));
    programs.add(QStringLiteral("xdg-open"));
    EXPECT_TRUE(waitFor(desktop.revealFiles({a, b, c})));
    QList<QStringList> opened = programs.calls(QStringLiteral("xdg-open"));
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (QList<QStringList>{{QFileInfo(a).absolutePath()}, {QFileInfo(c).absolutePath()}}));

    programs.add(QStringLiteral("xdg-open"), 2);
    EXPECT_FALSE(waitFor(desktop.revealFiles({a})));
    EXPECT_FALSE(waitFor(desktop.revealFiles({})));
}

TEST(DesktopHandlersBus, AFileManagerOnTheBusShowsTheFilesSelectedAndTheFoldersAreNotOpened)
{
    PrivateSessionBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    StubPrograms programs;
    programs.add(QStringLiteral("xdg-open"));
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-test-file-manager"));
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("ledra-test-program"));
    ASSERT_TRUE(server.isConnected() && client.isConnected());
    RecordingFileManager fileManager;
    ASSERT_TRUE(server.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    XdgDesktopHandlers desktop(client, 10s);
    const QString picture = QStringLiteral("/tmp/分享 图/a#1.png");
    EXPECT_TRUE(waitFor(desktop.revealFiles({picture})));
    EXPECT_TRUE(spinUntil([&] { return !fileManager.shown.isEmpty(); }));
    EXPECT_EQ(fileManager.shown, QList<QStringList>{{QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded)}});
    EXPECT_TRUE(programs.calls(QStringLiteral("xdg-open")).isEmpty());

    // Once the file manager has left the bus, the folder opens instead.
    server.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_TRUE(waitFor(desktop.revealFiles({picture})));
    EXPECT_EQ(programs.calls(QStringLiteral("xdg-open")), QList<QStringList>{{QStringLiteral("/tmp/分享 图")}});
    EXPECT_EQ(fileManager.shown.size(), 1);
    server.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("ledra-test-file-manager"));
    QDBusConnection::disconnectFromBus(QStringLiteral("ledra-test-program"));
}

TEST(DesktopHandlersSettle, AProgramStillRunningAfterTheSettleTimeHasTakenTheContent)
{
    StubPrograms programs;
    programs.add(QStringLiteral("xdg-email"), 1, 2);
    XdgDesktopHandlers desktop(desktopHandlersNoBus(), 100ms);
    EXPECT_TRUE(waitFor(desktop.composeMail(QStringLiteral("主题"), QStringLiteral("正文"), {})));
}

// A desktop entry's Exec made into the command that opens a file, as the desktop entry format
// reads it: quoting, the escapes inside quotes, the field codes, and what makes an entry
// unusable.
TEST(DesktopApplicationsCommand, ExecIsReadAsTheDesktopEntryFormatSays)
{
    QTemporaryDir folder;
    const QString spaced = folder.filePath(QStringLiteral("文本 查看器"));
    {
        QFile program(spaced);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
    }
    QFile::setPermissions(spaced, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = QStringLiteral("/tmp/纪要 $(id).txt");
    struct Case
    {
        const char *what;
        QString exec;
        std::optional<QStringList> command;
    };
    const Case cases[] = {
        {"the file where %f stands", QStringLiteral("/bin/sh %f"), QStringList{QStringLiteral("/bin/sh"), file}},
        {"a list code takes the one file", QStringLiteral("/bin/sh %U"), QStringList{QStringLiteral("/bin/sh"), file}},
        {"no code: the file at the end", QStringLiteral("/bin/sh --view"),
         QStringList{QStringLiteral("/bin/sh"), QStringLiteral("--view"), file}},
        {"a quoted program with a space, escapes inside quotes",
         QLatin1Char('"') + spaced + QStringLiteral(R"(" "say \"hi\" \$HOME \\ 100%%" --file=%f)"),
         QStringList{spaced, QStringLiteral(R"(say "hi" $HOME \ 100%)"), QStringLiteral("--file=") + file}},
        {"name, icon and entry codes; retired codes dropped", QStringLiteral("/bin/sh --title=%c %i %k %d %f %%"),
         QStringList{QStringLiteral("/bin/sh"), QStringLiteral("--title=查看器"), QStringLiteral("--icon"),
                     QStringLiteral("viewer-icon"), QStringLiteral("/apps/viewer.desktop"), file, QStringLiteral("%")}},
        {"an unknown code", QStringLiteral("/bin/sh %z"), std::nullopt},
        {"an unclosed quote", QStringLiteral(R"("/bin/sh %f)"), std::nullopt},
        {"a program that is not installed", QStringLiteral("/nonexistent/viewer %f"), std::nullopt},
        {"a program not on PATH", QStringLiteral("ledra-no-such-viewer %f"), std::nullopt},
    };
    for (const Case &c : cases) {
        const DesktopApplications::Entry entry{QStringLiteral("viewer.desktop"),
                                               QStringLiteral("/apps/viewer.desktop"),
                                               QStringLiteral("查看器"),
                                               QStringLiteral("viewer-icon"),
                                               c.exec,
                                               false};
        EXPECT_EQ(DesktopApplications::commandFor(entry, file), c.command) << c.what;
    }
}
