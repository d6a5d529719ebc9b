#include "core/platform/worker.h"

#include "core/platform/device_error.h"
#include "support/wait_for.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A receiver whose own memory a late delivery would write to: a sanitizer build reports any
// such write after the receiver is gone.
class WorkReceiver : public QObject
{
public:
    int got = 0;
};

}  // namespace

TEST(RunOnWorker, TheWorkRunsOnAPoolThreadAndEveryContinuationOnTheCallingThread)
{
    QThread *ui = QThread::currentThread();
    QObject screen;
    // The work waits at the gate until the continuations are attached.
    QSemaphore gate;
    QThread *ranOn = nullptr;
    QThread *plain = nullptr;
    QThread *withContext = nullptr;
    QThread *onFailure = nullptr;
    const QFuture<void> first = runOnWorker([&] {
                                    gate.acquire();
                                    ranOn = QThread::currentThread();
                                    return 1;
                                }).then([&plain](int) { plain = QThread::currentThread(); });
    const QFuture<void> second = runOnWorker([&gate] {
                                     gate.acquire();
                                     return 2;
                                 }).then(&screen, [&withContext](int) { withContext = QThread::currentThread(); });
    const QFuture<void> failed = runOnWorker([]() -> int { throw DeviceError(QStringLiteral("读不到")); })
                                     .onFailed([&onFailure](const DeviceError &) {
                                         onFailure = QThread::currentThread();
                                         return 0;
                                     })
                                     .then([](int) {});
    gate.release(2);
    waitFor(first);
    waitFor(second);
    waitFor(failed);
    EXPECT_NE(ranOn, ui);
    EXPECT_EQ(plain, ui);
    EXPECT_EQ(withContext, ui);
    EXPECT_EQ(onFailure, ui) << "the failure kept its type and was handled on the calling thread";
}

TEST(RunOnWorker, TheResultWaitsForTheUiThreadsEventLoopAndEachContinuationRunsOnce)
{
    // The work has ended on the pool, but only this thread's event loop finishes its future:
    // a continuation attached now cannot meet a pool thread that is finishing it.
    QThread *ui = QThread::currentThread();
    std::atomic<QThread *> ranOn = nullptr;
    QFuture<int> future = runOnWorker([&ranOn] {
        ranOn = QThread::currentThread();
        return 42;
    });
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_NE(ranOn.load(), nullptr);
    EXPECT_FALSE(future.isFinished()) << "the pool thread finished the future";
    int runs = 0;
    QThread *continuedOn = nullptr;
    const QFuture<void> continued = future.then([&](int value) {
        ++runs;
        continuedOn = QThread::currentThread();
        EXPECT_EQ(value, 42);
    });
    waitFor(continued);
    settleWorkers();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(continuedOn, ui);
}

TEST(HandedPromise, AContinuationAttachedWhileAPoolsResultIsBeingFinishedRunsOnce)
{
    // As with a database job: the finishing thread is held, when it is not this thread, once the
    // future is marked finished and before its continuations run, while this thread attaches
    // one (Qt 6.4 would run it twice). Handed back from a pool thread, the future is finished
    // here, so nobody can attach in between.
    QThread *ui = QThread::currentThread();
    QObject home;
    struct Case
    {
        const char *what;
        bool fails;
    };
    for (const Case &c : {Case{"a value", false}, Case{"a failure", true}}) {
        auto handed = std::make_shared<HandedPromise<int>>("a test", &home);
        ASSERT_FALSE(handed->refused());
        std::atomic<QThread *> finishing = nullptr;
        QSemaphore goOn;
        const bool fails = c.fails;
        QThreadPool::globalInstance()->start([handed, fails, &finishing, &goOn, ui] {
            if (fails)
                handed->setException(std::make_exception_ptr(DeviceError(QStringLiteral("读不到"))));
            else
                handed->setResult(7);
            HandedPromise<int>::handBack(handed, [&finishing, &goOn, ui] {
                finishing = QThread::currentThread();
                if (finishing != ui)
                    goOn.acquire();
            });
        });
        ASSERT_TRUE(spinUntil([&] { return finishing != nullptr; })) << c.what;
        int runs = 0;
        const QFuture<void> continued =
            handed->future().then([&runs](int) { ++runs; }).onFailed([&runs](const DeviceError &) { ++runs; });
        if (finishing != ui)
            goOn.release();
        waitFor(continued);
        settleWorkers();
        EXPECT_EQ(runs, 1) << c.what;
        EXPECT_EQ(finishing.load(), ui) << c.what << ": the future was finished on another thread";
    }
}

