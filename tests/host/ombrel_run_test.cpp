// Starts the real program as a user would and checks how it ends.
#include "single_instance.h"
#include "support/file_fixtures.h"
#include "support/file_modes.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct RunResult
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program on the data folder, through `wrapper` (a command that ends by running
// the program given after its own arguments) when one is given.
RunResult runOmbrel(const QString &program, const QString &home, const QStringList &wrapper = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEDRA_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("OMBREL_CLOSE_WHEN_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    if (wrapper.isEmpty())
        process.start(program, {QStringLiteral("--ignored-argument")});
    else
        process.start(wrapper.front(), wrapper.mid(1) + QStringList{program, QStringLiteral("--ignored-argument")});
    RunResult result;
    result.finished = process.waitForFinished(60000);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

}  // namespace

TEST(OmbrelProgram, ShowsItsWindowAndExitsWithZeroWhenTheWindowIsClosed)
{
    TempHome home;
    const RunResult run = runOmbrel(QStringLiteral(OMBREL_PATH), home.path());
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("window shown"))) << run.out.toStdString();
}

TEST(OmbrelProgram, StartingOnAnEmptyDataFolderCreatesTheDatabase)
{
    TempHome home;
    const RunResult run = runOmbrel(QStringLiteral(OMBREL_PATH), home.path());
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("support/ledra.sqlite3"))));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Start-up failed"))) << run.err.toStdString();
}

TEST(OmbrelProgram, ExitsWithOneWhenTheApplicationLibraryIsMissing)
{
    TempHome home;
    QTemporaryDir lonely;
    const QString copy = lonely.filePath(QStringLiteral("Ombrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(OMBREL_PATH), copy));
    QFile::setPermissions(copy, QFile::permissions(QStringLiteral(OMBREL_PATH)));
    const RunResult run = runOmbrel(copy, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Failed to create view controller."))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("window shown")));
}

namespace {

QProcessEnvironment runningOmbrelEnvironment(const QString &home, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEDRA_HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.remove(QStringLiteral("OMBREL_CLOSE_WHEN_SHOWN"));
    return env;
}

void writeRunFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The names of the staged shared-in files in the preference file of a data folder.
QStringList stagedNamesIn(const QString &home)
{
    QFile file(home + QStringLiteral("/support/prefs.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject prefs = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray items =
        QJsonDocument::fromJson(prefs.value(QStringLiteral("share_in.items.v1")).toString().toUtf8()).array();
    QStringList names;
    for (const QJsonValue &item : items)
        names << item.toObject().value(QStringLiteral("name")).toString();
    return names;
}

}  // namespace

// The file manager's "Open with" on a running window: the first start stages its own file,
// a later start with the same data folder hands its files over, says what the window took
// and ends with 0, and the running window stages them as copies, leaving the originals and
// refusing the folder.
TEST(OmbrelProgram, ALaterStartHandsItsFilesToTheRunningWindowWhichStagesCopies)
{
    TempHome home;
    QTemporaryDir runtime;
    QTemporaryDir outside;
    ASSERT_TRUE(runtime.isValid() && outside.isValid());
    // A guest from an earlier run goes straight to the home screen, which takes shared-in files.
    writeRunFile(home.filePath(QStringLiteral("support/prefs.json")), R"({"auth_guest": true})");
    const QString notice = outside.filePath(QStringLiteral("会议通知.pdf"));
    const QString sheet = outside.filePath(QStringLiteral("报表 1.xlsx"));
    writeRunFile(notice, "%PDF-1.4 first start");
    writeRunFile(sheet, "PK later start");
    ASSERT_TRUE(QDir().mkpath(outside.filePath(QStringLiteral("文件夹"))));

    const QProcessEnvironment env = runningOmbrelEnvironment(home.path(), runtime.path());
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(OMBREL_PATH), {notice});
    ASSERT_TRUE(first.waitForStarted());

    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString server = SingleInstance::serverNameFor(home.path());
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    EXPECT_TRUE(spinUntil(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(server);
            return probe.waitForConnected(200);
        },
        60000))
        << first.readAllStandardError().toStdString();

    QProcess later;
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(outside.path());
    later.start(QStringLiteral(OMBREL_PATH),
                {QStringLiteral("报表 1.xlsx"), outside.filePath(QStringLiteral("文件夹"))});
    ASSERT_TRUE(later.waitForFinished(30000));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    // What the running window said it did with the two files: it takes the file and names
    // the folder as refused.
    EXPECT_EQ(QString::fromUtf8(later.readAllStandardOutput()).trimmed(),
              QStringLiteral("Ombrel: 已把 2 个文件交给正在运行的窗口，其中 1 个未接收，窗口中列出了每个文件和原因"));

    QStringList staged;
    EXPECT_TRUE(spinUntil(
        [&] {
            staged = stagedNamesIn(home.path());
            return staged.size() >= 2;
        },
        60000))
        << first.readAllStandardError().toStdString();
    first.kill();
    first.waitForFinished();

    EXPECT_EQ(staged, (QStringList{QStringLiteral("会议通知.pdf"), QStringLiteral("报表 1.xlsx")}));
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("documents/share_in"))).entryList(QDir::Files).size(), 2);
    QFile original(sheet);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray("PK later start"));
    EXPECT_TRUE(QFileInfo::exists(notice));
}

