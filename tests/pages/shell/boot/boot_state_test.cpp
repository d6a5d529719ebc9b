#include "pages/shell/boot/boot_state.h"

#include "core/db/app_database.h"
#include "core/db/sql_error.h"
#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "core/rules/work_categories.h"
#include "core/update/package_info.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "providers/container_fixture.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <tuple>

#include <sqlite3.h>
#include <unistd.h>

namespace {

const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

// A boot over a temporary folder, on a standing clock and hand-moved timers.
class BootStateTest : public ::testing::Test
{
protected:
    BootState::Environment environment()
    {
        BootState::Environment env;
        env.openPrefs = [this] {
            return std::make_unique<PreferenceStore>(home.filePath(QStringLiteral("prefs.json")));
        };
        env.openDatabase = [this] {
            return std::make_unique<AppDatabase>(
                std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock);
        };
        env.databasePath = [this] { return home.filePath(QStringLiteral("ledra.sqlite3")); };
        env.makeContainer = [this](AppDatabase &db, PreferenceStore &prefs) {
            return std::make_unique<ProviderContainer>(&db, &prefs, fixtureServices(clock, timers, credentials));
        };
        env.clock = &clock;
        env.timers = &timers;
        return env;
    }

    // Steps that record when they start, finish when the test says, and take `millis` of the
    // clock each.
    std::function<std::vector<BootStep>(AppDatabase &)> recordedSteps(int count, int millis)
    {
        return [this, count, millis](AppDatabase &) {
            std::vector<BootStep> steps;
            for (int i = 0; i < count; ++i) {
                const QString name = QStringLiteral("step%1").arg(i);
                steps.push_back({name, name, [this, name, millis] {
                                     started << name;
                                     clock.advanceMillis(millis);
                                     auto promise = std::make_shared<QPromise<void>>();
                                     promise->start();
                                     pending.push_back(promise);
                                     return promise->future();
                                 }});
            }
            return steps;
        };
    }

    void finishPending()
    {
        // The database file opens on its worker before the first step starts.
        ASSERT_TRUE(spinUntil([this] { return !pending.empty(); }));
        auto promise = pending.front();
        pending.erase(pending.begin());
        promise->finish();
        settle();
    }

    void settle() { drainEventsFor(); }

    static void drainEventsFor()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    TempHome home;
    FixedClock clock{kNow};
    ManualTimerSource timers;
    InMemoryCredentialStore credentials;
    QStringList started;
    std::vector<std::shared_ptr<QPromise<void>>> pending;
};

}  // namespace

TEST_F(BootStateTest, TheMaintenanceRunsTheOverdueScanTheTwoSeedsThePurgeAndTheImportCleanupInThatOrder)
{
    TempHome other;
    AppDatabase db(std::make_unique<DatabaseExecutor>(other.filePath(QStringLiteral("x.sqlite3"))));
    QStringList names;
    for (const BootStep &step : startupMaintenance(db))
        names << step.name;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("scanOverdue"), QStringLiteral("ensureCategoriesBootstrap"),
                           QStringLiteral("ensureDocTemplatesBootstrap"), QStringLiteral("purgeExpiredRecycleBin"),
                           QStringLiteral("settleUnfinishedImports")}));
}

TEST_F(BootStateTest, EachStepStartsOnlyAfterTheOneBeforeHasFinished)
{
    BootState::Environment env = environment();
    env.maintenance = recordedSteps(3, 0);
    BootState boot(env);
    boot.start();
    ASSERT_TRUE(spinUntil([this] { return !started.isEmpty(); }));
    settle();
    EXPECT_EQ(started, QStringList{QStringLiteral("step0")});
    finishPending();
    EXPECT_EQ(started, (QStringList{QStringLiteral("step0"), QStringLiteral("step1")}));
    finishPending();
    finishPending();
    EXPECT_EQ(started.size(), 3);
    ASSERT_TRUE(spinUntil([&] { return boot.container() != nullptr; }));
}

TEST_F(BootStateTest, QuickStepsHoldTheSplashUntil600MillisecondsFromTheStart)
{
    BootState::Environment env = environment();
    env.maintenance = recordedSteps(3, 50);
    BootState boot(env);
    boot.start();
    for (int i = 0; i < 3; ++i) {
        settle();
        finishPending();
    }
    ASSERT_TRUE(spinUntil([&] { return timers.pendingCount() > 0; }));
    EXPECT_FALSE(boot.ready());
    timers.advance(BootState::kMinimumSplashMs - 150 - 1);
    EXPECT_FALSE(boot.ready());
    timers.advance(1);
    EXPECT_TRUE(boot.ready());
}

