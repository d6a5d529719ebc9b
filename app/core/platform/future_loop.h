#pragma once

#include "core/platform/ready_future.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <functional>
#include <memory>

// Runs an asynchronous step again and again, each one after the previous has finished, for
// as long as the steps give true. The loop's future finishes after the first step that gives
// false, and fails with the exception of a step that fails (or throws). Continuations run on
// the context object's thread; when the context is destroyed the loop ends cancelled.
class FutureLoop : public std::enable_shared_from_this<FutureLoop>
{
public:
    using Step = std::function<QFuture<bool>()>;

    static QFuture<void> run(QObject *context, Step step)
    {
        auto loop = std::shared_ptr<FutureLoop>(new FutureLoop(context, std::move(step)));
        loop->m_promise.start();
        QFuture<void> future = loop->m_promise.future();
        loop->next();
        return future;
    }

    ~FutureLoop()
    {
        if (!m_finished) {
            m_promise.future().cancel();
            m_promise.finish();
        }
    }

private:
    FutureLoop(QObject *context, Step step) : m_context(context), m_step(std::move(step)) {}

    void next()
    {
        if (!m_context) {
            return;  // the destructor ends the loop cancelled
        }
        auto self = shared_from_this();
        settledFuture(m_step).unwrap().then(m_context.data(), [self](QFuture<bool> done) {
            try {
                done.waitForFinished();  // rethrows the step's exception
                if (done.resultCount() == 0) {
                    return;  // cancelled: the destructor ends the loop cancelled
                }
                if (done.result()) {
                    self->next();
                    return;
                }
            } catch (...) {
                self->m_promise.setException(std::current_exception());
            }
            self->m_finished = true;
            self->m_promise.finish();
        });
    }

    QPointer<QObject> m_context;
    Step m_step;
    QPromise<void> m_promise;
    bool m_finished = false;
};
