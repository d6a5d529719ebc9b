#include "core/db/app_database.h"
#include "core/db/live_watches.h"
#include "core/db/local_changes.h"
#include "core/db/shared_records.h"

#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"

#include "core/db/database_maintenance.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

AppDatabase::AppDatabase(std::unique_ptr<DatabaseExecutor> executor, const Clock &clock, QObject *parent)
    : QObject(parent), m_executor(std::move(executor)), m_clock(clock)
{
    m_executor->setOpenStep([&clock](SqlConnection &connection) {
        migrateAppDatabase(connection, clock);
        LocalChanges::install(connection);
        SharedRecords::install(connection, clock);
    });
    // Runs on the worker; the executor is stopped before this object goes away, so the
    // queued call always finds it.
    m_executor->setCommitListener([this](const TableChanges &changes) {
        QMetaObject::invokeMethod(
            this, [this, changes] { tablesCommitted(changes); }, Qt::QueuedConnection);
    });
}

namespace {

// The registered watches of each database object, for liveWatchCount(); UI thread only.
QHash<const AppDatabase *, int> &registeredWatchCounts()
{
    static QHash<const AppDatabase *, int> counts;
    return counts;
}

}  // namespace

AppDatabase::~AppDatabase()
{
    // Before anything else goes: the worker may still post to this object.
    m_executor.reset();
    // What the worker handed back and this object has not taken yet goes now, while the object
    // is whole: those futures end cancelled (their continuations that take a value do not run),
    // and what the cancellation sets off finds run() refusing new jobs.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    registeredWatchCounts().remove(this);
}

int liveWatchCount(const AppDatabase &db)
{
    return registeredWatchCounts().value(&db);
}

TaskDao &AppDatabase::taskDao()
{
    if (!m_taskDao)
        m_taskDao = std::make_unique<TaskDao>(*this);
    return *m_taskDao;
}

CabinetDao &AppDatabase::cabinetDao()
{
    if (!m_cabinetDao)
        m_cabinetDao = std::make_unique<CabinetDao>(*this);
    return *m_cabinetDao;
}

void AppDatabase::tablesCommitted(const TableChanges &changes)
{
    // A copy: waking may end up cancelling watches.
    const std::vector<std::shared_ptr<WatchBase>> watches = m_watches;
    for (const std::shared_ptr<WatchBase> &watch : watches) {
        if (!watch->isActive())
            continue;
        const QSet<QString> &read = watch->tables();
        if (std::any_of(read.begin(), read.end(), [&changes](const QString &table) { return changes.contains(table); }))
            watch->wakeFor(changes);
    }
}

bool AppDatabase::watchesIdle() const
{
    return std::none_of(m_watches.begin(), m_watches.end(),
                        [](const std::shared_ptr<WatchBase> &watch) { return watch->isActive() && watch->isBusy(); });
}

void AppDatabase::addWatch(const std::shared_ptr<WatchBase> &watch)
{
    m_watches.push_back(watch);
    registeredWatchCounts()[this] = int(m_watches.size());
}

void AppDatabase::removeWatch(const WatchBase *watch)
{
    std::erase_if(m_watches, [watch](const std::shared_ptr<WatchBase> &w) { return w.get() == watch; });
    registeredWatchCounts()[this] = int(m_watches.size());
}

QFuture<void> AppDatabase::scanOverdue()
{
    const Clock &clock = m_clock;
    return run<void>([&clock](SqlConnection &connection) { markOverdueTasks(connection, clock.now()); });
}

QFuture<void> AppDatabase::deleteAllLocalData()
{
    const Clock &clock = m_clock;
    return run<void>([&clock](SqlConnection &connection) { wipeLocalData(connection, clock); });
}