TEST_F(BootStateTest, SlowStepsAreNotFollowedByAnExtraWait)
{
    BootState::Environment env = environment();
    env.maintenance = recordedSteps(3, 300);
    BootState boot(env);
    QSignalSpy containerReady(&boot, &BootState::containerReady);
    boot.start();
    for (int i = 0; i < 3; ++i) {
        settle();
        finishPending();
    }
    ASSERT_TRUE(spinUntil([&] { return boot.ready(); }));
    EXPECT_EQ(timers.pendingCount(), 0);
    EXPECT_EQ(containerReady.count(), 1);
}

TEST_F(BootStateTest, AFailingStepStopsTheStartUpAndSaysWhichOne)
{
    BootState::Environment env = environment();
    env.maintenance = [this](AppDatabase &) {
        return std::vector<BootStep>{{QStringLiteral("a"), QStringLiteral("检查超期任务"),
                                      [] {
                                          return QtFuture::makeExceptionalFuture(
                                              std::make_exception_ptr(std::runtime_error("disk I/O error")));
                                      }},
                                     {QStringLiteral("b"), QStringLiteral("准备工作类目"), [this] {
                                          started << QStringLiteral("b");
                                          return QtFuture::makeReadyFuture();
                                      }}};
    };
    BootState boot(env);
    boot.start();
    ASSERT_TRUE(spinUntil([&] { return !boot.failure().isEmpty(); }));
    EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：检查超期任务"));
    EXPECT_EQ(boot.failureDetail(), QStringLiteral("disk I/O error"));
    settle();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(boot.ready());
    EXPECT_EQ(boot.container(), nullptr);
}

TEST_F(BootStateTest, ADatabaseFileThatCannotBeOpenedIsNamedWithWhatToDoAndLeftAsItWas)
{
    const QString path = home.filePath(QStringLiteral("ledra.sqlite3"));
    QByteArray valid;
    {
        AppDatabase db(std::make_unique<DatabaseExecutor>(path), clock);
        waitFor(db.scanOverdue());
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        valid = file.readAll();
    }
    const struct
    {
        const char *name;
        std::function<void()> make;
    } cases[] = {
        {"garbage",
         [&] {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(8192, 'x'));
         }},
        {"truncated",
         [&] {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(valid.left(60));
         }},
    };
    for (const auto &c : cases) {
        QFile::remove(path);
        QDir().rmdir(path);
        c.make();
        const QByteArray before = QFileInfo(path).isFile() ? [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();
        BootState boot(environment());
        started.clear();
        boot.start();
        ASSERT_TRUE(spinUntil([&] { return !boot.failure().isEmpty(); })) << c.name;
        EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：打开数据库")) << c.name;
        EXPECT_TRUE(boot.failureDetail().startsWith(QStringLiteral("无法打开数据库文件：") + path)) << c.name;
        EXPECT_TRUE(boot.failureDetail().contains(QStringLiteral("从备份导入"))) << c.name;
        EXPECT_EQ(boot.container(), nullptr);
        if (QFileInfo(path).isFile()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << c.name;
        }
    }
}

// A folder where the database file should be: SQLite says only that it cannot open it. The
// message names the folder for what it is, and the folder and its files stay as they were.
TEST_F(BootStateTest, AFolderAtTheDatabasesPathIsNamedAsAFolderAndLeftAsItWas)
{
    const QString path = home.filePath(QStringLiteral("ledra.sqlite3"));
    ASSERT_TRUE(QDir().mkpath(path));
    QFile inside(path + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();

    BootState boot(environment());
    boot.start();
    ASSERT_TRUE(spinUntil([&] { return !boot.failure().isEmpty() || boot.container(); }));
    EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：打开数据库"));
    EXPECT_TRUE(boot.failureDetail().startsWith(
        QStringLiteral("无法打开数据库文件：%1\n这个位置上是一个文件夹，不是数据库文件").arg(path)))
        << boot.failureDetail().toStdString();
    EXPECT_FALSE(boot.failureDetail().contains(QStringLiteral("可能已损坏"))) << boot.failureDetail().toStdString();
    EXPECT_EQ(boot.container(), nullptr);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"notes.txt"}));
    ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
    EXPECT_EQ(inside.readAll(), "kept");
}

