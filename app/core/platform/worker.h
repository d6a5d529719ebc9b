#pragma once

#include "core/platform/handed_promise.h"

#include <QCoreApplication>
#include <QFuture>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <semaphore>
#include <type_traits>
#include <utility>

// Runs blocking work (file reads and writes, picture decoding, document reading) on the
// threads of a pool, the application's own unless one is named. What the work throws reaches
// the future as it was thrown, so that callers can catch a DeviceError.
//
// The result is handed back as a database job's is (see HandedPromise): the UI thread (the
// application object's) finishes the future from its event loop, so every continuation runs
// there once, and one whose context is gone finds it gone. Only the UI thread may call these:
// a call from any other thread is refused, its future ends with a WrongThreadError and the
// work does not run. A thread that waits for work itself uses runOnWorkerAwaitedHere.
//
// The work takes no argument, or a `const WorkCancelled &` that answers true once the future
// has been cancelled, so that long work can stop early (its result is then dropped).
using WorkCancelled = std::function<bool()>;

namespace worker_detail {

template<class F, bool takesCancel = std::is_invocable_v<F &, const WorkCancelled &>>
struct ResultOf
{
    using type = std::invoke_result_t<F &>;
};
template<class F>
struct ResultOf<F, true>
{
    using type = std::invoke_result_t<F &, const WorkCancelled &>;
};
template<class F>
using WorkResult = typename ResultOf<std::decay_t<F>>::type;

// Runs the work and stores what it gave or threw in the promise.
template<class T, class F>
void runInto(HandedPromise<T> &handed, F &work, const WorkCancelled &cancelled)
{
    const auto call = [&]() -> T {
        if constexpr (std::is_invocable_v<F &, const WorkCancelled &>)
            return work(cancelled);
        else
            return work();
    };
    try {
        if constexpr (std::is_void_v<T>)
            call();
        else
            handed.setResult(call());
    } catch (...) {
        handed.setException(std::current_exception());
    }
}

}  // namespace worker_detail

template<class F>
auto runOnWorkerIn(QThreadPool &pool, F &&work) -> QFuture<worker_detail::WorkResult<F>>
{
    using T = worker_detail::WorkResult<F>;
    // The application object lives until the global pool has run out; a pool of its own is
    // its child and runs out as it goes.
    auto handed = std::make_shared<HandedPromise<T>>("runOnWorker", QCoreApplication::instance());
    QFuture<T> future = handed->future();
    if (handed->refused())
        return future;
    auto task = std::make_shared<std::decay_t<F>>(std::forward<F>(work));
    pool.start([handed, task] {
        worker_detail::runInto(*handed, *task, [&handed] { return handed->isCanceled(); });
        HandedPromise<T>::handBack(handed);
    });
    return future;
}

template<class F>
auto runOnWorker(F &&work)
{
    return runOnWorkerIn(*QThreadPool::globalInstance(), std::forward<F>(work));
}

// Work on the application's pool that the thread which starts it waits for itself, further on:
// a thread whose event loop does not run meanwhile (a database job that needs files written
// beside it). Its home is that thread: result() blocks until the work has ended, finishes the
// hand-back there, and gives what the work gave or rethrows what it threw. Asked for on any
// other thread, result() is refused with a WrongThreadError. Nothing else can be attached.
template<class T>
class AwaitedHere
{
public:
    T result() const
    {
        if (QThread::currentThread() != m_state->handed.homeThread()) {
            const char *message = "AwaitedHere::result() was called on a thread other than the one that started "
                                  "the work; refused";
            qCritical("%s", message);
            throw WrongThreadError(message);
        }
        if (!m_state->finished) {
            m_state->done.acquire();
            m_state->handed.finish();
            m_state->finished = true;
        }
        QFuture<T> future = m_state->handed.future();
        if constexpr (std::is_void_v<T>)
            future.waitForFinished();  // rethrows what the work threw
        else
            return future.result();
    }

private:
    template<class F>
    friend auto runOnWorkerAwaitedHere(F &&work) -> AwaitedHere<worker_detail::WorkResult<F>>;

    struct State
    {
        HandedPromise<T> handed{typename HandedPromise<T>::AwaitedByThisThread{}};
        std::binary_semaphore done{0};
        bool finished = false;  // on the home thread only
    };

    AwaitedHere() : m_state(std::make_shared<State>()) {}

    std::shared_ptr<State> m_state;
};

template<class F>
auto runOnWorkerAwaitedHere(F &&work) -> AwaitedHere<worker_detail::WorkResult<F>>
{
    using T = worker_detail::WorkResult<F>;
    AwaitedHere<T> awaited;
    auto state = awaited.m_state;
    auto task = std::make_shared<std::decay_t<F>>(std::forward<F>(work));
    QThreadPool::globalInstance()->start([state, task] {
        worker_detail::runInto(state->handed, *task, [] { return false; });
        state->done.release();
    });
    return awaited;
}
