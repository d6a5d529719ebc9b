#pragma once

#include <QFuture>
#include <QFutureInterface>
#include <QPromise>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// A promise that work on another thread fills and that its home thread (the thread that made
// it, the UI thread) reports and finishes: whoever runs the work stores its outcome here and
// hands the promise home, which calls finish(). Every continuation of the future is then
// attached and run on that one thread.
//
// Why a future is not finished where its work ran: in Qt 6.4, QPromise::finish() marks the
// future finished and only then runs the continuation it holds. A .then() attached on another
// thread in between runs the new continuation at once and stores it as well, and the finishing
// thread then runs it a second time, on a promise already moved out of it (a crash). And a
// .then(context, ...) that runs on a worker posts to its context without knowing whether the
// context still lives; run on the context's own thread, it checks the context where the
// context is destroyed, and a gone context gets nothing.
//
// Dropped unfinished (its home went away before it came back), the promise ends its future
// cancelled: continuations that take a value do not run.
template<class T>
class HandedPromise
{
public:
    HandedPromise() : m_promise(m_interface) { m_promise.start(); }
    HandedPromise(const HandedPromise &) = delete;
    HandedPromise &operator=(const HandedPromise &) = delete;

    QFuture<T> future() const { return m_promise.future(); }

    // Where the work ran: what it gave, or what it threw.
    template<class U = T>
    requires(!std::is_void_v<U>) void setResult(U &&value) { m_value.emplace(std::forward<U>(value)); }
    void setException(std::exception_ptr error) { m_error = std::move(error); }

    // On the home thread: reports the outcome and finishes the future, which runs the
    // continuations attached to it. `between`, when given, is called once the future is marked
    // finished and before those continuations run: the two steps of QPromise::finish(), done
    // here one at a time so that a test can hold the finishing thread between them.
    void finish(const std::function<void()> &between = {})
    {
        if (m_error) {
            m_promise.setException(m_error);
        } else if constexpr (!std::is_void_v<T>) {
            if (m_value)
                m_promise.addResult(std::move(*m_value));
            m_value.reset();
        }
        if (!between) {
            m_promise.finish();
            return;
        }
        Steps steps(m_interface);
        steps.markFinished();
        between();
        steps.runContinuations();
    }

private:
    // The future's interface, with the two steps of finishing callable apart.
    class Steps : public QFutureInterface<T>
    {
    public:
        explicit Steps(const QFutureInterface<T> &shared) : QFutureInterface<T>(shared) {}
        void markFinished() { QFutureInterfaceBase::reportFinished(); }
        void runContinuations() { QFutureInterfaceBase::runContinuation(); }
    };

    using Value = std::conditional_t<std::is_void_v<T>, std::optional<bool>, std::optional<T>>;

    QFutureInterface<T> m_interface;  // shared with the promise
    QPromise<T> m_promise;
    Value m_value;
    std::exception_ptr m_error;
};