// The file manager opens a file whose name is not UTF-8 (the Latin-1 "caf\xe9.txt" of an old
// archive) and one whose name is blanks alone: both are staged, under names that can be read.
TEST(OmbrelProgram, FilesWhoseNamesAreNotUtf8OrBlankAreStagedUnderReadableNames)
{
    TempHome home;
    QTemporaryDir runtime;
    QTemporaryDir outside;
    ASSERT_TRUE(runtime.isValid() && outside.isValid());
    writeRunFile(home.filePath(QStringLiteral("support/prefs.json")), R"({"auth_guest": true})");
    writeFileOfBytePath(QFile::encodeName(outside.path()) + "/caf\xe9.txt", "latin");
    writeRunFile(outside.filePath(QStringLiteral("   ")), "blank");

    // The name's own bytes reach the program as a file manager passes them, through a shell.
    QProcess window;
    window.setProcessEnvironment(runningOmbrelEnvironment(home.path(), runtime.path()));
    window.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '%s/caf\\351.txt' \"$1\")\" \"$1/   \""),
                  QStringLiteral(OMBREL_PATH), outside.path()});
    ASSERT_TRUE(window.waitForStarted());
    QStringList staged;
    EXPECT_TRUE(spinUntil(
        [&] {
            staged = stagedNamesIn(home.path());
            return staged.size() >= 2;
        },
        60000))
        << window.readAllStandardError().toStdString();
    window.kill();
    window.waitForFinished();

    EXPECT_EQ(staged, (QStringList{QStringLiteral("café.txt"), QStringLiteral("未命名文件")}));
}

// The window was started from the desktop; a later start from a shell without the desktop's
// runtime folder (su, ssh, a cron job) still hands its file to it instead of opening a second
// window on the same data. Once the window has been killed (SIGKILL), its lock stops no one:
// the next start opens its own window.
TEST(OmbrelProgram, OneWindowPerDataFolderWhateverTheEnvironmentAndAKilledWindowBlocksNothing)
{
    TempHome home;
    QTemporaryDir runtime;
    QTemporaryDir temp;
    QTemporaryDir outside;
    ASSERT_TRUE(runtime.isValid() && temp.isValid() && outside.isValid());
    const QString notice = outside.filePath(QStringLiteral("会议通知.pdf"));
    writeRunFile(notice, "%PDF-1.4");

    QProcess first;
    first.setProcessEnvironment(runningOmbrelEnvironment(home.path(), runtime.path()));
    first.start(QStringLiteral(OMBREL_PATH));
    ASSERT_TRUE(first.waitForStarted());
    const QString lock = SingleInstance::lockPathIn(home.filePath(QStringLiteral("support")));
    EXPECT_TRUE(spinUntil([&] { return QFileInfo::exists(lock); }, 60000))
        << first.readAllStandardError().toStdString();

    QProcessEnvironment shell = runningOmbrelEnvironment(home.path(), runtime.path());
    shell.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    shell.insert(QStringLiteral("TMPDIR"), temp.path());
    QProcess later;
    later.setProcessEnvironment(shell);
    later.start(QStringLiteral(OMBREL_PATH), {notice});
    ASSERT_TRUE(later.waitForFinished(30000));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(later.readAllStandardOutput()).trimmed(),
              QStringLiteral("Ombrel: 已把 1 个文件交给正在运行的窗口"));

    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    shell.insert(QStringLiteral("OMBREL_CLOSE_WHEN_SHOWN"), QStringLiteral("1"));
    QProcess next;
    next.setProcessEnvironment(shell);
    next.start(QStringLiteral(OMBREL_PATH));
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(next.readAllStandardOutput()).contains(QStringLiteral("window shown")));
}

