#pragma once

#include "core/platform/future_settled.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>

// The text of a failure, for a toast.
inline QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

// Once the future has finished, on the context's thread and only while the context lives:
// onValue with its result (nothing for a void future), or onError with the failure's text.
// A watcher sees the end of a future reliably also when it finishes while the call is made.
template<class T, class OnValue, class OnError>
void settleFuture(QFuture<T> future, QObject *context, OnValue onValue, OnError onError)
{
    whenSettled(future, context, [future, onValue, onError]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                future.waitForFinished();
                onValue();
            } else {
                onValue(future.result());
            }
        } catch (...) {
            onError(failureText(std::current_exception()));
        }
    });
}

// A promise that the steps of a chain finish: fail() passes a failure's text on.
class StepPromise
{
public:
    StepPromise() { m_promise->start(); }
    QFuture<void> future() const { return m_promise->future(); }
    void finish() const { m_promise->finish(); }
    void fail(const QString &error) const
    {
        m_promise->setException(std::make_exception_ptr(std::runtime_error(error.toStdString())));
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<void>> m_promise = std::make_shared<QPromise<void>>();
};

// As settleFuture, ignoring failures.
template<class T, class OnValue>
void onFutureResult(QFuture<T> future, QObject *context, OnValue onValue)
{
    settleFuture(future, context, onValue, [](const QString &) {});
}
