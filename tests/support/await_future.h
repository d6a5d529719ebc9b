#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <stdexcept>

// Runs the event loop until the condition holds; gives false when it still does not after
// the time allowed (a guard against a hanging test, not a timing check).
inline bool spinUntil(const std::function<bool()> &done, int allowedMs = 10'000)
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
T awaitFuture(QFuture<T> future)
{
    if (!spinUntil([&future] { return future.isFinished(); }))
        throw std::runtime_error("the future did not finish");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// Runs the event loop until the future has finished (or a generous guard has passed) and
// gives the future back, for tests that look at how it ended.
template<class T>
QFuture<T> settled(QFuture<T> future)
{
    spinUntil([&future] { return future.isFinished(); }, 60'000);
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
