/*
 * Passes method calls and event streams between the two sides by channel name. One registry holds
 * the handlers of both sides and the listeners; the channels own it, while a subscription has a
 * weak pointer to it and the id of its listener, so cancelling after the channels are gone does
 * nothing. A method call looks up one handler and returns its future, and an event goes to the
 * listeners in a copy of the channel's list. Nothing here locks, so all calls must come from one
 * thread.
 */
#include "core/platform/platform_channels.h"

#include "core/platform/ready_future.h"

#include <QList>

#include <algorithm>
#include <exception>
#include <utility>

struct ChannelSubscription::Registry
{
    struct Listener
    {
        quint64 id = 0;
        PlatformChannels::EventListener onEvent;
        PlatformChannels::ErrorListener onError;
        PlatformChannels::EndListener onEnd;
    };

    QHash<QString, PlatformChannels::MethodHandler> platformHandlers;
    QHash<QString, PlatformChannels::MethodHandler> appHandlers;
    QHash<QString, QList<Listener>> listeners;
    // Starts at 1 because 0 is the id of an empty or moved-from subscription and must match no
    // listener.
    quint64 nextListenerId = 1;

    void remove(const QString &channel, quint64 id)
    {
        auto found = listeners.find(channel);
        if (found == listeners.end())
            return;
        found->removeIf([id](const Listener &listener) { return listener.id == id; });
        if (found->isEmpty())
            listeners.erase(found);
    }

    bool contains(const QString &channel, quint64 id) const
    {
        const QList<Listener> list = listeners.value(channel);
        return std::any_of(list.begin(), list.end(), [id](const Listener &listener) { return listener.id == id; });
    }
};

namespace {

// Calls the handler, turning what it throws into a failed future.
QFuture<QVariant> call(const PlatformChannels::MethodHandler &handler, const QString &method, const QVariant &arguments)
{
    // Only what the handler throws before it returns is caught here; a failure inside its future
    // passes through unchanged.
    try {
        return handler(method, arguments);
    } catch (...) {
        return failedFuture<QVariant>(std::current_exception());
    }
}

void setOrRemove(QHash<QString, PlatformChannels::MethodHandler> &handlers, const QString &channel,
                 PlatformChannels::MethodHandler handler)
{
    // An empty handler must not be stored, since hasAppHandler() only asks whether the channel has
    // an entry.
    if (handler)
        handlers.insert(channel, std::move(handler));
    else
        handlers.remove(channel);
}

}  // namespace

ChannelSubscription::ChannelSubscription(std::weak_ptr<Registry> registry, QString channel, quint64 id)
    : m_registry(std::move(registry)), m_channel(std::move(channel)), m_id(id)
{
}

ChannelSubscription::ChannelSubscription(ChannelSubscription &&other) noexcept
    : m_registry(std::move(other.m_registry)), m_channel(std::move(other.m_channel)), m_id(std::exchange(other.m_id, 0))
{
}

ChannelSubscription &ChannelSubscription::operator=(ChannelSubscription &&other) noexcept
{
    if (this != &other) {
        // Without this the old listener would stay registered with no subscription left to cancel
        // it; the check above keeps a self-assignment from cancelling its own.
        cancel();
        m_registry = std::move(other.m_registry);
        m_channel = std::move(other.m_channel);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ChannelSubscription::~ChannelSubscription()
{
    cancel();
}

void ChannelSubscription::cancel()
{
    if (const auto registry = m_registry.lock())
        registry->remove(m_channel, m_id);
    m_registry.reset();
    m_id = 0;
}

// Asks the registry rather than the id alone, because sendEventEnd() removes listeners without
// telling their subscriptions.
bool ChannelSubscription::active() const
{
    const auto registry = m_registry.lock();
    return registry && registry->contains(m_channel, m_id);
}

PlatformChannels::PlatformChannels() : m_registry(std::make_shared<Registry>()) {}

PlatformChannels::~PlatformChannels() = default;

void PlatformChannels::setPlatformHandler(const QString &channel, MethodHandler handler)
{
    setOrRemove(m_registry->platformHandlers, channel, std::move(handler));
}

void PlatformChannels::setAppHandler(const QString &channel, MethodHandler handler)
{
    setOrRemove(m_registry->appHandlers, channel, std::move(handler));
}

bool PlatformChannels::hasAppHandler(const QString &channel) const
{
    return m_registry->appHandlers.contains(channel);
}

QFuture<QVariant> PlatformChannels::invokePlatform(const QString &channel, const QString &method,
                                                   const QVariant &arguments) const
{
    // A copy: the handler may replace itself while it runs.
    const MethodHandler handler = m_registry->platformHandlers.value(channel);
    if (!handler)
        return failedFuture<QVariant>(std::make_exception_ptr(MissingChannelHandler(channel, method)));
    return call(handler, method, arguments);
}

QFuture<QVariant> PlatformChannels::invokeApp(const QString &channel, const QString &method,
                                              const QVariant &arguments) const
{
    const MethodHandler handler = m_registry->appHandlers.value(channel);
    if (!handler)
        return readyFuture(QVariant());
    return call(handler, method, arguments);
}

ChannelSubscription PlatformChannels::listen(const QString &channel, EventListener onEvent, ErrorListener onError,
                                             EndListener onEnd)
{
    // Ids are not reused: after listeners 1 and 2, cancelling 1 and listening again gives 3, so an
    // old subscription cannot remove a newer listener.
    const quint64 id = m_registry->nextListenerId++;
    m_registry->listeners[channel].append({id, std::move(onEvent), std::move(onError), std::move(onEnd)});
    return ChannelSubscription(m_registry, channel, id);
}

int PlatformChannels::listenerCount(const QString &channel) const
{
    return int(m_registry->listeners.value(channel).size());
}

void PlatformChannels::sendEvent(const QString &channel, const QVariant &event) const
{
    // A copy, and a check before each call: a listener may cancel itself or another.
    const QList<Registry::Listener> listeners = m_registry->listeners.value(channel);
    // With listeners 1, 2 and 3, if 1 cancels 2 during the event, 2 is skipped and 3 is still
    // called. A listener added during the event is not in the copy and first hears the next one.
    for (const Registry::Listener &listener : listeners) {
        if (m_registry->contains(channel, listener.id) && listener.onEvent)
            listener.onEvent(event);
    }
}

void PlatformChannels::sendEventError(const QString &channel, const ChannelError &error) const
{
    const QList<Registry::Listener> listeners = m_registry->listeners.value(channel);
    for (const Registry::Listener &listener : listeners) {
        if (m_registry->contains(channel, listener.id) && listener.onError)
            listener.onError(error);
    }
}

void PlatformChannels::sendEventEnd(const QString &channel) const
{
    // Taking the list out first means that the subscriptions are already inactive when onEnd runs,
    // and that a listener which subscribes again from onEnd joins a new list. The contains() check
    // of sendEvent() has no place here, as the registry no longer knows these ids.
    const QList<Registry::Listener> listeners = m_registry->listeners.take(channel);
    for (const Registry::Listener &listener : listeners) {
        if (listener.onEnd)
            listener.onEnd();
    }
}
