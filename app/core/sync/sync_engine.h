#pragma once

#include "core/db/subscription.h"
#include "core/platform/clock.h"
#include "core/platform/ready_future.h"
#include "core/platform/timer_source.h"
#include "core/sync/account_data.h"
#include "core/sync/deleted_log.h"
#include "core/sync/sync_api.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_outgoing.h"
#include "core/sync/sync_record_apply.h"
#include "core/sync/sync_status.h"

#include <QFuture>
#include <QPromise>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class Attachment;
class AuthController;
class ModuleItem;
class SyncWsChannel;
class Task;
class TaskStagesCacheNotifier;
struct AuthState;

// What the sync engine works with; every member outlives the engine.
struct SyncEngineDeps
{
    AppDatabase &db;
    const AuthController &auth;
    SyncApi &api;
    SyncStatusNotifier &status;
    TaskStagesCacheNotifier &stagesCache;
    TimerSource &timers;
    const Clock &clock = systemClock();
    // The service origin of the change-signal address; empty opens no socket.
    QString apiOrigin;
    // Whether the change-signal socket is opened at all.
    bool wsEnabled = true;
    // Keeps a copy of all the data on the device where the clerk can find it again (a backup
    // archive in the data folder, owner-only, naming the account the data belongs to) and
    // gives its path; asked before another account's data leaves the device for the account
    // signing in. Without it that data stays and the engine does not start for the new account.
    std::function<QFuture<QString>(const AccountData::Owner &owner)> setAsideData;
};

// Keeps the local database and the account's documents on the service in step while an
// account (not a guest) is signed in: it starts when the sign-in becomes an account and stops
// when it ends (an expired token included). While running it watches the tasks, module
// records, attachments and the stages row, marks the documents whose text differs from the
// last known server copy as dirty and pushes them 500 ms after the last change; it pulls at
// start, when the application returns to the foreground, every 60 seconds in the foreground
// and 300 ms after the last change signal of the service's WebSocket. A failed push is
// retried after 1, 3 and 10 seconds and then every 20 seconds while offline; so is a pull
// that did not get through, and until one has, a successful push is followed by a pass
// instead of the synced status, which thus always means that the device holds what the
// service holds.
//
// All of it runs on the UI thread; one pass or push runs at a time (the busy flag). Timers
// come from the TimerSource, so tests move time by hand.
class SyncEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool wsConnected READ wsConnected NOTIFY wsConnectedChanged)
public:
    static constexpr int kPushDebounceMs = 500;
    static constexpr int kSignalDebounceMs = 300;
    static constexpr int kForegroundTickMs = 60'000;
    static constexpr int kOfflineRetryMs = 20'000;
    // The wait after failed push attempt 0, 1 and 2; a failed attempt 3 goes offline.
    static int pushRetryDelayMs(int attempt);

    explicit SyncEngine(SyncEngineDeps deps, QObject *parent = nullptr);
    // Stops; the results of its database jobs still running reach nothing of it.
    ~SyncEngine() override;

    // Finishes after the first pass and the flush of pending keys; nothing when running.
    QFuture<void> start();
    // Drops the watches, timers and the channel; with notify the status becomes the initial
    // one. The server copies stay until the next start.
    void stop(bool notify = true);

    // A settings document (bare key, such as "departments") was saved: mark it dirty and
    // schedule a push. Nothing unless running.
    void requestKvPush(const QString &key);
    // Pushes the keys the bookkeeping still holds as pending.
    QFuture<void> flushPending();
    // The application came back to the foreground: overdue scan, then a pass.
    QFuture<void> onAppResumed();
    // One pass: pull, apply, then a debounced push. Finishes when the pull is applied.
    QFuture<void> pullThenPush();
    // The application's lifecycle changed; active counts as resumed.
    void onApplicationStateChanged(Qt::ApplicationState state);

    bool isRunning() const { return m_running; }
    bool isBusy() const { return m_busy; }
    bool wsConnected() const;
    QString connectionId() const { return m_connectionId; }
    QStringList dirtyKeys() const { return m_dirty; }
    // A change signal arrived and its pass waits for the debounce.
    bool signalPending() const { return m_signalTimer != 0; }

    // Before signing out: pushes what this device has not sent yet, and finishes once that
    // went through, failed (the service cannot be reached), or waitMs have passed, with the
    // number of documents still unsent. 0 at once when the engine is not running.
    QFuture<int> sendBeforeSignOut(int waitMs);
    // What a sign-out says of the documents it leaves unsent on the device; empty for none.
    static QString unsentNotice(int documents);
    // What the status tells when another account's data was set aside (see SyncEngineDeps).
    static QString setAsideNotice(const QString &previousAccount, const QString &path);
    // Before `account` (a bookkeeping namespace) signs in: the data of another account on the
    // device is set aside and cleared, the engine stopped first when it runs for another
    // account. Gives nothing when the device is ready for the account, else the ready-to-show
    // reason why that data stays (the engine then runs on as before, and the account must not
    // sign in: what it made here would mix with that data).
    QFuture<std::optional<QString>> makeRoomFor(const QString &account);