// A database that an earlier run filled, with the page of one table overwritten: the header
// and the schema still read. The start-up steps read the tasks table, but nothing at start
// reads the module records, so only a look at every page finds that damage.
TEST_F(BootStateTest, ADatabaseWithADamagedPageStopsAtTheDatabaseAndIsLeftAsItWas)
{
    const QString path = home.filePath(QStringLiteral("ledra.sqlite3"));
    for (const QString &table : {QStringLiteral("tasks"), QStringLiteral("module_items")}) {
        QFile::remove(path);
        qint64 page = 0;
        qint64 pageSize = 0;
        {
            AppDatabase db(std::make_unique<DatabaseExecutor>(path), clock);
            waitFor(db.taskDao().insertTask(TasksCompanion::insert(QStringLiteral("周报"), TaskSource::other, kNow,
                                                                   kNow.addDays(1), TaskStatus::progress,
                                                                   TaskPriority::mid)));
            waitFor(db.taskDao().insertModuleItem(
                ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("例会"), kNow, TaskStatus::progress)));
            std::tie(page, pageSize) = waitFor(db.run([table](SqlConnection &c) {
                return std::make_pair(
                    c.selectOne(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table})
                        ->integer(QStringLiteral("rootpage")),
                    c.selectOne(QStringLiteral("PRAGMA page_size"))->integer(QStringLiteral("page_size")));
            }));
        }
        QByteArray damaged;
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_GE(file.size(), page * pageSize);
            file.seek((page - 1) * pageSize);
            file.write(QByteArray(int(pageSize), '\xA5'));
            file.close();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            damaged = file.readAll();
        }
        BootState boot(environment());
        boot.start();
        ASSERT_TRUE(spinUntil([&] { return !boot.failure().isEmpty() || boot.container(); })) << table.toStdString();
        EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：打开数据库")) << table.toStdString();
        EXPECT_TRUE(boot.failureDetail().startsWith(QStringLiteral("无法打开数据库文件：%1\n文件已损坏").arg(path)))
            << boot.failureDetail().toStdString();
        EXPECT_TRUE(boot.failureDetail().contains(QStringLiteral("从备份导入")));
        EXPECT_EQ(boot.container(), nullptr);
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), damaged) << table.toStdString();
    }
}

