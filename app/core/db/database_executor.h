#pragma once

#include "core/db/subscription.h"

#include <QSet>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>

class SqlConnection;

// Runs database jobs one at a time, in the order they were posted, on a worker thread of
// its own that holds the one SqlConnection. The file opens lazily, with the first job:
// the connection is made and the open step (creation or upgrade of the schema) runs
// before that job. When opening fails, that job fails with the error and the next job
// tries again.
class DatabaseExecutor
{
public:
    using Job = std::function<void(SqlConnection &)>;
    using Failure = std::function<void(std::exception_ptr)>;
    using OpenStep = std::function<void(SqlConnection &)>;
    using CommitListener = std::function<void(const TableChanges &)>;

    // The file's path is asked for on the worker when the first job opens it.
    explicit DatabaseExecutor(std::function<QString()> locateFile);
    // An explicit file (tests, benchmarks).
    explicit DatabaseExecutor(const QString &filePath);
    // Lets the jobs already posted finish, then closes the file and stops the worker.
    ~DatabaseExecutor();
    DatabaseExecutor(const DatabaseExecutor &) = delete;
    DatabaseExecutor &operator=(const DatabaseExecutor &) = delete;

    // Both setters must be called before the first post().
    // Runs on the worker after every successful open, before the first job on it; when
    // it throws, the connection is closed again and the job fails.
    void setOpenStep(OpenStep step) { m_openStep = std::move(step); }
    // Called on the worker after each job with the tables it wrote through a table
    // description and committed, each with the rows it changed (never empty).
    void setCommitListener(CommitListener listener) { m_commitListener = std::move(listener); }

    // Queues a job. onFailure (on the worker) receives the error when the file cannot be
    // opened, or what the job throws.
    void post(Job job, Failure onFailure);

private:
    void runJob(const Job &job, const Failure &onFailure);
    SqlConnection &connection();

    std::function<QString()> m_locateFile;
    OpenStep m_openStep;
    CommitListener m_commitListener;
    QThread m_thread;
    QObject *m_worker;                            // lives on m_thread; target of the queued jobs
    std::unique_ptr<SqlConnection> m_connection;  // used on the worker only
};

// The executor of the application's database: "ledra.sqlite3" in the application-support
// folder, opened with the first job.
std::unique_ptr<DatabaseExecutor> openAppDatabaseConnection();
