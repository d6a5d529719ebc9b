#pragma once

#include "core/platform/ready_future.h"

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <functional>
#include <memory>
#include <type_traits>

// Runs asynchronous jobs strictly one after another, in the order they were added: a job
// starts (on the context object's thread) once the previous one has finished, whether it
// succeeded, failed or was cancelled. Each job's own outcome reaches its caller unchanged.
// Jobs still waiting when the context object is destroyed end cancelled.
//
// A QFuture in Qt 6.4 takes a single continuation (attaching another replaces it), so the
// caller gets a future of its own, fed from the job's, and the chain keeps the job's.
class FutureSequence
{
public:
    explicit FutureSequence(QObject *context) : m_context(context) {}

    template<class T>
    QFuture<T> add(std::function<QFuture<T>()> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        QFuture<T> outcome = promise->future();
        m_tail = m_tail
                     .then(m_context,
                           [job = std::move(job), promise] {
                               return settledFuture(job)
                                   .unwrap()
                                   .then([promise](QFuture<T> done) { forward(done, *promise); })
                                   .onCanceled([promise] {
                                       promise->future().cancel();
                                       promise->finish();
                                   });
                           })
                     .unwrap();
        return outcome;
    }

private:
    template<class T>
    static void forward(QFuture<T> &done, QPromise<T> &promise)
    {
        try {
            if constexpr (std::is_void_v<T>)
                done.waitForFinished();
            else
                promise.addResult(done.result());
        } catch (...) {
            promise.setException(std::current_exception());
        }
        promise.finish();
    }

    QObject *m_context;
    QFuture<void> m_tail = readyFuture();
};
