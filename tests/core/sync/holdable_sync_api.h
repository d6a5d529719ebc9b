#pragma once

#include "core/sync/sync_api.h"

#include <QHash>
#include <QPromise>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A device's calls of the service with a switch that holds its posts back: while holding, a
// post waits until the test lets it go, so that another device can read the documents
// between this device's read and its post (two pushes at the same moment, deterministically).
class HoldableSyncApi final : public SyncApi
{
public:
    explicit HoldableSyncApi(SyncApi &inner) : m_inner(inner) {}

    QFuture<SyncDocuments> pull() override
    {
        ++m_pulls;
        if (m_beforePull)
            m_beforePull(m_pulls);
        return m_inner.pull();
    }

    // Runs before each read of the documents with its number (1 for the first), so that a test
    // can change the service's documents between two reads of this device.
    void beforePull(std::function<void(int)> run) { m_beforePull = std::move(run); }

    QFuture<void> push(const SyncOutgoing &data, const std::optional<SyncHeaders> &headers) override
    {
        ++m_pushes;
        for (const QString &key : m_counted)
            if (data.contains(key))
                ++m_postsOf[key];
        if (!m_holding)
            return m_inner.push(data, headers);
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        m_held.push_back({data, headers, gate});
        return gate->future();
    }

    // How many posts carried the document, counted from countPostsOf(key) on.
    void countPostsOf(const QString &key) { m_counted.append(key); }
    int postsOf(const QString &key) const { return m_postsOf.value(key); }

    // How many posts the engine made through this object, sent or not.
    int pushes() const { return m_pushes; }

    // From now on posts wait.
    void hold() { m_holding = true; }
    int heldPosts() const { return int(m_held.size()); }
    // Sends the posts that wait, in order, and stops holding.
    void release()
    {
        m_holding = false;
        for (const Held &held : std::exchange(m_held, {})) {
            std::shared_ptr<QPromise<void>> gate = held.gate;
            m_inner.push(held.data, held.headers).then([gate] { gate->finish(); }).onFailed([gate] {
                gate->setException(std::current_exception());
                gate->finish();
            });
        }
    }

private:
    struct Held
    {
        SyncOutgoing data;
        std::optional<SyncHeaders> headers;
        std::shared_ptr<QPromise<void>> gate;
    };

    SyncApi &m_inner;
    QStringList m_counted;
    QHash<QString, int> m_postsOf;
    int m_pushes = 0;
    bool m_holding = false;
    std::vector<Held> m_held;
    int m_pulls = 0;
    std::function<void(int)> m_beforePull;
};
