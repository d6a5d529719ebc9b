#pragma once

#include "core/devices/share_in_channel.h"
#include "core/devices/share_in_item.h"
#include "core/platform/clock.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QStringList>

#include <functional>
#include <memory>

class PlatformChannels;
class PreferenceStore;
class ShareInStore;

// A staged item held by the one caller that is filing it (see ShareInController::claim()).
using ShareInClaim = std::shared_ptr<const ShareInItem>;

// Holds the list of shared-in files for the screens (the share-in page, the records view),
// pulls new ones from the native side and removes used ones. It also gathers the files that
// were offered and not taken in, each with its reason (the native side's refusals and the
// store's), until the window has shown them. Pulls and removals run one at
// a time, in the order they were asked for, so a removal never brings back an item nor
// loses one that a pull is adding; a pull asked for while another is waiting or running is
// dropped, since the native side keeps its files for the next pull. One instance lives for
// the whole run.
class ShareInController : public QObject
{
    Q_OBJECT

public:
    using StoreFactory = std::function<std::unique_ptr<ShareInStore>()>;

    // Reads the stored list, answers "onIncoming" with a pull, and pulls once as soon as the
    // event loop runs. Without a factory, or when it gives nothing, the store is a
    // ShareInStore over prefs with the default copy function.
    ShareInController(PreferenceStore &prefs, PlatformChannels &channels, const StoreFactory &storeFactory = {},
                      const Clock &clock = systemClock(), QObject *parent = nullptr);
    ~ShareInController() override;

    const QList<ShareInItem> &items() const { return m_items; }
    // The files refused since the list was last cleared, oldest first.
    const QList<ShareInRefusal> &refusals() const { return m_refusals; }
    // Forgets the refusals (they have been read).
    void clearRefusals();
    // A pull is waiting or running.
    bool busy() const { return m_pullPending; }
    // How many more files the store can take: its free places less the files a running pull
    // is staging.
    int stagingRoom() const;

    // Takes the native side's refusals and pending files, stages the acceptable ones, adds
    // every file left out to the refusals and reloads. Every failure ends the pull quietly.
    QFuture<void> pullFromPlatform();
    // Sets the list to the store's.
    void reload();
    // Removes the items and their copies, then reloads.
    QFuture<void> removeIds(const QStringList &ids);
    // The listed item with the id, held for the caller that files it: while any copy of the
    // claim lives, a further claim of the item gives none, so that a second click while the
    // first is on its way (a double click) files nothing more. Hold it until the item has
    // left the list (removeIds() finished) or the filing failed; it may be let go on any
    // thread and may outlive the controller. None when the item is not listed or is held.
    ShareInClaim claim(const QString &id);

signals:
    // Emitted after items() changed.
    void itemsChanged();
    // Refusals were appended to refusals() from position `first` on.
    void refusalsAdded(qsizetype first);
    // refusals() was emptied.
    void refusalsCleared();

private:
    struct Job
    {
        std::function<QFuture<void>()> work;
        std::shared_ptr<QPromise<void>> done;
        bool isPull = false;
    };
    QFuture<void> enqueue(std::function<QFuture<void>()> work, bool isPull = false);
    void runNextJob();
    QFuture<void> pullNow();
    void addRefusals(const QList<ShareInRefusal> &refusals);

    struct ClaimedIds;

    PlatformChannels &m_channels;
    const Clock &m_clock;
    std::unique_ptr<ShareInStore> m_store;
    QList<ShareInItem> m_items;
    QList<ShareInRefusal> m_refusals;
    QList<Job> m_jobs;
    bool m_jobRunning = false;
    int m_staging = 0;  // files the running pull took from the native side
    bool m_pullPending = false;
    std::shared_ptr<ClaimedIds> m_claimed;
};
