#pragma once

#include <QFuture>
#include <QFutureWatcher>

#include <functional>

// Runs the UI thread's event loop until done() holds. Sleeps while no event arrives, so
// whatever done() waits for must post an event to this thread when it changes (futures
// and stream deliveries do). Throws after a long while, so that a fault hangs no test run.
void spinUntil(const std::function<bool()> &done);

// Runs the event loop until the future has finished; gives its result, or throws the
// exception it carries.
template<class T>
T waitFor(QFuture<T> future)
{
    QFutureWatcher<T> watcher;  // its finished event wakes the loop
    watcher.setFuture(future);
    spinUntil([&] { return future.isFinished(); });
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}
