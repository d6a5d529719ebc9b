#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// One live watch of a database: the tables it reads and how to run it again. AppDatabase
// keeps the active watches and wakes those whose tables a commit touched.
class WatchBase
{
public:
    explicit WatchBase(QSet<QString> tables) : m_tables(std::move(tables)) {}
    virtual ~WatchBase() = default;
    WatchBase(const WatchBase &) = delete;
    WatchBase &operator=(const WatchBase &) = delete;

    const QSet<QString> &tables() const { return m_tables; }
    bool isActive() const { return m_active; }

    // Runs the query again, or remembers to once the run under way has finished.
    virtual void wake() = 0;
    // Whether a run is under way or owed.
    virtual bool isBusy() const = 0;

    // Stops all later deliveries and unregisters the watch; safe to call more than once.
    void cancel();
    // What cancel() does besides stopping deliveries (set by the database on registration).
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }

private:
    QSet<QString> m_tables;
    bool m_active = true;
    std::function<void()> m_onCancel;
};

// The handle of one listener of a Stream. Destroying it (or calling cancel) unsubscribes:
// no result reaches the listener afterwards, not even one whose query is already running.
// Move-only; a default-constructed subscription listens to nothing.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<WatchBase> watch) : m_watch(std::move(watch)) {}
    ~Subscription() { cancel(); }
    Subscription(Subscription &&other) noexcept = default;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    void cancel();
    bool isActive() const { return m_watch && m_watch->isActive(); }

private:
    std::shared_ptr<WatchBase> m_watch;
};
