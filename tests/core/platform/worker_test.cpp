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

TEST(RunOnWorker, AnotherThreadCanWaitForTheResultWhileTheCallingThreadIsBusy)
{
    // The result is there as soon as the work is done; only the finishing waits for the
    // calling thread's event loop, which this test does not run until the other thread is done.
    QFuture<int> future = runOnWorker([] { return 42; });
    int seen = 0;
    std::thread reader([future, &seen]() mutable { seen = future.result(); });
    reader.join();
    EXPECT_EQ(seen, 42);
    EXPECT_FALSE(future.isFinished());
    waitFor(future);
}

TEST(RunOnWorker, WorkAwaitedOnAnotherThreadEndsThereAlsoWhenItFails)
{
    // This thread does not run its event loop until the other thread is done with the future:
    // a failed future that only this thread could finish would keep the other thread waiting
    // (the guard below then fails the test).
    struct Case
    {
        const char *what;
        bool fails;
    };
    for (const Case &c : {Case{"a value", false}, Case{"a failure", true}}) {
        const bool fails = c.fails;
        QFuture<int> future = runOnWorkerAwaitedElsewhere([fails]() -> int {
            if (fails)
                throw DeviceError(QStringLiteral("读不到"));
            return 42;
        });
        std::atomic<int> seen = 0;
        std::thread reader([future, &seen]() mutable {
            try {
                seen = future.result();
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

TEST(RunOnWorker, AReceiverDestroyedWhileItsWorkIsHeldGetsNothing)
{
    using Receive = std::function<void(WorkReceiver *, QSemaphore &, int &delivered)>;
    const std::vector<std::pair<const char *, Receive>> cases = {
        {"a continuation",
         [](WorkReceiver *r, QSemaphore &gate, int &delivered) {
             runOnWorker([&gate] {
                 gate.acquire();
                 return 5;
             }).then(r, [r, &delivered](int n) {
                 ++delivered;
                 r->got = n;
             });
         }},
        {"a failure handler",
         [](WorkReceiver *r, QSemaphore &gate, int &delivered) {
             runOnWorker([&gate]() -> int {
                 gate.acquire();
                 throw DeviceError(QStringLiteral("读不到"));
             }).onFailed(r, [r, &delivered](const DeviceError &) {
                 ++delivered;
                 r->got = -1;
                 return -1;
             });
         }},
    };
    for (const auto &[what, receive] : cases) {
        int delivered = 0;
        QSemaphore gate;
        auto receiver = std::make_unique<WorkReceiver>();
        receive(receiver.get(), gate, delivered);
        receiver.reset();
        gate.release();
        // The held work has ended and handed its end back; taking the posted events delivers it.
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        EXPECT_EQ(delivered, 0) << what;

        WorkReceiver later;
        QSemaphore open(1);
        receive(&later, open, delivered);
        ASSERT_TRUE(spinUntil([&] { return delivered == 1; })) << what;
        EXPECT_NE(later.got, 0) << what;
    }
}
