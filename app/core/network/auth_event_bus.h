#pragma once

#include <functional>
#include <vector>

// What the service client reports about the sign-in.
enum class AuthEvent {
    // The service answered 401: the bearer token is no longer accepted.
    expired,
};

// Tells whoever cares that the service rejected the sign-in. Listeners are kept in the order
// they were added, one per owner: adding a second listener for the same owner changes
// nothing. Used from the UI thread only.
class AuthEventBus
{
public:
    using Listener = std::function<void(AuthEvent)>;

    void addListener(const void *owner, Listener listener);
    void removeListener(const void *owner);
    // Calls every listener synchronously, in insertion order. Listeners added or removed
    // while the event is delivered take effect from the next event.
    void emitEvent(AuthEvent event);
    // Drops every listener.
    void dispose();

    bool hasListener(const void *owner) const;

private:
    struct Entry
    {
        const void *owner;
        Listener listener;
    };
    std::vector<Entry> m_entries;
};