// The data folder is held (here by the test) and no window answers: the program opens no
// window, says why in Chinese on its error output and in a notice on screen, and exits with 1.
TEST(OmbrelProgram, AStartThatCannotReachTheWindowHoldingTheDataExitsWithOneAndSaysWhy)
{
    TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("support"))));
    QLockFile held(SingleInstance::lockPathIn(home.filePath(QStringLiteral("support"))));
    ASSERT_TRUE(held.tryLock(0));
    const RunResult run = runOmbrel(QStringLiteral(OMBREL_PATH), home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("已在另一个窗口中打开，但联系不上那个窗口"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("notice shown"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("window shown")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("support/ledra.sqlite3"))));
}

namespace {

// What a start on an unusable data folder must show: no window, exit 1, and on the error
// output and in a notice the folder with the cause.
void expectNamedUnusable(const RunResult &run, const QString &folder, const QString &cause)
{
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("无法使用数据文件夹 %1：%2").arg(folder, cause)))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("未知错误"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("notice shown"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("window shown")));
}

}  // namespace

// A file where the data folder should be, and an empty data folder that this user may not
// write into (as another user when the test runs as root, who may write anywhere).
TEST(OmbrelProgram, ADataFolderThatIsAFileOrCannotBeWrittenIsNamedWithItsCause)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);

    const QString file = root.filePath(QStringLiteral("a-file"));
    writeRunFile(file, "not a folder");
    expectNamedUnusable(runOmbrel(QStringLiteral(OMBREL_PATH), file), file,
                        QStringLiteral("那里是一个文件，不是文件夹"));

    const QString locked = root.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    QStringList asAnotherUser;
    if (::geteuid() == 0)
        asAnotherUser = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                         QStringLiteral("--clear-groups")};
    expectNamedUnusable(runOmbrel(QStringLiteral(OMBREL_PATH), locked, asAnotherUser), locked,
                        QStringLiteral("没有写入权限"));
    EXPECT_TRUE(QDir(locked).isEmpty());
}

// An empty data folder on a disk mounted read-only, which stops root too. The mount is made
// in a mount namespace of the program's own, so nothing outside sees it.
TEST(OmbrelProgram, AnEmptyDataFolderOnAReadOnlyDiskIsNamedWithItsCause)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString mountThenRun = QStringLiteral("mount -t tmpfs -o ro,size=1m ombrel-test \"$0\" && exec \"$@\"");
    const QStringList readOnly{QStringLiteral("unshare"),
                               QStringLiteral("--mount"),
                               QStringLiteral("sh"),
                               QStringLiteral("-c"),
                               mountThenRun,
                               folder};
    QProcess probe;
    probe.start(readOnly.front(), readOnly.mid(1) + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "a read-only disk cannot be mounted here (it needs unshare and the right to mount): "
                     << probe.readAllStandardError().toStdString();

    expectNamedUnusable(runOmbrel(QStringLiteral(OMBREL_PATH), folder, readOnly), folder,
                        QStringLiteral("所在的磁盘是只读的"));
}

// Under the usual umask 022, with a data folder an earlier version left open to others' reading:
// while the window runs, the data folder and its folders are the user's alone, and so are the
// database, the preferences and the window's lock and address.
TEST(OmbrelProgram, WhileTheWindowRunsTheDataIsTheUsersAloneWhateverTheUmask)
{
    TempHome home;
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const ScopedUmask umask(022);
    writeRunFile(home.filePath(QStringLiteral("support/prefs.json")), "{}");
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("documents/attachments"))));
    const auto loosen = [&home](const char *relative, mode_t mode) {
        return ::chmod(QFile::encodeName(home.filePath(QString::fromUtf8(relative))).constData(), mode) == 0;
    };
    for (const char *folder : {"", "support", "documents", "documents/attachments"})
        ASSERT_TRUE(loosen(folder, 0755)) << folder;
    ASSERT_TRUE(loosen("support/prefs.json", 0644));

    QProcess window;
    window.setProcessEnvironment(runningOmbrelEnvironment(home.path(), runtime.path()));
    window.start(QStringLiteral(OMBREL_PATH));
    ASSERT_TRUE(window.waitForStarted());
    const QString address = home.filePath(QStringLiteral("support/window.address"));
    const QString database = home.filePath(QStringLiteral("support/ledra.sqlite3"));
    EXPECT_TRUE(spinUntil([&] { return QFileInfo::exists(address) && QFileInfo::exists(database); }, 60000))
        << window.readAllStandardError().toStdString();

    for (const char *folder : {"", "support", "documents", "documents/attachments"})
        EXPECT_EQ(permissionBitsOf(home.filePath(QString::fromUtf8(folder))), 0700u) << folder;
    for (const char *file :
         {"support/ledra.sqlite3", "support/prefs.json", "support/window.lock", "support/window.address"})
        EXPECT_EQ(permissionBitsOf(home.filePath(QString::fromUtf8(file))), 0600u) << file;
    window.kill();
    window.waitForFinished();
}
