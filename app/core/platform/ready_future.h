#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <type_traits>
#include <utility>

// Finished futures, for services whose answer is there at once (modal dialogs, fakes).

template<class T>
QFuture<T> readyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

inline QFuture<void> readyFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

template<class T>
QFuture<T> failedFuture(std::exception_ptr error)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

// Runs work now; its result, or the exception it threw, as a finished future.
template<class F>
auto settledFuture(F &&work) -> QFuture<std::invoke_result_t<F>>
{
    using T = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<T>) {
            std::forward<F>(work)();
            return readyFuture();
        } else {
            return readyFuture<T>(std::forward<F>(work)());
        }
    } catch (...) {
        return failedFuture<T>(std::current_exception());
    }
}
