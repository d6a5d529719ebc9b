#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// The rows of one table that a commit changed: their row ids, or every row when they are not
// known (the table emptied at once, a row replaced on conflict, more rows than are worth
// keeping apart).
struct ChangedRows
{
    bool all = false;
    QSet<qint64> ids;

    void unite(const ChangedRows &other)
    {
        if (all || other.all) {
            all = true;
            ids.clear();
        } else {
            ids.unite(other.ids);
        }
    }
    bool operator==(const ChangedRows &) const = default;
};

// The tables that committed work changed, each with the rows it changed.
using TableChanges = QHash<QString, ChangedRows>;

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
    // The same after a commit that changed these tables (at least one of them read by the
    // watch); a watch that can bring its last result up to date from the changed rows alone
    // does so.
    virtual void wakeFor(const TableChanges &changes)
    {
        (void)changes;
        wake();
    }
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
