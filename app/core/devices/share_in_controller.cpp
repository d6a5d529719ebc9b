/*
 * Keeps the list of shared-in items and the refusals, and passes pulls and removals through one
 * queue so that they do not overlap in the store. A pull fetches refusals, then files, and has the
 * store absorb the files. After each job, failed or not, the list is read again from the store,
 * itemsChanged is emitted if it differs, and the next job starts. Claims bypass the queue: they
 * mark ids as taken in a set guarded by a mutex.
 */
#include "core/devices/share_in_controller.h"

#include "core/devices/share_in_channel.h"
#include "core/devices/share_in_store.h"
#include "core/platform/future_settled.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <exception>

// The ids of the claimed items. Shared with the claims, which may be let go on a worker
// thread (with a continuation whose screen has closed) or after the controller.
struct ShareInController::ClaimedIds
{
    QMutex mutex;
    QSet<QString> ids;
};

ShareInController::ShareInController(PreferenceStore &prefs, PlatformChannels &channels,
                                     const StoreFactory &storeFactory, const Clock &clock, QObject *parent)
    : QObject(parent), m_channels(channels), m_clock(clock), m_claimed(std::make_shared<ClaimedIds>())
{
    if (storeFactory)
        m_store = storeFactory();
    if (!m_store)
        m_store = std::make_unique<ShareInStore>(prefs);
    m_items = m_store->items();
    const QPointer<ShareInController> self(this);
    // The handler stays with the channel and may be called after the controller is gone, hence the
    // guarded pointer.
    setShareInIncomingCallback(m_channels, [self] {
        if (self)
            self->pullFromPlatform();
    });
    // The first pull waits for the event loop, so slots connected right after construction get its
    // signals.
    QTimer::singleShot(0, this, [this] { pullFromPlatform(); });
}

ShareInController::~ShareInController() = default;

QFuture<void> ShareInController::pullFromPlatform()
{
    // One pull, queued or running, is enough. The future given here is already finished and does
    // not wait for that pull.
    if (m_pullPending)
        return readyFuture();
    m_pullPending = true;
    return enqueue([this] { return pullNow(); }, true);
}

QFuture<void> ShareInController::pullNow()
{
    return takeShareInRefused(m_channels)
        .then(this,
              [this](const QList<ShareInRefusal> &refused) {
                  // Added before the files are asked for, so these refusals are kept even if
                  // absorbing fails later.
                  addRefusals(refused);
                  return takeShareInIncoming(m_channels);
              })
        .unwrap()
        .then(this,
              [this](const QVariantList &raw) {
                  const QList<ShareInIncoming> incoming = parseShareInPayload(raw, m_clock);
                  // These files are on their way into the store but not yet in m_items, so
                  // stagingRoom subtracts them as well: with 3 items listed and 2 staging, the
                  // room is the limit less 5.
                  m_staging = int(incoming.size());
                  if (incoming.isEmpty())
                      return QFuture<void>(QtFuture::makeReadyFuture());
                  return m_store->absorb(incoming).then(
                      this, [this](const ShareInAbsorbOutcome &outcome) { addRefusals(outcome.refusals); });
              })
        .unwrap();
}

void ShareInController::addRefusals(const QList<ShareInRefusal> &refusals)
{
    if (refusals.isEmpty())
        return;
    const qsizetype first = m_refusals.size();
    m_refusals.append(refusals);
    // Carries the index of the first new refusal: with 2 held and 3 arriving, it is 2.
    emit refusalsAdded(first);
}

int ShareInController::stagingRoom() const
{
    return std::max(0, kShareInMaxItems - int(m_items.size()) - m_staging);
}

void ShareInController::clearRefusals()
{
    if (m_refusals.isEmpty())
        return;
    m_refusals.clear();
    emit refusalsCleared();
}

void ShareInController::reload()
{
    const QList<ShareInItem> items = m_store->items();
    if (items == m_items)
        return;
    m_items = items;
    emit itemsChanged();
}

QFuture<void> ShareInController::removeIds(const QStringList &ids)
{
    return enqueue([this, ids] {
        m_store->removeIds(ids);
        return readyFuture();
    });
}

ShareInClaim ShareInController::claim(const QString &id)
{
    const auto listed =
        std::find_if(m_items.cbegin(), m_items.cend(), [&id](const ShareInItem &item) { return item.id == id; });
    if (listed == m_items.cend())
        return nullptr;
    {
        // Test and insertion share one lock, so two claims cannot both take the same id.
        const QMutexLocker lock(&m_claimed->mutex);
        if (m_claimed->ids.contains(id))
            return nullptr;
        m_claimed->ids.insert(id);
    }
    // The claim owns a copy of the item, which a reload leaves untouched. Its deleter holds the
    // shared set instead of the controller, and frees the id before deleting the item it reads
    // that id from.
    return ShareInClaim(new ShareInItem(*listed), [claimed = m_claimed](const ShareInItem *item) {
        {
            const QMutexLocker lock(&claimed->mutex);
            claimed->ids.remove(item->id);
        }
        delete item;
    });
}

QFuture<void> ShareInController::enqueue(std::function<QFuture<void>()> work, bool isPull)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_jobs.append({std::move(work), done, isPull});
    QFuture<void> finished = done->future();
    // With no job running, the work starts before enqueue returns.
    runNextJob();
    return finished;
}

void ShareInController::runNextJob()
{
    if (m_jobRunning || m_jobs.isEmpty())
        return;
    m_jobRunning = true;
    const Job job = m_jobs.takeFirst();
    QFuture<void> work;
    try {
        work = job.work();
    } catch (...) {
        // A throw becomes a failed future, so the steps below still run; otherwise m_jobRunning
        // would stay true and the queue would stop.
        work = failedFuture<void>(std::current_exception());
    }
    // Whatever became of the job, the list is read again and the next job may start.
    whenSettled(work, this, [this, job] {
        // Cleared before reload, so a slot of itemsChanged may ask for a new pull; it is queued,
        // as m_jobRunning is still true.
        if (job.isPull)
            m_pullPending = false;
        reload();
        m_staging = 0;
        // Finished without an exception even when the work failed: the future tells that the job
        // is over, not that it succeeded.
        job.done->finish();
        m_jobRunning = false;
        runNextJob();
    });
}
