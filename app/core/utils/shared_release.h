#pragma once

#include <QThreadPool>

#include <memory>
#include <utility>

// Lets go of a shared value held in `value` (left empty). When this was the value's last
// holder, the value is destroyed on one of Qt's pool threads instead of on this one: a large
// value (every live task) then costs the UI thread nothing when a newer one replaces it.
// Readers that still hold the value keep it as it was; the last of them destroys it.
template<class T>
void releaseOffThisThread(std::shared_ptr<T> &value)
{
    std::shared_ptr<T> last = std::exchange(value, nullptr);
    if (last.use_count() != 1)
        return;
    QThreadPool::globalInstance()->start([last = std::move(last)]() mutable { last.reset(); });
}

// The same for an implicitly shared list (left empty): when no other copy shares its elements,
// they are destroyed on a pool thread.
template<class List>
void releaseListOffThisThread(List &list)
{
    List last = std::exchange(list, List());
    if (last.isEmpty() || !last.isDetached())
        return;
    QThreadPool::globalInstance()->start([last = std::move(last)]() mutable { last = List(); });
}
