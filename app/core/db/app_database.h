#pragma once

#include "core/db/app_migration.h"
#include "core/db/database_executor.h"
#include "core/db/sql_connection.h"
#include "core/db/stream.h"
#include "core/platform/clock.h"
#include "core/platform/handed_promise.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QtDebug>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

template<class T>
class QueryWatch;
class TaskDao;

// How a watch of one table's rows brings its last result up to date from the ids of the rows
// that a commit changed, instead of running its query again: `apply` (on the worker) gets the
// last result and the changed ids (rows inserted, updated or deleted since that result was
// read, maybe a few more) and gives what the query would give now. Used when a commit names
// at most maxRows rows of `table` and touches no other table the watch reads. A patch that
// can tell exactly which rows of its result differ from `previous` (added, gone or changed;
// not the rows that only moved up or down) puts their ids in `differing`, which listeners of
// shared values get with the result; left empty, nobody is told.
template<class T>
struct WatchPatch
{
    QString table;
    std::function<T(SqlConnection &, const T &previous, const QSet<qint64> &changedIds,
                    std::optional<QSet<qint64>> &differing)>
        apply;
    qsizetype maxRows = 1000;
};
class CabinetDao;

// The application's one database object. Lives on the UI thread; every statement runs on
// the executor's worker, one job at a time. The file opens (and is created or upgraded to
// schema version 10) with the first job.
//
// Jobs are plain synchronous SQL on the worker; their results come back as futures:
//   db.run([](SqlConnection &c) { return c.select(...).size(); })
//     .then(screen, [](size_t n) { ... })
//     .onFailed(screen, [](const SqlError &e) { ... });
// A job that throws fails its future with that exception, type kept. After each job, the
// tables it wrote through a table description (committed work only) wake the watches that
// read them; raw SQL wakes nothing.
//
// Every result is handed back here: the worker passes it to this object's thread, which
// finishes the job's future from its event loop, in the order the jobs ran and never inside
// run() (see HandedPromise for why). Continuations therefore run on this thread, also those
// attached without a context, and a screen that is gone before its result arrives gets
// nothing. Nothing on this thread may block on a job's future: it finishes only once the
// event loop runs (tests wait with waitFor()). A job posted from another thread is refused:
// its future ends with a WrongThreadError and the job does not run.
class AppDatabase : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSchemaVersion = kAppSchemaVersion;

    explicit AppDatabase(std::unique_ptr<DatabaseExecutor> executor, const Clock &clock = systemClock(),
                         QObject *parent = nullptr);
    // Waits for the jobs already posted, then closes the file. The futures of jobs whose results
    // have not been handed back yet end cancelled.
    ~AppDatabase() override;

    // Once the database object is being destroyed, the job is not run and its future ends
    // cancelled.
    template<class T>
    QFuture<T> run(std::function<T(SqlConnection &)> job);
    template<class F>
    auto run(F job) -> QFuture<std::invoke_result_t<F &, SqlConnection &>>
    {
        return run<std::invoke_result_t<F &, SqlConnection &>>(std::move(job));
    }

    // A stream over query, re-run after each committed described write to one of tables.
    template<class T>
    Stream<T> watch(QSet<QString> tables, std::function<T(SqlConnection &)> query);
    template<class F>
    auto watch(QSet<QString> tables, F query) -> Stream<std::invoke_result_t<F &, SqlConnection &>>
    {
        return watch<std::invoke_result_t<F &, SqlConnection &>>(std::move(tables), std::move(query));
    }
    // The same, brought up to date after a write by `patch` from the rows that the write
    // changed (when it says which, and not too many); the full query runs otherwise.
    template<class T>
    Stream<T> watch(QSet<QString> tables, std::function<T(SqlConnection &)> query, WatchPatch<T> patch);

    // Moves live tasks between in progress and overdue against today's local midnight, in
    // one transaction through the tasks description (watchers of "tasks" wake). Update
    // times are left alone; tasks in the recycle bin are not touched.
    QFuture<void> scanOverdue();
    // Empties all eight tables and puts a fresh cabinet root back, in one transaction;
    // then deletes the files that the removed attachment rows named. Finishes when both
    // are done.
    QFuture<void> deleteAllLocalData();

    // The data-access objects, created on first use; they live as long as the database
    // object.
    TaskDao &taskDao();
    CabinetDao &cabinetDao();

    const Clock &clock() const { return m_clock; }

    // True when no watch has a run under way or owed.
    bool watchesIdle() const;

    // For tests: called on the thread that finishes the jobs' futures, each time one is marked
    // finished and before the continuations attached to it run.
    void setFinishProbe(std::function<void()> probe) { m_finishProbe = std::move(probe); }

