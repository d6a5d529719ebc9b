#pragma once

#include <QException>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>
#include <utility>

// Runs blocking work (file reads and writes) on the worker threads. What the work throws
// reaches the future as it was thrown, so that callers can catch a DeviceError; QtConcurrent
// alone would wrap it in a QUnhandledException.
template<class F>
auto runOnWorker(F &&work)
{
    using T = std::invoke_result_t<std::decay_t<F>>;
    return QtConcurrent::run(std::forward<F>(work)).onFailed([](const QUnhandledException &wrapped) -> T {
        if (wrapped.exception())
            std::rethrow_exception(wrapped.exception());
        throw;
    });
}
