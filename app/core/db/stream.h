#pragma once

#include "core/db/subscription.h"

#include <QObject>

#include <QSet>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// A watched query: listening delivers the query's current result, and again after every
// committed write through a table description to a table the query reads. Results and
// errors arrive on the thread of the context object (the UI thread), never after the
// context is destroyed and never after the subscription is gone. Writes in quick
// succession may share one re-run; the result of the last state is always delivered.
// A cheap value: each listen() starts an independent watch.
template<class T>
class Stream
{
public:
    // Receives the result as its own value: a listener may keep it (move it away) without a
    // copy of what the query made.
    using DataHandler = std::function<void(T)>;
    // Receives the result as an immutable shared value, which the stream may keep too, and
    // the ids of the rows in which it differs from the result handed over before (rows added,
    // gone or changed) when the stream knows them; nothing when it does not (the first result,
    // a result read in full).
    using SharedDataHandler =
        std::function<void(std::shared_ptr<const T> value, const std::optional<QSet<qint64>> &changedIds)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    using ListenFunction = std::function<Subscription(QObject *, DataHandler, ErrorHandler)>;
    using SharedListenFunction = std::function<Subscription(QObject *, SharedDataHandler, ErrorHandler)>;

    Stream() = default;
    explicit Stream(ListenFunction listen) : m_listen(std::move(listen)) {}
    // A stream that can also hand out its results as shared values (listenShared).
    Stream(ListenFunction listen, SharedListenFunction listenShared)
        : m_listen(std::move(listen)), m_listenShared(std::move(listenShared))
    {
    }

    // context must live on the database object's thread (the UI thread); without one the
    // subscription listens to nothing. Without an error handler a failed run is logged as
    // a warning; the watch goes on and runs again after the next write.
    [[nodiscard]] Subscription listen(QObject *context, DataHandler onData, ErrorHandler onError = {}) const
    {
        if (!m_listen || !context)
            return {};
        return m_listen(context, std::move(onData), std::move(onError));
    }

    // The same, each result as a shared value that nobody changes: a stream that keeps its last
    // result (to bring it up to date after a write) hands over that very value instead of a
    // copy, with the ids of the rows it changed in it; other streams wrap their own and do not
    // say which rows changed.
    [[nodiscard]] Subscription listenShared(QObject *context, SharedDataHandler onData, ErrorHandler onError = {}) const
    {
        if (!context)
            return {};
        if (m_listenShared)
            return m_listenShared(context, std::move(onData), std::move(onError));
        return listen(
            context,
            [onData = std::move(onData)](T value) {
                onData(std::make_shared<const T>(std::move(value)), std::nullopt);
            },
            std::move(onError));
    }

private:
    ListenFunction m_listen;
    SharedListenFunction m_listenShared;
};
