#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

// Runs blocking work (file reads and writes, picture decoding) on the threads of a pool, the
// application's own unless one is named. What the work throws reaches the future as it was
// thrown, so that callers can catch a DeviceError.
//
// The future takes the work's result (or failure) on the pool's thread, so that another thread
// may take a value with result() at once, and is finished on the UI thread, from its event
// loop: as with a database job (see HandedPromise), every continuation attached there runs
// there once, and one whose context is gone finds it gone. Called on another thread, the
// pool's thread finishes it. A future that another worker waits for to its end (a failure, a
// void result) comes from runOnWorkerAwaitedElsewhere.
namespace worker_detail {

// Starts the work on the pool; `home`, when not null, finishes the future from its event loop.
template<class F>
auto start(QThreadPool &pool, F &&work, QObject *home) -> QFuture<std::invoke_result_t<std::decay_t<F> &>>
{
    using T = std::invoke_result_t<std::decay_t<F> &>;
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    auto task = std::make_shared<std::decay_t<F>>(std::forward<F>(work));
    pool.start([promise, task, home] {
        try {
            if constexpr (std::is_void_v<T>)
                (*task)();
            else
                promise->addResult((*task)());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        if (!home) {
            promise->finish();
            return;
        }
        QMetaObject::invokeMethod(
            home, [promise] { promise->finish(); }, Qt::QueuedConnection);
    });
    return future;
}

}  // namespace worker_detail

template<class F>
auto runOnWorkerIn(QThreadPool &pool, F &&work) -> QFuture<std::invoke_result_t<std::decay_t<F> &>>
{
    // The application object lives until the global pool has run out; a pool of its own is
    // its child and runs out as it goes.
    QObject *home = QCoreApplication::instance();
    if (home && home->thread() != QThread::currentThread())
        home = nullptr;
    return worker_detail::start(pool, std::forward<F>(work), home);
}

template<class F>
auto runOnWorker(F &&work)
{
    return runOnWorkerIn(*QThreadPool::globalInstance(), std::forward<F>(work));
}

// Work whose future is only waited for on another worker thread (result() in a database job),
// never continued: it is finished where the work ran. Finished from the UI thread, a failure
// would keep the waiting thread until that thread's event loop runs (result() waits for the
// end of a future that holds no value), which it never does while it waits for that worker,
// as when the database closes.
template<class F>
auto runOnWorkerAwaitedElsewhere(F &&work)
{
    return worker_detail::start(*QThreadPool::globalInstance(), std::forward<F>(work), nullptr);
}