private:
    template<class T>
    friend class QueryWatch;

    template<class T>
    Stream<T> makeWatch(QSet<QString> tables, std::function<T(SqlConnection &)> query,
                        std::optional<WatchPatch<T>> patch);
    void tablesCommitted(const TableChanges &changes);
    void addWatch(const std::shared_ptr<WatchBase> &watch);
    void removeWatch(const WatchBase *watch);

    std::unique_ptr<DatabaseExecutor> m_executor;
    const Clock &m_clock;
    std::vector<std::shared_ptr<WatchBase>> m_watches;
    std::unique_ptr<TaskDao> m_taskDao;
    std::unique_ptr<CabinetDao> m_cabinetDao;
    std::function<void()> m_finishProbe;
};

// One listener's watch: runs the query on the worker, delivers on the UI thread, and runs
// again when woken. At most one run is under way; wakes that arrive meanwhile fold into
// one more run after it, so the last state is always delivered. A watch with a patch keeps
// the result it delivered last and the rows changed since, and patches that result instead
// of running the query while it knows which rows changed. A patch never changes the result it
// starts from: it makes a new one, so the value a listener of shared values holds (the one the
// watch keeps) stays as it was delivered.
template<class T>
class QueryWatch final : public WatchBase, public std::enable_shared_from_this<QueryWatch<T>>
{
public:
    // The listener takes each result either as its own value (onData) or as the shared value
    // the watch keeps too (onShared); one of them is given.
    QueryWatch(AppDatabase *db, QSet<QString> tables, std::function<T(SqlConnection &)> query,
               std::optional<WatchPatch<T>> patch, QObject *context, typename Stream<T>::DataHandler onData,
               typename Stream<T>::SharedDataHandler onShared, typename Stream<T>::ErrorHandler onError)
        : WatchBase(std::move(tables)), m_db(db), m_query(std::move(query)), m_patch(std::move(patch)),
          m_context(context), m_onData(std::move(onData)), m_onShared(std::move(onShared)),
          m_onError(std::move(onError))
    {
        m_owed.all = true;
    }

    void wake() override
    {
        m_owed.all = true;
        m_owed.ids.clear();
        start();
    }

    void wakeFor(const TableChanges &changes) override
    {
        if (!m_patch) {
            wake();
            return;
        }
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (!tables().contains(it.key()))
                continue;
            if (it.key() == m_patch->table) {
                m_owed.unite(it.value());
            } else {
                m_owed.all = true;
                m_owed.ids.clear();
            }
        }
        start();
    }

    bool isBusy() const override { return m_running || m_rerun; }

private:
    // What one run gives. For a listener of shared values: the result as one shared value,
    // which the listener gets and a watch with a patch keeps to patch next time (nobody
    // changes it; the next patch makes a new value from it), and the rows in which a patch
    // found it to differ from the value it started from (the one delivered last). For a
    // listener of plain values: the result, and for a watch with a patch a copy that the watch
    // keeps (made on the worker).
    struct Outcome
    {
        std::optional<T> value;
        std::shared_ptr<const T> shared;
        std::optional<QSet<qint64>> changedIds;
    };
    using Result = std::shared_ptr<Outcome>;

    void start()
    {
        if (!isActive() || !m_db)
            return;
        if (m_running) {
            m_rerun = true;
            return;
        }
        m_running = true;
        std::weak_ptr<QueryWatch> weak = this->weak_from_this();
        // The rows owed are handed to this run; those changed meanwhile are owed to the next.
        const ChangedRows owed = std::exchange(m_owed, ChangedRows{});
        std::shared_ptr<const T> base;
        if (m_patch && m_kept && !owed.all && owed.ids.size() <= m_patch->maxRows)
            base = m_kept;
        // The result travels in a shared box, so that the listener can take it without a copy
        // (a future hands out copies of its result). The database object (not the listener's
        // context) carries the continuation: it outlives its worker, so the run always reports
        // back and the watch never stalls. The future finishes from the event loop, so the
        // continuation is attached before it can run.
        const bool sharedListener = bool(m_onShared);
        m_db->template run<Result>(
                [query = m_query, patch = m_patch, base, ids = owed.ids, sharedListener](SqlConnection &c) {
                    std::optional<QSet<qint64>> differing;
                    T value = base ? patch->apply(c, *base, ids, differing) : query(c);
                    if (sharedListener)
                        return std::make_shared<Outcome>(
                            Outcome{std::nullopt, std::make_shared<const T>(std::move(value)), std::move(differing)});
                    std::shared_ptr<const T> kept;
                    if (patch)
                        kept = std::make_shared<const T>(value);
                    return std::make_shared<Outcome>(Outcome{std::move(value), std::move(kept), std::nullopt});
                })
            .then(m_db, [weak](QFuture<Result> done) {
                if (auto self = weak.lock())
                    self->finished(done);
            });
    }

    void finished(QFuture<Result> &done)
    {
        m_running = false;
        // What a failed or cancelled run should have read is not in the result kept: the next
        // run reads everything.
        const bool gotResult = done.resultCount() > 0;
        if (m_patch) {
            if (gotResult) {
                m_kept = done.result()->shared;
            } else {
                m_kept.reset();
                m_owed.all = true;
                m_owed.ids.clear();
            }
        }
        if (isActive() && m_context)
            deliver(done);
        if (m_rerun && isActive()) {
            m_rerun = false;
            start();
        }
    }

    void deliver(QFuture<Result> &done)
    {
        try {
            if (done.resultCount() == 0) {
                done.waitForFinished();  // rethrows the job's exception
                return;                  // cancelled: the database is closing
            }
            // Nobody else opens the box: the listener takes the result out of it.
            const Result outcome = done.result();
            if (m_onShared)
                m_onShared(outcome->shared, outcome->changedIds);
            else
                m_onData(std::move(*outcome->value));
        } catch (...) {
            if (m_onError)
                m_onError(std::current_exception());
            else
                qWarning("A watched query failed; it runs again after the next write");
        }
    }

    QPointer<AppDatabase> m_db;
    std::function<T(SqlConnection &)> m_query;
    std::optional<WatchPatch<T>> m_patch;
    QPointer<QObject> m_context;
    typename Stream<T>::DataHandler m_onData;
    typename Stream<T>::SharedDataHandler m_onShared;
    typename Stream<T>::ErrorHandler m_onError;
    // With a patch: the result of the last run, and the rows changed since it read them.
    std::shared_ptr<const T> m_kept;
    ChangedRows m_owed;
    bool m_running = false;
    bool m_rerun = false;
};