signals:
    void wsConnectedChanged();

private:
    // Sign-in state following (the engine's owner part).
    void onAuthStateChanged();
    bool isActive(const AuthState &state) const;
    // True while the engine runs the session (the start) that a continuation belongs to;
    // work of a stopped session leaves the engine's state alone.
    bool isCurrent(quint64 session) const { return m_running && session == m_session; }
    bool hasToken() const;

    // Before the first pass: data of another account is set aside and cleared, so that none of
    // it goes up to this account. False when it could not be, and the engine must not go on.
    QFuture<bool> claimLocalData(quint64 session);
    // Sets aside and clears the data of an account other than `account`, while wanted() holds;
    // nothing when there is none or it is done, else why it stays.
    QFuture<std::optional<QString>> setAsideForeignData(const QString &account, std::function<bool()> wanted);
    // The bookkeeping namespace of the account signed in.
    QString accountNamespace() const;

    // Watching and scheduling.
    void subscribe();
    void onTasksSnapshot(const std::vector<Task> &rows);
    void onModulesSnapshot(const std::vector<ModuleItem> &rows);
    void onAttachmentsSnapshot(const std::vector<Attachment> &rows);
    void onTaskStagesKvSnapshot(const std::optional<QString> &value);
    void checkDirty(const QString &key, const QString &text);
    // A change of the document that cannot be measured against a server copy (none is known
    // yet after a start): dirty when the local change stamps say the device has changes of
    // its own that the service has not had, never for the mere presence of data.
    void checkOwnChanges(const QString &key);
    void markDirty(const QString &key);
    // Adds the key to the dirty set, without a new mark in the bookkeeping.
    void notePendingHere(const QString &key);
    void schedulePush(bool immediate = false);
    void startWsAndTicker();
    void onRemoteSignal();
    void setStatus(SyncPhase phase, std::optional<int> pendingCount = std::nullopt,
                   std::optional<QString> lastError = std::nullopt);
    SyncMetaStore meta() const;
    void cancelTimer(TimerSource::TimerId &slot);
    void startPeriodic(TimerSource::TimerId &slot, int millis, std::function<void()> tick);

    // Pull (sync_engine_pull.cpp).
    QFuture<void> doPull(quint64 session);
    // readAtMs: when the log was read; the watermark never moves past it.
    // Removals this device knows reached the service and the pulled log lacks (another
    // device's post of the log overwrote them) go up again with their documents.
    // Records moved to new ids took their stages along: the cache reads them again.
    void reloadStagesCache(quint64 session);
    QFuture<void> resendLostRemovals(const QList<DeletedLogEntry> &pulled, quint64 session);
    QFuture<TombstoneGroups> applyDeletedLog(const QString &text, std::shared_ptr<SyncMetaStore> store,
                                             qint64 readAtMs);
    // The settings documents, the stages sent when the service has none, the overdue scan.
    QFuture<void> afterPull(const SyncDocuments &documents, const QSet<QString> &pendingKeys, int written,
                            quint64 session);

    // Push (sync_engine_push.cpp).
    QFuture<void> doPushWithRetry(int attempt);
    QFuture<void> sendOutgoing(OutgoingRead read, QHash<QString, quint64> stamps, quint64 session);
    // One push's documents and what it learns on the way.
    struct PushRun
    {
        OutgoingRead read;
        SyncDocuments server;
        std::vector<std::pair<QString, qint64>> tombstones;
        QList<DeletedLogEntry> logEntries;
        // A record this device deleted came back newer from the service: this device takes it
        // with a pass before it says it is in step.
        bool laterKept = false;
    };
    // Before a document's first push to the account, this device's records that the service's
    // copy holds the ids of for other records move to new ids (keep_apart.h); the documents are
    // read again when any moved.
    QFuture<void> keepApartBeforePush(std::shared_ptr<PushRun> push, quint64 session);
    // A record restored here no earlier than a removal the service's log holds (one that arrived
    // since this pass's pull) takes the second after it before the documents are cleared of
    // what the log removes; the documents are read again when any moved.
    QFuture<void> outliveRemovalsBeforePush(std::shared_ptr<PushRun> push, quint64 session);
    void handlePushFailure(int attempt);
    // The push has ended: a pass follows when the last pull did not go through; else with
    // changes still to send, their push follows; else synced.
    void reportPushed();
    void enterOffline();
    // True when the device's time zone is not the documents' (DocumentZone): the status then
    // says so, and the caller neither reads nor sends anything.
    bool refusedForZone();
    std::optional<SyncHeaders> wsHeaders() const;

    SyncEngineDeps m_deps;
    bool m_wasActive = false;
    // Records of the last pull that this version could not read and passed by.
    int m_skippedRecords = 0;
    // Those of them refused for an id past the exact ones, named.
    QStringList m_refusedRecords;

    Subscription m_tasksSub;
    Subscription m_modulesSub;
    Subscription m_attachmentsSub;
    Subscription m_stagesSub;
    bool m_stagesSeen = false;
    std::optional<QString> m_stagesText;

    TimerSource::TimerId m_pushTimer = 0;
    TimerSource::TimerId m_retryTimer = 0;
    TimerSource::TimerId m_offlineTimer = 0;
    TimerSource::TimerId m_ticker = 0;
    TimerSource::TimerId m_signalTimer = 0;
    TimerSource::TimerId m_signOutTimer = 0;
    // Answers the sign-out waiting for its push (sendBeforeSignOut), if any.
    std::function<void()> m_signOutFinish;
    std::unique_ptr<SyncWsChannel> m_channel;
    QString m_connectionId;
    // The account's bookkeeping namespace, fixed at start.
    QString m_namespace;

    bool m_foreground = true;
    bool m_running = false;
    bool m_stopped = true;
    bool m_busy = false;
    // The last pass's pull went through to its end. Until it has, the device may lack records
    // the service holds, so a push that succeeds is followed by a pass instead of "synced".
    bool m_pulled = false;
    // A push found the last pull unfinished: a pass runs as soon as the push has let go.
    bool m_passAfterPush = false;
    // Passes begun (a sign-out waits for one begun after it asked).
    quint64 m_passesStarted = 0;
    // Counts the starts.
    quint64 m_session = 0;

    QHash<QString, QString> m_serverCopies;
    // The connection's count of rows written to the tasks table when a pull read the tasks
    // back as their server copy, or kNotRead before any pull of this start has. A run of the
    // tasks watch reads nothing before that (the local change stamps tell whether the device
    // changed them) nor while the count is unchanged (the table holds the very rows of that
    // copy). One per start, so that a job of a stopped session cannot set the mark of the
    // next.
    struct ReadMark
    {
        static constexpr qint64 kNotRead = -1;
        std::atomic<qint64> writes{kNotRead};
    };
    std::shared_ptr<ReadMark> m_tasksReadMark = std::make_shared<ReadMark>();
    // Insertion-ordered dirty keys, and how often each was marked: a key marked again while
    // its push is under way stays dirty after that push.
    QStringList m_dirty;
    QHash<QString, quint64> m_dirtyStamps;
};
