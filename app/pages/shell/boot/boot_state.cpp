#include "pages/shell/boot/boot_state.h"

#include "core/attachments/attachment_store.h"
#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "core/db/app_database.h"
#include "core/db/database_health.h"
#include "core/db/sql_error.h"
#include "core/db/sql_connection.h"
#include "core/db/task_dao.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"
#include "core/platform/data_folder.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "core/update/package_info.h"
#include "providers/composition_root.h"
#include "providers/provider_container.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

namespace {

// How a step's future ended: empty message when it finished; the SQLite code when a statement
// failed.
struct BootStepEnd
{
    QString message;
    int sqliteCode = 0;
};

BootStepEnd bootStepEndOf(QFuture<void> &done)
{
    try {
        done.waitForFinished();
    } catch (const SqlError &error) {
        return {QString::fromUtf8(error.what()), error.code()};
    } catch (const std::exception &error) {
        return {QString::fromUtf8(error.what())};
    } catch (...) {
        return {QStringLiteral("未知错误")};
    }
    return {};
}

template<class F>
QString messageOfCall(F &&call)
{
    try {
        call();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
    return {};
}

}  // namespace

std::vector<BootStep> startupMaintenance(AppDatabase &db)
{
    AppDatabase *d = &db;
    return {
        {QStringLiteral("scanOverdue"), QStringLiteral("检查超期任务"), [d] { return d->scanOverdue(); }},
        {QStringLiteral("ensureCategoriesBootstrap"), QStringLiteral("准备工作类目"),
         [d] { return d->taskDao().ensureCategoriesBootstrap(); }},
        {QStringLiteral("ensureDocTemplatesBootstrap"), QStringLiteral("准备公文模板"),
         [d] { return d->taskDao().ensureDocTemplatesBootstrap(); }},
        {QStringLiteral("purgeExpiredRecycleBin"), QStringLiteral("清理回收站"),
         [d] { return d->taskDao().purgeExpiredRecycleBin().then([](int) {}); }},
        // The files an import restored before it was killed, which no row came to point at.
        {QStringLiteral("settleUnfinishedImports"), QStringLiteral("清理未完成的导入"),
         [d] {
             return d->run(
                 [folder = BackupService::journalFolder()](SqlConnection &c) { settleRestoreJournals(c, folder); });
         }},
    };
}

BootState::Environment BootState::programEnvironment()
{
    Environment env;
    env.openPrefs = [] {
        const QString folder = AppPaths::supportDir();
        if (const QString cause = DataFolder::problemOf(folder); !cause.isEmpty())
            throw std::runtime_error(DataFolder::unusableText(folder, cause).toStdString());
        return std::make_unique<PreferenceStore>(PreferenceStore::openDefault());
    };
    env.openDatabase = [] { return std::make_unique<AppDatabase>(openAppDatabaseConnection()); };
    env.databasePath = [] { return AppPaths::supportDir() + QLatin1Char('/') + AppPaths::kDatabaseFileName; };
    env.tidyUp = [] { removeUnfinishedBackupFiles(AppPaths::tempDir(), attachmentsDir()); };
    env.makeContainer = [](AppDatabase &db, PreferenceStore &prefs) {
        return std::make_unique<ProviderContainer>(&db, &prefs, programServices());
    };
    return env;
}

QString BootState::versionLineOf(const QString &applicationVersion)
{
    QString version = applicationVersion.section(QLatin1Char('+'), 0, 0).trimmed();
    if (version.isEmpty())
        version = PackageInfo::ofBuild().version;
    return QStringLiteral("v%1 · 内测版").arg(version);
}

QString BootState::databaseOpenFailureText(const QString &path, DatabaseFault fault, const QString &sqliteMessage)
{
    QString text =
        QStringLiteral("无法打开数据库文件：%1\n").arg(path.isEmpty() ? QStringLiteral("（未知位置）") : path);
    switch (fault) {
    case DatabaseFault::damaged:
        text += QStringLiteral("文件已损坏（完整性检查未通过）。App 没有改动这个文件。\n"
                               "可以这样做：先复制保存一份，再把它移走或改名后重新启动（App 会新建空的数据库），"
                               "然后从备份导入数据。");
        break;
    case DatabaseFault::readOnly:
        text +=
            QStringLiteral("App 不能写入这个文件：文件或所在文件夹是只读的，或没有写入权限。App 没有改动这个文件。\n"
                           "可以这样做：检查这个文件和所在文件夹的读写权限（取消“只读”），然后重新启动。");
        break;
    case DatabaseFault::diskFull:
        text += QStringLiteral("磁盘空间不足，App 无法写入数据库。App 没有改动这个文件。\n"
                               "可以这样做：清理这块磁盘上的空间，然后重新启动。");
        break;
    case DatabaseFault::folder:
        text += QStringLiteral(
            "这个位置上是一个文件夹，不是数据库文件，App 无法在这里保存数据。App 没有改动这个文件夹和里面的文件。\n"
            "可以这样做：先看看这个文件夹里有没有需要的文件，再把它移走或改名，然后重新启动"
            "（App 会在这里新建空的数据库，之后可以从备份导入数据）。");
        break;
    case DatabaseFault::busy:
        text += QStringLiteral("文件正被其他程序占用。App 没有改动这个文件。\n"
                               "可以这样做：关闭可能正在使用它的程序（例如另一个打开着的 App），然后重新启动。");
        break;
    case DatabaseFault::unknown:
        text +=
            QStringLiteral("文件可能已损坏、不是本 App 的数据库、是只读的，或正被其他程序占用。App 没有改动这个文件。\n"
                           "可以这样做：关闭可能正在使用它的程序后重新启动；检查这个文件和所在文件夹的读写权限；"
                           "若文件已损坏，请先复制保存一份，再把它移走或改名后重新启动（App 会新建空的数据库），"
                           "然后从备份导入数据。");
        break;
    }
    if (!sqliteMessage.isEmpty())
        text += QStringLiteral("\n（技术信息：%1）").arg(sqliteMessage);
    return text;
}

QString BootState::versionLine() const
{
    return versionLineOf(QCoreApplication::applicationVersion());
}

BootState::BootState(Environment environment, QObject *parent)
    : QObject(parent), m_env(std::move(environment)), m_clock(m_env.clock ? m_env.clock : &systemClock())
{
    if (m_env.timers) {
        m_timers = m_env.timers;
    } else {
        m_ownTimers = std::make_unique<QtTimerSource>();
        m_timers = m_ownTimers.get();
    }
}

// What was made over the container (the root's state) goes first, then the container, then
// the database and the preferences it reads.
BootState::~BootState()
{
    const QObjectList made = children();
    qDeleteAll(made);
    m_container.reset();
    m_db.reset();
}

void BootState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_startedMs = m_clock->nowMillis();

