#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFuture>
#include <QThreadPool>

#include <functional>
#include <stdexcept>

// Every way a test waits for asynchronous work: the event loop runs while the test waits,
// so futures finish, continuations run and watches deliver. The time limits are guards
// against a hanging test, never timing checks.

// Runs the event loop until the condition holds; false when it still does not after the
// time allowed.
[[nodiscard]] inline bool spinUntil(const std::function<bool()> &done, int allowedMs = 60'000)
{
    QDeadlineTimer deadline(allowedMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Runs the event loop until the future has finished, then gives its result, rethrowing the
// exception it failed with.
template<class T>
T waitFor(QFuture<T> future)
{
    if (!spinUntil([&future] { return future.isFinished(); }))
        throw std::runtime_error("the future did not finish");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// Runs the event loop until the future has finished (or the guard has passed) and gives the
// future back, for tests that look at how it ended.
template<class T>
QFuture<T> settled(QFuture<T> future)
{
    (void)spinUntil([&future] { return future.isFinished(); });
    QCoreApplication::processEvents();
    return future;
}

// Lets posted work (zero-time timers, queued continuations) run.
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Lets every job on the worker threads finish and the continuations they post run, a few
// rounds deep: whatever work could go on without the test's help has then happened.
inline void settleWorkers()
{
    for (int round = 0; round < 5; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}
