#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// One provider of a family, held by a viewer (a screen's state, a sheet, another provider).
// While at least one lease of an argument lives, the family keeps that argument's provider
// and its database watch; when the last lease goes, the family lets the provider go on the
// next turn of the event loop, unless a new lease took it up meanwhile. Move-only; an empty
// lease holds nothing. A lease that outlives its family holds a dangling provider: keep it no
// longer than the container.
template<class P>
class ProviderLease
{
public:
    ProviderLease() = default;
    ProviderLease(P *provider, std::function<void()> release) : m_provider(provider), m_release(std::move(release)) {}
    ~ProviderLease() { reset(); }
    ProviderLease(ProviderLease &&other) noexcept
        : m_provider(std::exchange(other.m_provider, nullptr)), m_release(std::exchange(other.m_release, {}))
    {
    }
    ProviderLease &operator=(ProviderLease &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_provider = std::exchange(other.m_provider, nullptr);
            m_release = std::exchange(other.m_release, {});
        }
        return *this;
    }
    ProviderLease(const ProviderLease &) = delete;
    ProviderLease &operator=(const ProviderLease &) = delete;

    P *get() const { return m_provider; }
    P *operator->() const { return m_provider; }
    P &operator*() const { return *m_provider; }
    explicit operator bool() const { return m_provider != nullptr; }

    // Lets the provider go (the family drops it once no other lease holds it).
    void reset()
    {
        m_provider = nullptr;
        if (auto release = std::exchange(m_release, {}))
            release();
    }

private:
    P *m_provider = nullptr;
    std::function<void()> m_release;
};

// The instances of one provider family, one per argument, each made on its first lease and
// dropped (with its database watch) after its last lease went. The drop waits for the event
// loop so that a viewer that lets go while the provider is delivering, or that moves from one
// argument to the next and back, never pulls a provider from under a running signal.
template<class Key, class P>
class ProviderFamily
{
public:
    using Make = std::function<std::unique_ptr<P>(const Key &)>;

    // owner: the object on whose thread the drops run (the container).
    ProviderFamily(QObject *owner, Make make)
        : m_owner(owner), m_core(std::make_shared<Core>()), m_make(std::move(make))
    {
    }
    ProviderFamily(const ProviderFamily &) = delete;
    ProviderFamily &operator=(const ProviderFamily &) = delete;

    ProviderLease<P> lease(const Key &key)
    {
        Entry &entry = m_core->entries[key];
        if (!entry.provider)
            entry.provider = m_make(key);
        ++entry.viewers;
        std::weak_ptr<Core> weak = m_core;
        QObject *owner = m_owner;
        return ProviderLease<P>(entry.provider.get(), [weak, owner, key] {
            const std::shared_ptr<Core> core = weak.lock();
            if (!core)
                return;
            const auto it = core->entries.find(key);
            if (it == core->entries.end() || --it->second.viewers > 0)
                return;
            if (core->sweepPosted)
                return;
            core->sweepPosted = true;
            QMetaObject::invokeMethod(
                owner,
                [weak] {
                    if (const std::shared_ptr<Core> later = weak.lock())
                        later->sweep();
                },
                Qt::QueuedConnection);
        });
    }

    // The instances alive now (held, or let go and not yet dropped).
    int size() const { return int(m_core->entries.size()); }

private:
    struct Entry
    {
        std::unique_ptr<P> provider;
        int viewers = 0;
    };
    struct Core
    {
        std::map<Key, Entry> entries;
        bool sweepPosted = false;

        void sweep()
        {
            sweepPosted = false;
            // Taken out of the map before they go, so that a provider's destruction never
            // meets a half-erased family.
            std::vector<std::unique_ptr<P>> dropped;
            for (auto it = entries.begin(); it != entries.end();) {
                if (it->second.viewers > 0) {
                    ++it;
                    continue;
                }
                dropped.push_back(std::move(it->second.provider));
                it = entries.erase(it);
            }
        }
    };

    QObject *m_owner;
    std::shared_ptr<Core> m_core;
    Make m_make;
};
