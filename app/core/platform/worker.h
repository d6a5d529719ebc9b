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
// The future takes the work's result (or failure) on the pool's thread, so that any thread may
// wait for the result, and is finished on the UI thread, from its event loop: as with a
// database job (see HandedPromise), every continuation attached there runs there once, and one
// whose context is gone finds it gone. Called on another thread, the pool's thread finishes it.
template<class F>
auto runOnWorkerIn(QThreadPool &pool, F &&work) -> QFuture<std::invoke_result_t<std::decay_t<F> &>>
{
    using T = std::invoke_result_t<std::decay_t<F> &>;
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    // The application object lives until the global pool has run out; a pool of its own is
    // its child and runs out as it goes.
    QObject *home = QCoreApplication::instance();
    if (home && home->thread() != QThread::currentThread())
        home = nullptr;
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

template<class F>
auto runOnWorker(F &&work)
{
    return runOnWorkerIn(*QThreadPool::globalInstance(), std::forward<F>(work));
}