// A file, or a folder, that the program may read but not write: found before any step
// writes, named as such, and left as it was.
TEST_F(BootStateTest, ADatabaseThatCannotBeWrittenStopsAtTheDatabaseWithThatReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes read-only files and folders all the same";
    const QString path = home.filePath(QStringLiteral("data/ledra.sqlite3"));
    const QString folder = home.filePath(QStringLiteral("data"));
    const struct
    {
        const char *name;
        QString target;
    } cases[] = {{"read-only file", path}, {"read-only folder", folder}};
    for (const auto &c : cases) {
        QDir(home.path()).mkpath(QStringLiteral("data"));
        {
            AppDatabase db(std::make_unique<DatabaseExecutor>(path), clock);
            waitFor(db.scanOverdue());
        }
        const QFile::Permissions writable = QFile::permissions(c.target);
        ASSERT_TRUE(QFile::setPermissions(
            c.target, writable & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        BootState::Environment env = environment();
        env.openDatabase = [this, path] {
            return std::make_unique<AppDatabase>(std::make_unique<DatabaseExecutor>(path), clock);
        };
        env.databasePath = [path] { return path; };
        env.maintenance = recordedSteps(4, 1);
        started.clear();
        pending.clear();
        BootState boot(env);
        boot.start();
        ASSERT_TRUE(spinUntil([&] { return !boot.failure().isEmpty() || !pending.empty(); })) << c.name;
        EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：打开数据库")) << c.name;
        EXPECT_TRUE(boot.failureDetail().contains(QStringLiteral("App 不能写入这个文件")))
            << c.name << boot.failureDetail().toStdString();
        EXPECT_TRUE(started.isEmpty()) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes) << c.name;
        QFile::setPermissions(c.target, writable);
        QFile::remove(path);
    }
}

// A fault of the file met by a step (the disk filled up since the check, another program
// took the file) is told as the database's, with the step named for support.
TEST_F(BootStateTest, AStepThatMeetsAFaultOfTheFileIsToldAsTheDatabasesFault)
{
    const struct
    {
        int code;
        const char *reason;
    } cases[] = {
        {SQLITE_CORRUPT, "文件已损坏"},
        {SQLITE_READONLY_DIRECTORY, "App 不能写入这个文件"},
        {SQLITE_FULL, "磁盘空间不足"},
        {SQLITE_BUSY, "文件正被其他程序占用"},
    };
    for (const auto &c : cases) {
        BootState::Environment env = environment();
        env.maintenance = [code = c.code](AppDatabase &) {
            return std::vector<BootStep>{{QStringLiteral("scanOverdue"), QStringLiteral("检查超期任务"), [code] {
                                              return QtFuture::makeExceptionalFuture(std::make_exception_ptr(
                                                  SqlError(QStringLiteral("\"UPDATE tasks\" failed: x"), code)));
                                          }}};
        };
        BootState boot(env);
        boot.start();
        ASSERT_TRUE(spinUntil([&] { return !boot.failure().isEmpty(); })) << c.code;
        EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：打开数据库")) << c.code;
        const QString detail = boot.failureDetail();
        EXPECT_TRUE(detail.contains(QString::fromUtf8(c.reason))) << c.code << detail.toStdString();
        EXPECT_TRUE(detail.endsWith(QStringLiteral("（技术信息：检查超期任务：\"UPDATE tasks\" failed: x）")))
            << detail.toStdString();
    }
}

TEST_F(BootStateTest, APreferenceStoreThatCannotOpenStopsBeforeTheDatabase)
{
    BootState::Environment env = environment();
    bool databaseOpened = false;
    env.openPrefs = []() -> std::unique_ptr<PreferenceStore> { throw std::runtime_error("数据文件夹不可写：/x"); };
    env.openDatabase = [&databaseOpened]() -> std::unique_ptr<AppDatabase> {
        databaseOpened = true;
        return nullptr;
    };
    BootState boot(env);
    boot.start();
    EXPECT_EQ(boot.failure(), QStringLiteral("启动失败：打开偏好设置"));
    EXPECT_FALSE(databaseOpened);
}

TEST_F(BootStateTest, TheStartUpCreatesTheDatabaseSeedsItMarksOverdueTasksAndPurgesTheOldRecycleBin)
{
    // An earlier run left three tasks: one overdue by its deadline, one deleted 30 days and
    // one second ago, one deleted 29 days ago.
    qint64 overdue = 0, expired = 0, recent = 0;
    {
        AppDatabase db(std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock);
        auto add = [&db](const QString &name, const QDateTime &deadline) {
            return waitFor(db.taskDao().insertTask(TasksCompanion::insert(
                name, TaskSource::other, kNow.addDays(-40), deadline, TaskStatus::progress, TaskPriority::mid)));
        };
        overdue = add(QStringLiteral("overdue"), kNow.addDays(-2));
        expired = add(QStringLiteral("expired"), kNow.addDays(3));
        recent = add(QStringLiteral("recent"), kNow.addDays(3));
        FixedClock deletedAt(kNow.addSecs(-(30LL * 86400 + 1)));
        AppDatabase earlier(std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))),
                            deletedAt);
        waitFor(earlier.taskDao().softDeleteTask(expired));
        deletedAt.setNow(kNow.addDays(-29));
        waitFor(earlier.taskDao().softDeleteTask(recent));
    }

    BootState boot(environment());
    boot.start();
    ASSERT_TRUE(spinUntil([&] { return boot.container() != nullptr || !boot.failure().isEmpty(); }));
    ASSERT_TRUE(boot.failure().isEmpty()) << boot.failure().toStdString();
    TaskDao &dao = boot.container()->foundation().dbProvider().taskDao();
    EXPECT_FALSE(waitFor(dao.getById(expired)));
    ASSERT_TRUE(waitFor(dao.getById(recent)));
    EXPECT_EQ(waitFor(dao.getById(overdue))->status(), TaskStatus::overdue);
    const std::optional<QString> categories = waitFor(boot.container()->foundation().dbProvider().run(
        [](SqlConnection &c) { return readSettingValue(c, QString::fromUtf8(kWorkCategoriesSettingKey)); }));
    EXPECT_EQ(categoriesOfRow(categories), builtinCategories());
}

// The splash's footer says which build runs (the program's own version, never a fixed one)
// and that it is a test release; it makes no claim about encryption or certification.
TEST(BootSplashFooter, ShowsTheProgramsVersionWithoutItsBuildNumber)
{
    EXPECT_EQ(BootState::versionLineOf(QStringLiteral("2.2.46+106")), QStringLiteral("v2.2.46 · 内测版"));
    EXPECT_EQ(BootState::versionLineOf(QStringLiteral("3.0.1")), QStringLiteral("v3.0.1 · 内测版"));
    // Without an application version the splash names the build's version, as every screen does.
    const QString built = QStringLiteral("v") + PackageInfo::ofBuild().version + QStringLiteral(" · 内测版");
    EXPECT_EQ(BootState::versionLineOf(QString()), built);
    EXPECT_EQ(BootState::versionLineOf(QStringLiteral("+7")), built);
}