template<class T>
QFuture<T> AppDatabase::run(std::function<T(SqlConnection &)> job)
{
    auto handed = std::make_shared<HandedPromise<T>>("AppDatabase::run", this);
    QFuture<T> future = handed->future();
    if (handed->refused())
        return future;  // posted from another thread: already ended with a WrongThreadError
    if (!m_executor)
        return future;  // the database is closing: dropped, the future ends cancelled
    // Runs on the worker, which stops before this object goes: the call always finds it.
    const auto handBack = [this, handed] {
        HandedPromise<T>::handBack(handed, [this] {
            if (m_finishProbe)
                m_finishProbe();
        });
    };
    m_executor->post(
        [handed, handBack, job = std::move(job)](SqlConnection &connection) {
            if constexpr (std::is_void_v<T>)
                job(connection);
            else
                handed->setResult(job(connection));
            handBack();
        },
        [handed, handBack](std::exception_ptr error) {
            handed->setException(std::move(error));
            handBack();
        });
    return future;
}

template<class T>
Stream<T> AppDatabase::watch(QSet<QString> tables, std::function<T(SqlConnection &)> query)
{
    return makeWatch<T>(std::move(tables), std::move(query), std::nullopt);
}

template<class T>
Stream<T> AppDatabase::watch(QSet<QString> tables, std::function<T(SqlConnection &)> query, WatchPatch<T> patch)
{
    return makeWatch<T>(std::move(tables), std::move(query), std::move(patch));
}

template<class T>
Stream<T> AppDatabase::makeWatch(QSet<QString> tables, std::function<T(SqlConnection &)> query,
                                 std::optional<WatchPatch<T>> patch)
{
    static_assert(!std::is_void_v<T>, "a watched query gives a result");
    QPointer<AppDatabase> self(this);
    const auto subscribe = [self, tables = std::move(tables), query = std::move(query),
                            patch = std::move(patch)](QObject *context, typename Stream<T>::DataHandler onData,
                                                      typename Stream<T>::SharedDataHandler onShared,
                                                      typename Stream<T>::ErrorHandler onError) -> Subscription {
        if (!self)
            return {};
        auto watch = std::make_shared<QueryWatch<T>>(self.data(), tables, query, patch, context, std::move(onData),
                                                     std::move(onShared), std::move(onError));
        std::weak_ptr<WatchBase> weak = watch;
        const QMetaObject::Connection contextGone = QObject::connect(context, &QObject::destroyed, self.data(), [weak] {
            if (auto w = weak.lock())
                w->cancel();
        });
        WatchBase *raw = watch.get();
        watch->setOnCancel([self, raw, contextGone] {
            QObject::disconnect(contextGone);
            if (self)
                self->removeWatch(raw);
        });
        self->addWatch(watch);
        watch->wake();
        return Subscription(watch);
    };
    return Stream<T>(
        [subscribe](QObject *context, typename Stream<T>::DataHandler onData,
                    typename Stream<T>::ErrorHandler onError) {
            return subscribe(context, std::move(onData), {}, std::move(onError));
        },
        [subscribe](QObject *context, typename Stream<T>::SharedDataHandler onShared,
                    typename Stream<T>::ErrorHandler onError) {
            return subscribe(context, {}, std::move(onShared), std::move(onError));
        });
}