TEST(RunOnWorker, ACallFromAnotherThreadIsRefusedAndItsWorkNeverRuns)
{
    // Called off the UI thread, the future would be finished on a thread other than the one that
    // attaches to it: the call ends at once with an error that says so.
    QThreadPool ownPool;
    using Start = std::function<QFuture<int>(std::atomic<bool> & ran)>;
    const std::vector<std::pair<const char *, Start>> cases = {
        {"runOnWorker",
         [](std::atomic<bool> &ran) {
             return runOnWorker([&ran] {
                 ran = true;
                 return 1;
             });
         }},
        {"runOnWorkerIn",
         [&ownPool](std::atomic<bool> &ran) {
             return runOnWorkerIn(ownPool, [&ran] {
                 ran = true;
                 return 1;
             });
         }},
    };
    for (const auto &[what, start] : cases) {
        std::atomic<bool> ran = false;
        QFuture<int> future;
        std::thread other([&] { future = start(ran); });
        other.join();
        EXPECT_TRUE(future.isFinished()) << what;
        try {
            future.result();
            ADD_FAILURE() << what << ": the call was not refused";
        } catch (const WrongThreadError &error) {
            EXPECT_NE(std::string(error.what()).find("runOnWorker was called on a thread other than"),
                      std::string::npos)
                << what << ": " << error.what();
        }
        QThreadPool::globalInstance()->waitForDone();
        ownPool.waitForDone();
        drainEvents();
        EXPECT_FALSE(ran) << what << ": the refused work ran";
    }
}

TEST(RunOnWorkerAwaitedHere, AThreadWithoutAnEventLoopGetsTheValueOrTheFailureOfItsOwnWork)
{
    // This thread does not run its event loop until the other thread is done: work that only
    // this thread could finish would keep the other thread waiting (the guard below then fails
    // the test).
    struct Case
    {
        const char *what;
        bool fails;
    };
    for (const Case &c : {Case{"a value", false}, Case{"a failure", true}}) {
        const bool fails = c.fails;
        std::atomic<int> seen = 0;
        std::thread reader([&] {
            const AwaitedHere<int> work = runOnWorkerAwaitedHere([fails]() -> int {
                if (fails)
                    throw DeviceError(QStringLiteral("读不到"));
                return 42;
            });
            try {
                seen = work.result();
            } catch (const DeviceError &) {
                seen = -1;
            }
        });
        QDeadlineTimer guard(30'000);
        while (seen == 0 && !guard.hasExpired())
            QThread::yieldCurrentThread();
        const int got = seen;
        if (got == 0)
            drainEvents();  // lets the reader end, so that the test can report and go on
        reader.join();
        EXPECT_EQ(got, fails ? -1 : 42) << c.what;
    }
}

TEST(RunOnWorkerAwaitedHere, AnotherThreadAskingForTheResultIsRefused)
{
    // The thread that started the work stays until this thread has asked, then takes the
    // result itself.
    std::optional<AwaitedHere<int>> work;
    QSemaphore made;
    QSemaphore asked;
    int ownResult = 0;
    std::thread starter([&] {
        work.emplace(runOnWorkerAwaitedHere([] { return 42; }));
        made.release();
        asked.acquire();
        ownResult = work->result();
    });
    made.acquire();
    EXPECT_THROW(work->result(), WrongThreadError);
    asked.release();
    starter.join();
    EXPECT_EQ(ownResult, 42);
}
