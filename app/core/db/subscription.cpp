#include "core/db/subscription.h"

void WatchBase::cancel()
{
    if (!m_active)
        return;
    m_active = false;
    if (auto onCancel = std::exchange(m_onCancel, {}))
        onCancel();
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_watch = std::move(other.m_watch);
    }
    return *this;
}

void Subscription::cancel()
{
    if (auto watch = std::exchange(m_watch, {}))
        watch->cancel();
}