    QString error = messageOfCall([this] { m_prefs = m_env.openPrefs(); });
    if (!error.isEmpty() || !m_prefs) {
        fail(QStringLiteral("打开偏好设置"), error);
        return;
    }
    if (m_env.tidyUp)
        m_env.tidyUp();
    // The connection opens lazily: the file is opened, created or upgraded by the first step.
    error = messageOfCall([this] { m_db = m_env.openDatabase(); });
    if (!error.isEmpty() || !m_db) {
        fail(QStringLiteral("打开数据库"), error);
        return;
    }
    openDatabaseFile();
}

void BootState::openDatabaseFile()
{
    QFuture<void> opening = m_db->run<void>([](SqlConnection &c) { checkDatabaseUsable(c); });
    opening.then(this, [this](QFuture<void> done) {
        const BootStepEnd end = bootStepEndOf(done);
        if (!end.message.isEmpty()) {
            failOnDatabase(databaseFaultOf(end.sqliteCode), end.message);
            return;
        }
        m_steps = m_env.maintenance(*m_db);
        runStep(0);
    });
}

void BootState::runStep(size_t index)
{
    if (index == m_steps.size()) {
        finishSteps();
        return;
    }
    const BootStep &step = m_steps[index];
    QFuture<void> running;
    const QString error = messageOfCall([&] { running = step.run(); });
    if (!error.isEmpty()) {
        fail(step.label, error);
        return;
    }
    running.then(this, [this, index](QFuture<void> done) {
        const BootStepEnd end = bootStepEndOf(done);
        if (!end.message.isEmpty()) {
            // A fault of the file itself is told as such, whichever step met it.
            const DatabaseFault fault = end.sqliteCode ? databaseFaultOf(end.sqliteCode) : DatabaseFault::unknown;
            if (fault != DatabaseFault::unknown)
                failOnDatabase(fault, m_steps[index].label + QStringLiteral("：") + end.message);
            else
                fail(m_steps[index].label, end.message);
            return;
        }
        runStep(index + 1);
    });
}

void BootState::finishSteps()
{
    m_container = m_env.makeContainer(*m_db, *m_prefs);
    QFuture<void> loading;
    const QString error = messageOfCall([&] { loading = m_container->account().loadCredentials(); });
    if (!error.isEmpty()) {
        fail(QStringLiteral("读取登录信息"), error);
        return;
    }
    loading.then(this, [this](QFuture<void> done) {
        const QString message = bootStepEndOf(done).message;
        if (!message.isEmpty()) {
            fail(QStringLiteral("读取登录信息"), message);
            return;
        }
        // The splash stays at least 600 ms from the start, the steps' time included.
        const qint64 elapsed = m_clock->nowMillis() - m_startedMs;
        auto turnReady = [this] {
            emit containerReady(m_container.get());
            m_ready = true;
            emit readyChanged();
        };
        if (elapsed >= kMinimumSplashMs)
            turnReady();
        else
            m_timers->startOneShot(static_cast<int>(kMinimumSplashMs - elapsed), turnReady);
    });
}

void BootState::failOnDatabase(DatabaseFault fault, const QString &sqliteMessage)
{
    const QString path = m_env.databasePath ? m_env.databasePath() : QString();
    // SQLite cannot tell a folder in the way from a file it cannot open.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        fault = DatabaseFault::folder;
    fail(QStringLiteral("打开数据库"), databaseOpenFailureText(path, fault, sqliteMessage));
}

void BootState::fail(const QString &label, const QString &detail)
{
    qWarning("Start-up failed at %s: %s", qPrintable(label), qPrintable(detail));
    m_failure = QStringLiteral("启动失败：%1").arg(label);
    m_failureDetail = detail;
    emit failureChanged();
}
