#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>

// Runs the event loop until the future has finished, so that work on worker threads and
// continuations posted to the UI thread can complete. A future that never finishes stops
// waiting after a generous guard, and the caller's checks on it then fail.
template<class T>
QFuture<T> awaitFuture(QFuture<T> future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    QCoreApplication::processEvents();
    return future;
}

// Lets posted work (zero-time timers, queued continuations) run.
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop until the condition holds (or a generous guard has passed); gives the
// condition's last value.
template<class F>
bool spinUntil(F condition)
{
    QElapsedTimer guard;
    guard.start();
    while (!condition() && guard.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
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
