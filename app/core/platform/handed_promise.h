#pragma once

#include <QFuture>
#include <QFutureInterface>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>
#include <QtDebug>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// What a future ends with when the call that made it came from a thread other than the one its
// result would be handed back to: the work was not run.
class WrongThreadError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The one way a result comes back from another thread: a promise that work on another thread
// fills and that its home thread reports and finishes. The database's jobs (AppDatabase::run),
// the pools' work (runOnWorker) and work that a thread waits for itself (runOnWorkerAwaitedHere)
// all hand their results back through it. Whoever runs the work stores its outcome here and
// hands the promise home, which finishes it: a home object's thread from its event loop
// (handBack()), or a thread that waits for the work, once it has waited. Every continuation of
// the future is then attached and run on that one thread.
//
// Why a future is not finished where its work ran: in Qt 6.4, QPromise::finish() marks the
// future finished and only then runs the continuation it holds. A .then() attached on another
// thread in between runs the new continuation at once and stores it as well, and the finishing
// thread then runs it a second time, on a promise already moved out of it (a crash). And a
// .then(context, ...) that runs on a worker posts to its context without knowing whether the
// context still lives; run on the context's own thread, it checks the context where the
// context is destroyed, and a gone context gets nothing.
//
// The promise is made on its home thread, where its future is handed out. Made on any other
// thread it is refused: its future ends at once with a WrongThreadError (nothing can be
// attached to it yet), a critical message names the call, and the work is not to run. A home
// elsewhere would finish the future while the caller attaches to it, which is the window above.
//
// Dropped unfinished (its home went away before it came back), the promise ends its future
// cancelled: continuations that take a value do not run.
template<class T>
class HandedPromise
{
public:
    // Finished from the event loop of `home`'s thread; `what` names the call, for a refusal.
    HandedPromise(const char *what, QObject *home)
        : m_promise(m_interface), m_home(home), m_homeThread(home ? home->thread() : nullptr)
    {
        m_promise.start();
        if (QThread::currentThread() != m_homeThread)
            refuse(what);
    }
    // Finished by the thread that makes it, once it has waited for the work.
    struct AwaitedByThisThread
    {};
    explicit HandedPromise(AwaitedByThisThread)
        : m_promise(m_interface), m_home(nullptr), m_homeThread(QThread::currentThread())
    {
        m_promise.start();
    }
    HandedPromise(const HandedPromise &) = delete;
    HandedPromise &operator=(const HandedPromise &) = delete;

    QFuture<T> future() const { return m_promise.future(); }
    // True when the promise was made off its home thread: its future has already ended with a
    // WrongThreadError.
    bool refused() const { return m_refused; }
    // Whether the future was cancelled: work may ask, from any thread, to stop early.
    bool isCanceled() const { return m_promise.isCanceled(); }
    QThread *homeThread() const { return m_homeThread; }

    // Where the work ran: what it gave, or what it threw.
    template<class U = T>
    requires(!std::is_void_v<U>) void setResult(U &&value) { m_value.emplace(std::forward<U>(value)); }
    void setException(std::exception_ptr error) { m_error = std::move(error); }

    // Where the work ran, once its outcome is stored: posts the finishing to the home object's
    // thread, which calls finish(between) from its event loop. The home object must outlive the
    // work (the database object its worker, the application object the pools).
    static void handBack(const std::shared_ptr<HandedPromise> &promise, std::function<void()> between = {})
    {
        QMetaObject::invokeMethod(
            promise->m_home, [promise, between = std::move(between)] { promise->finish(between); },
            Qt::QueuedConnection);
    }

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

    void refuse(const char *what)
    {
        const QString message =
            QStringLiteral("%1 was called on a thread other than the one its result is handed back to; refused")
                .arg(QLatin1String(what));
        qCritical("%s", qPrintable(message));
        m_refused = true;
        m_promise.setException(std::make_exception_ptr(WrongThreadError(message.toStdString())));
        m_promise.finish();
    }

    using Value = std::conditional_t<std::is_void_v<T>, std::optional<bool>, std::optional<T>>;

    QFutureInterface<T> m_interface;  // shared with the promise
    QPromise<T> m_promise;
    QObject *m_home;
    QThread *m_homeThread;
    bool m_refused = false;
    Value m_value;
    std::exception_ptr m_error;
};
