#include "core/db/app_database.h"
#include "core/db/sql_error.h"
#include "support/temp_home.h"
#include "support/settle.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A failure of a kind of its own, to see that a future keeps the exception's type.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AppDatabaseTest : public ::testing::Test
{
protected:
    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    QString path = home.filePath(QStringLiteral("test.sqlite3"));
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(std::make_unique<DatabaseExecutor>(path), clock);
};

}  // namespace

TEST_F(AppDatabaseTest, ConstructingDoesNotOpenTheFile)
{
    db.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AppDatabaseTest, AJobRunsOnTheWorkerAndItsResultArrives)
{
    const qint64 version = waitFor(db->run([](SqlConnection &c) { return qint64(c.userVersion()); }));
    EXPECT_EQ(version, AppDatabase::kSchemaVersion);

    QThread *ui = QThread::currentThread();
    QThread *worker = waitFor(db->run<QThread *>([](SqlConnection &) { return QThread::currentThread(); }));
    EXPECT_NE(worker, ui);
}

TEST_F(AppDatabaseTest, JobsRunOneAtATimeInTheOrderTheyWerePosted)
{
    // Touched by the worker only; read after the last future, which orders the reads after it.
    auto order = std::make_shared<std::vector<int>>();
    auto threads = std::make_shared<QSet<QThread *>>();
    QFuture<void> last;
    for (int i = 0; i < 50; ++i) {
        last = db->run([order, threads, i](SqlConnection &) {
            order->push_back(i);
            threads->insert(QThread::currentThread());
        });
    }
    waitFor(last);
    ASSERT_EQ(order->size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ((*order)[size_t(i)], i);
    EXPECT_EQ(threads->size(), 1);
}

TEST_F(AppDatabaseTest, AFailingJobFailsItsFutureWithTheSameExceptionType)
{
    QObject screen;
    QString caught;
    waitFor(db->run<int>([](SqlConnection &) -> int { throw Refusal("kept as it was"); })
                .then(&screen, [](int) { return QStringLiteral("no failure"); })
                .onFailed(&screen, [](const SqlError &) { return QStringLiteral("wrong type"); })
                .onFailed(&screen, [](const Refusal &e) { return QString::fromUtf8(e.what()); })
                .then(&screen, [&caught](const QString &text) { caught = text; }));
    EXPECT_EQ(caught, QStringLiteral("kept as it was"));

    EXPECT_THROW(waitFor(db->run([](SqlConnection &c) { c.execute(QStringLiteral("SELECT * FROM nowhere")); })),
                 SqlError);
    // The worker goes on after a failure.
    EXPECT_EQ(waitFor(db->run([](SqlConnection &) { return 7; })), 7);
}

TEST_F(AppDatabaseTest, AContinuationNeverRunsAfterItsContextIsGone)
{
    QSemaphore release;
    auto screen = std::make_unique<QObject>();
    bool ran = false;
    db->run([&release](SqlConnection &) {
          release.acquire();
          return 1;
      }).then(screen.get(), [&ran](int) { ran = true; });
    screen.reset();
    release.release();
    settle(*db);
    EXPECT_FALSE(ran);
}

TEST_F(AppDatabaseTest, AFailedOpenFailsTheJobAndTheNextJobOpensAgain)
{
    const QString folder = home.filePath(QStringLiteral("later"));
    AppDatabase later(std::make_unique<DatabaseExecutor>(folder + QStringLiteral("/test.sqlite3")), clock);

    EXPECT_THROW(waitFor(later.run([](SqlConnection &) { return 1; })), SqlError);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(waitFor(later.run([](SqlConnection &c) { return c.userVersion(); })), AppDatabase::kSchemaVersion);
}

TEST_F(AppDatabaseTest, TheApplicationDatabaseLivesInTheSupportFolder)
{
    AppDatabase app(openAppDatabaseConnection(), clock);
    const QString opened = waitFor(app.run([](SqlConnection &c) { return c.path(); }));
    EXPECT_EQ(opened, home.filePath(QStringLiteral("support/ledra.sqlite3")));
    EXPECT_TRUE(QFile::exists(opened));
}

namespace {

// A receiver whose own memory a late delivery would write to: a sanitizer build reports any
// such write after the receiver is gone.
class JobReceiver : public QObject
{
public:
    int got = 0;
};

}  // namespace

TEST_F(AppDatabaseTest, AContinuationAttachedWhileAJobsFutureIsBeingFinishedRunsOnce)
{
    // The thread that finishes the job's future is held, when it is not this thread, once the
    // future is marked finished and before the continuations attached to it run; meanwhile this
    // thread attaches one. Qt runs a continuation attached in that window at once and stores it
    // too, and the held thread runs it again when it goes on, on a promise already moved out of
    // it. Finished on this thread, the future cannot be caught in that window.
    QThread *ui = QThread::currentThread();
    std::atomic<bool> armed = false;
    std::atomic<QThread *> finishing = nullptr;
    QSemaphore goOn;
    db->setFinishProbe([&] {
        if (!armed.exchange(false))
            return;
        finishing = QThread::currentThread();
        if (finishing != ui)
            goOn.acquire();
    });
    JobReceiver screen;
    struct Case
    {
        const char *what;
        bool fails;
        std::function<QFuture<void>(QFuture<int>, int &runs)> attach;
    };
    const std::vector<Case> cases = {
        {"with a context", false,
         [&screen](QFuture<int> job, int &runs) {
             return job.then(&screen, [&runs, &screen](int value) {
                 ++runs;
                 screen.got = value;
             });
         }},
        {"without a context", false, [](QFuture<int> job, int &runs) { return job.then([&runs](int) { ++runs; }); }},
        {"a failure handler", true,
         [&screen](QFuture<int> job, int &runs) {
             return job
                 .onFailed(&screen,
                           [&runs](const SqlError &) {
                               ++runs;
                               return 0;
                           })
                 .then([](int) {});
         }},
    };
    for (const Case &c : cases) {
        finishing = nullptr;
        armed = true;
        const bool fails = c.fails;
        const QFuture<int> job = db->run([fails](SqlConnection &) {
            if (fails)
                throw SqlError(QStringLiteral("refused"));
            return 7;
        });
        ASSERT_TRUE(spinUntil([&] { return finishing != nullptr; })) << c.what;
        int runs = 0;
        const QFuture<void> continued = c.attach(job, runs);
        if (finishing != ui)
            goOn.release();
        waitFor(continued);
        // A second run on the held thread comes before that thread takes the jobs that
        // settling posts.
        settle(*db);
        EXPECT_EQ(runs, 1) << c.what;
        EXPECT_EQ(finishing.load(), ui) << c.what << ": the job's future was finished on another thread";
    }
    EXPECT_EQ(screen.got, 7);
}

TEST_F(AppDatabaseTest, EveryContinuationOfAJobRunsOnTheDatabaseObjectsThread)
{
    QThread *ui = QThread::currentThread();
    QObject screen;
    QThread *plain = nullptr;
    QThread *withContext = nullptr;
    QThread *onFailure = nullptr;
    QThread *delivered = nullptr;
    // The worker waits at the gate inside the first jobs until every continuation is attached.
    QSemaphore gate;
    const auto heldOne = [&gate](SqlConnection &) {
        gate.acquire();
        return 1;
    };
    const QFuture<void> first = db->run(heldOne).then([&plain](int) { plain = QThread::currentThread(); });
    const QFuture<void> second =
        db->run(heldOne).then(&screen, [&withContext](int) { withContext = QThread::currentThread(); });
    const QFuture<void> failed = db->run([](SqlConnection &) -> int { throw SqlError(QStringLiteral("refused")); })
                                     .onFailed([&onFailure] {
                                         onFailure = QThread::currentThread();
                                         return 0;
                                     })
                                     .then([](int) {});
    const Subscription watch = db->watch(QSet<QString>{QStringLiteral("tasks")}, [](SqlConnection &) {
                                     return 1;
                                 }).listen(&screen, [&delivered](int) { delivered = QThread::currentThread(); });
    gate.release(2);
    waitFor(first);
    waitFor(second);
    waitFor(failed);
    ASSERT_TRUE(spinUntil([&] { return delivered != nullptr; }));
    EXPECT_EQ(plain, ui);
    EXPECT_EQ(withContext, ui);
    EXPECT_EQ(onFailure, ui);
    EXPECT_EQ(delivered, ui);
}

TEST_F(AppDatabaseTest, AReceiverDestroyedWhileItsJobIsHeldOnTheWorkerGetsNothing)
{
    // Each receiver is destroyed while the worker waits at a gate inside its job; then the gate
    // opens and the job ends. Nothing reaches the receiver, and one made afterwards is served
    // as before. `delivered` outlives the receivers and counts what reaches any of them.
    using Receive = std::function<Subscription(AppDatabase &, JobReceiver *, QSemaphore &, int &delivered)>;
    const auto heldFive = [](QSemaphore &gate) {
        return [&gate](SqlConnection &) {
            gate.acquire();
            return 5;
        };
    };
    const std::vector<std::pair<const char *, Receive>> cases = {
        {"a job's continuation",
         [&](AppDatabase &d, JobReceiver *r, QSemaphore &gate, int &delivered) {
             d.run(heldFive(gate)).then(r, [r, &delivered](int n) {
                 ++delivered;
                 r->got = n;
             });
             return Subscription();
         }},
        {"a failed job's failure handler",
         [](AppDatabase &d, JobReceiver *r, QSemaphore &gate, int &delivered) {
             d.run([&gate](SqlConnection &) -> int {
                  gate.acquire();
                  throw SqlError(QStringLiteral("refused"));
              }).onFailed(r, [r, &delivered](const SqlError &) {
                 ++delivered;
                 r->got = -1;
                 return -1;
             });
             return Subscription();
         }},
        {"the second step of a chain",
         [&](AppDatabase &d, JobReceiver *r, QSemaphore &gate, int &delivered) {
             d.run(heldFive(gate)).then(&d, [](int n) { return n + 1; }).then(r, [r, &delivered](int n) {
                 ++delivered;
                 r->got = n;
             });
             return Subscription();
         }},
        {"a watched query's listener",
         [&](AppDatabase &d, JobReceiver *r, QSemaphore &gate, int &delivered) {
             return d.watch(QSet<QString>{QStringLiteral("tasks")}, heldFive(gate)).listen(r, [r, &delivered](int n) {
                 ++delivered;
                 r->got = n;
             });
         }},
        {"a watched query's listener of shared values",
         [&](AppDatabase &d, JobReceiver *r, QSemaphore &gate, int &delivered) {
             return d.watch(QSet<QString>{QStringLiteral("tasks")}, heldFive(gate))
                 .listenShared(r, [r, &delivered](std::shared_ptr<const int> n, const std::optional<QSet<qint64>> &) {
                     ++delivered;
                     r->got = *n;
                 });
         }},
    };
    for (const auto &[what, receive] : cases) {
        int delivered = 0;
        QSemaphore gate;
        auto receiver = std::make_unique<JobReceiver>();
        const Subscription subscription = receive(*db, receiver.get(), gate, delivered);
        receiver.reset();
        gate.release();
        settle(*db);
        EXPECT_EQ(delivered, 0) << what;

        JobReceiver later;
        QSemaphore open(1);
        const Subscription laterSubscription = receive(*db, &later, open, delivered);
        ASSERT_TRUE(spinUntil([&] { return delivered == 1; })) << what;
        EXPECT_NE(later.got, 0) << what;
    }
}

TEST_F(AppDatabaseTest, ResultsNotYetHandedBackWhenTheDatabaseGoesEndCancelled)
{
    QObject screen;
    bool ran = false;
    bool cancelled = false;
    QFuture<int> refused;
    AppDatabase *closing = db.get();
    // The job runs while the database object is destroyed (the destructor waits for it), but its
    // result is never taken: nothing runs the event loop in between.
    const QFuture<void> continued =
        db->run([](SqlConnection &) { return 3; }).then(&screen, [&ran](int) { ran = true; }).onCanceled(&screen, [&] {
            cancelled = true;
            // A job posted by what the cancellation sets off is
            // refused by the closing database.
            refused = closing->run([](SqlConnection &) { return 4; });
        });
    db.reset();
    drainEvents();
    EXPECT_TRUE(continued.isFinished());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(refused.isCanceled());
}

TEST_F(AppDatabaseTest, AJobPostedFromAnotherThreadIsRefusedAndNeverRuns)
{
    // Its result would be finished on this thread while the other thread attaches to it.
    std::atomic<bool> ran = false;
    QFuture<int> future;
    std::thread other([&] {
        future = db->run([&ran](SqlConnection &) {
            ran = true;
            return 1;
        });
    });
    other.join();
    ASSERT_TRUE(future.isFinished());
    try {
        future.result();
        ADD_FAILURE() << "the job was not refused";
    } catch (const WrongThreadError &error) {
        EXPECT_NE(std::string(error.what()).find("AppDatabase::run was called on a thread other than"),
                  std::string::npos)
            << error.what();
    }
    // A job posted after it runs, and the refused one did not.
    EXPECT_EQ(waitFor(db->run([](SqlConnection &) { return 2; })), 2);
    EXPECT_FALSE(ran);
}
