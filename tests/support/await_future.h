#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>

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
