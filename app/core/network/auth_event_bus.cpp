/*
 * Keeps listeners in a vector and finds them by owner address. The owner pointer is only compared,
 * never dereferenced, so an owner has to remove its listener before anything the listener uses is
 * destroyed.
 */
#include "core/network/auth_event_bus.h"

#include <algorithm>

void AuthEventBus::addListener(const void *owner, Listener listener)
{
    // The first listener stays; replacing it takes a removeListener call before.
    if (hasListener(owner))
        return;
    m_entries.push_back({owner, std::move(listener)});
}

void AuthEventBus::removeListener(const void *owner)
{
    std::erase_if(m_entries, [owner](const Entry &entry) { return entry.owner == owner; });
}

void AuthEventBus::emitEvent(AuthEvent event)
{
    // Iterates over a copy, since a listener that adds or removes entries would invalidate
    // iterators into m_entries. A listener removed during delivery can therefore still be called
    // once.
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry &entry : snapshot)
        entry.listener(event);
}

void AuthEventBus::dispose()
{
    m_entries.clear();
}

bool AuthEventBus::hasListener(const void *owner) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [owner](const Entry &entry) { return entry.owner == owner; });
}
