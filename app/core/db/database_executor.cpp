#include "core/db/database_executor.h"

#include "core/db/sql_connection.h"
#include "core/db/sql_error.h"
#include "core/platform/app_paths.h"

#include <QDir>

DatabaseExecutor::DatabaseExecutor(std::function<QString()> locateFile)
    : m_locateFile(std::move(locateFile)), m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("ledra-database"));
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

DatabaseExecutor::DatabaseExecutor(const QString &filePath)
    : DatabaseExecutor(std::function<QString()>([filePath] { return filePath; }))
{
}

DatabaseExecutor::~DatabaseExecutor()
{
    // Queued behind every job posted so far, so those still run.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_connection.reset();
            m_thread.quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

void DatabaseExecutor::post(Job job, Failure onFailure)
{
    QMetaObject::invokeMethod(
        m_worker, [this, job = std::move(job), onFailure = std::move(onFailure)] { runJob(job, onFailure); },
        Qt::QueuedConnection);
}

void DatabaseExecutor::runJob(const Job &job, const Failure &onFailure)
{
    SqlConnection *open = nullptr;
    try {
        open = &connection();
    } catch (...) {
        onFailure(std::current_exception());
        return;
    }
    try {
        job(*open);
    } catch (...) {
        onFailure(std::current_exception());
    }
    // Writes outside a transaction are committed even when the job failed afterwards.
    const TableChanges touched = open->takeTableChanges();
    if (!touched.isEmpty() && m_commitListener)
        m_commitListener(touched);
}

SqlConnection &DatabaseExecutor::connection()
{
    if (m_connection)
        return *m_connection;
    const QString path = m_locateFile();
    if (path.isEmpty())
        throw SqlError(QStringLiteral("No folder for the database file"));
    auto opened = std::make_unique<SqlConnection>(path);
    if (m_openStep)
        m_openStep(*opened);
    opened->takeTableChanges();
    m_connection = std::move(opened);
    return *m_connection;
}

std::unique_ptr<DatabaseExecutor> openAppDatabaseConnection()
{
    return std::make_unique<DatabaseExecutor>(std::function<QString()>([] {
        const QString dir = AppPaths::supportDir();
        return dir.isEmpty() ? QString() : QDir(dir).filePath(AppPaths::kDatabaseFileName);
    }));
}
