#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

// Runs the callback on the context object's thread once the future has finished, whether it
// gave a result, failed or was cancelled; never when the context is destroyed first. Always
// after the current work, also for a future that has already finished.
template<class T, class F>
void whenSettled(const QFuture<T> &future, QObject *context, F &&callback)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, callback = std::forward<F>(callback)]() mutable {
                         watcher->deleteLater();
                         callback();
                     });
    watcher->setFuture(future);
}
