#include "core/sync/sync_engine.h"

#include "core/auth/auth_controller.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stages.h"
#include "core/models/sync_keys.h"
#include "core/sync/sync_record_codec.h"
#include "core/sync/seed_rows.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_settings_rows.h"
#include "core/sync/sync_ws_channel.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_outgoing.h"
#include "core/sync/account_data.h"
#include "core/sync/document_zone.h"
#include "core/db/attachment_file.h"

#include <QGuiApplication>
#include <QTimer>

#include <functional>
#include <utility>

int SyncEngine::pushRetryDelayMs(int attempt)
{
    switch (attempt) {
    case 0:
        return 1'000;
    case 1:
        return 3'000;
    default:
        return 10'000;
    }
}

SyncEngine::SyncEngine(SyncEngineDeps deps, QObject *parent) : QObject(parent), m_deps(std::move(deps))
{
    // The sign-in state decides: an account starts the engine, anything else stops it. A
    // change between two account states (a new display name) changes nothing.
    connect(&m_deps.auth, &AuthController::stateChanged, this, &SyncEngine::onAuthStateChanged);
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &SyncEngine::onApplicationStateChanged);
    }
    // The first start waits for the next turn of the event loop, so that whoever built the
    // engine has finished wiring it.
    QTimer::singleShot(0, this, [this] {
        m_wasActive = isActive(m_deps.auth.state());
        if (m_wasActive)
            start();
    });
}

SyncEngine::~SyncEngine()
{
    // The database hands its results back on this thread, and the continuations of this
    // engine's jobs carry it as their context: one that ends after this object is gone finds
    // the context gone and does nothing.
    stop(false);
}

bool SyncEngine::isActive(const AuthState &state) const
{
    return state.isAccount();
}

bool SyncEngine::hasToken() const
{
    const std::optional<QString> &token = m_deps.auth.state().token;
    return token && !token->isEmpty();
}

void SyncEngine::onAuthStateChanged()
{
    const bool active = isActive(m_deps.auth.state());
    const bool was = m_wasActive;
    m_wasActive = active;
    if (was && active && m_running && accountNamespace() != m_namespace) {
        // Another account signed in without a sign-out between: none of the bookkeeping,
        // server copies or pending marks of the last one carries over.
        stop(false);
        start();
    } else if (active && (!was || !m_running)) {
        start();
    } else if (was && !active) {
        stop(true);
    }
}

QString SyncEngine::accountNamespace() const
{
    return syncNamespace(m_deps.auth.state().guest, std::nullopt, m_deps.auth.accountBaseName());
}

void SyncEngine::onApplicationStateChanged(Qt::ApplicationState state)
{
    m_foreground = state == Qt::ApplicationActive;
    if (m_foreground)
        onAppResumed();
}

SyncMetaStore SyncEngine::meta() const
{
    return SyncMetaStore(m_deps.db, m_namespace, m_deps.clock);
}

QFuture<void> SyncEngine::start()
{
    if (m_running)
        return readyFuture();
    m_running = true;
    m_stopped = false;
    ++m_session;
    m_dirty.clear();
    m_dirtyStamps.clear();
    m_serverCopies.clear();
    m_pulled = false;
    m_passAfterPush = false;
    m_namespace = accountNamespace();
    // Before the first pass reads what is pending: changes made here for another account are
    // not this account's.
    auto store = std::make_shared<SyncMetaStore>(meta());
    const quint64 session = m_session;
    auto claimed = std::make_shared<bool>(false);
    return purgeSeedRowsIfUntouched(m_deps.db)
        .then([](bool) {})
        .onFailed([] {})
        .then(this, [this, session] { return claimLocalData(session); })
        .unwrap()
        .then(this,
              [this, store, claimed](bool ok) {
                  *claimed = ok;
                  if (!ok)
                      return readyFuture();
                  // The account's id goes beside its name, for the archive that may one day set
                  // its data aside.
                  return store->takeOverLocalChanges()
                      .then(this,
                            [this, account = m_namespace, userId = m_deps.auth.state().userId] {
                                return m_deps.db.run([account, userId](SqlConnection &c) {
                                    AccountData::noteOwnerIdIn(c, account, userId);
                                });
                            })
                      .unwrap();
              })
        .unwrap()
        .onFailed([] {})
        .then(this,
              [this, session, claimed] {
                  if (!isCurrent(session))
                      return readyFuture();
                  if (!*claimed) {
                      // Nothing of this device goes to the account while another account's data
                      // is still here.
                      stop(false);
                      setStatus(SyncPhase::idle, 0, QStringLiteral("本机还有另一个账号的数据，未能另存，暂不同步"));
                      return readyFuture();
                  }
                  subscribe();
                  setStatus(SyncPhase::pulling);
                  startWsAndTicker();
                  return pullThenPush().then(this, [this] { return flushPending(); }).unwrap();
              })
        .unwrap();
}

void SyncEngine::stop(bool notify)
{
    if (!m_running) {
        m_stopped = true;
        return;
    }
    // A sign-out waiting for its push is told what is left now (taken out first: it clears
    // the member it would run from).
    if (const std::function<void()> finish = std::exchange(m_signOutFinish, nullptr))
        finish();
    m_running = false;
    m_tasksSub.cancel();
    m_modulesSub.cancel();
    m_attachmentsSub.cancel();
    m_stagesSub.cancel();
    m_stagesSeen = false;
    m_stagesText.reset();
    for (TimerSource::TimerId *slot :
         {&m_pushTimer, &m_retryTimer, &m_offlineTimer, &m_signalTimer, &m_ticker, &m_signOutTimer})
        cancelTimer(*slot);
    if (m_channel) {
        // Closed without waiting; its socket goes with it.
        std::unique_ptr<SyncWsChannel> channel = std::move(m_channel);
        channel->disconnect(this);
        const bool wasConnected = channel->isConnected();
        channel->stop();
        channel.release()->deleteLater();
        if (wasConnected)
            emit wsConnectedChanged();
    }
    m_connectionId.clear();
    m_dirty.clear();
    m_dirtyStamps.clear();
    m_skippedRecords = 0;
    m_refusedRecords.clear();
    // A pass or push still under way belongs to this session; it no longer blocks the next.
    m_busy = false;
    m_stopped = true;
    if (notify)
        m_deps.status.setState(SyncStatus::initial());
}

QFuture<bool> SyncEngine::claimLocalData(quint64 session)
{
    return setAsideForeignData(m_namespace, [this, session] { return isCurrent(session); })
        .then(this, [](const std::optional<QString> &failure) { return !failure; });
}

QFuture<std::optional<QString>> SyncEngine::makeRoomFor(const QString &account)
{
    const bool wasRunning = m_running;
    if (m_running && account != m_namespace)
        stop(true);
    return setAsideForeignData(account, [] { return true; })
        .then(this, [this, wasRunning](const std::optional<QString> &failure) {
            // The account signed in still is: its engine goes on.
            if (failure && wasRunning && !m_running && isActive(m_deps.auth.state()))
                start();
            return failure;
        });
}

QFuture<std::optional<QString>> SyncEngine::setAsideForeignData(const QString &account, std::function<bool()> wanted)
{
    using Failure = std::optional<QString>;
    const auto cannot = [](const AccountData::Owner &owner, const QString &cause) {
        return Failure(QStringLiteral("本机还有账号「%1」的数据未能另存为备份文件（%2），为免与其他账号的数据混在一起，"
                                      "暂不能登录其他账号；请腾出空间或检查数据文件夹后重试，或登录账号「%1」")
                           .arg(owner.account, cause));
    };
    return m_deps.db.run([account](SqlConnection &c) { return AccountData::foreignOwnerIn(c, account); })
        .then(this,
              [this, account, wanted, cannot](const std::optional<AccountData::Owner> &previous) -> QFuture<Failure> {
                  if (!previous)
                      return readyFuture(Failure());
                  if (!wanted() || !m_deps.setAsideData)
                      return readyFuture(cannot(*previous, QStringLiteral("未能另存")));
                  return m_deps.setAsideData(*previous)
                      .then(this,
                            [this, account, previous, wanted, cannot](const QString &path) -> QFuture<Failure> {
                                if (!wanted())
                                    return readyFuture(cannot(*previous, QStringLiteral("已中止")));
                                return m_deps.db
                                    .run([account](SqlConnection &c) {
                                        QStringList files;
                                        AccountData::clearForAccountIn(c, account, &files);
                                        // Only once the rows are gone for good.
                                        deleteAttachmentFiles(files);
                                    })
                                    .then(this, [this, path, previous] {
                                        m_deps.status.noteDataSetAside(setAsideNotice(previous->account, path));
                                        return Failure();
                                    });
                            })
                      .unwrap()
                      .onFailed(this,
                                [previous, cannot](const std::exception &error) {
                                    return cannot(*previous, QString::fromUtf8(error.what()));
                                })
                      .onFailed(this, [previous, cannot] { return cannot(*previous, QStringLiteral("未能另存")); });
              })
        .unwrap()
        .onFailed([] { return Failure(QStringLiteral("本机数据读取失败，请重试")); });
}

QString SyncEngine::setAsideNotice(const QString &previousAccount, const QString &path)
{
    return QStringLiteral(
               "本机原有的账号「%1」的数据已另存为备份文件 %2，只属于这个账号：请登录账号「%1」后，在 设置 → "
               "数据管理 → 导入备份文件 中导入它，其中未同步的改动会同步到这个账号")
        .arg(previousAccount, path);
}

QString SyncEngine::unsentNotice(int documents)
{
    if (documents <= 0)
        return {};
    return QStringLiteral("网络不可用，还有 %1 项改动未同步到账号，已保留在本机；再次登录这个账号后会继续同步")
        .arg(documents);
}

QFuture<int> SyncEngine::sendBeforeSignOut(int waitMs)
{
    if (!m_running || !hasToken())
        return readyFuture(0);
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    auto watch = std::make_shared<QMetaObject::Connection>();
    // A sign-out already waiting gets its answer now: one at a time.
    if (const std::function<void()> earlier = std::exchange(m_signOutFinish, nullptr))
        earlier();
    auto finish = [this, promise, watch] {
        if (promise->future().isFinished())
            return;
        // Held here: the function this runs in may be a copy that m_signOutFinish drops.
        const std::shared_ptr<QPromise<int>> answer = promise;
        disconnect(*watch);
        cancelTimer(m_signOutTimer);
        const int unsent = int(m_dirty.size());
        m_signOutFinish = nullptr;
        answer->addResult(unsent);
        answer->finish();
    };
    m_signOutFinish = finish;
    cancelTimer(m_signOutTimer);
    m_signOutTimer = m_deps.timers.startOneShot(waitMs, [this, finish] {
        m_signOutTimer = 0;
        finish();
    });
    // What is pending is known only once flushPending has read it: a state told before that
    // says nothing of the changes about to go. Then a whole pass: its pull finds what the
    // service lacks of this device's (another device's post may have overwritten a push
    // just made) and its push sends it with the rest.
    flushPending().then(this, [this, finish, watch, promise] {
        if (promise->future().isFinished())
            return;
        if (!m_running) {
            finish();
            return;
        }
        const quint64 passesBefore = m_passesStarted;
        // Settled when a pass begun after this went through with nothing left, or when it
        // failed. "synced" is told from inside the push, before it lets go of the engine: only
        // once nothing is left.
        *watch = connect(&m_deps.status, &SyncStatusNotifier::changed, this, [this, finish, passesBefore] {
            const SyncStatus &status = m_deps.status.state();
            const bool sent = status.phase == SyncPhase::synced && m_dirty.isEmpty() && m_passesStarted > passesBefore;
            const bool failed = status.phase == SyncPhase::offline || status.lastError.has_value();
            if (sent || failed || !m_running)
                finish();
        });
        if (m_busy)
            m_passAfterPush = true;
        else
            pullThenPush();
    });
    return promise->future();
}

// ---- Watching -----------------------------------------------------------------------------

void SyncEngine::subscribe()
{
    TaskDao &dao = m_deps.db.taskDao();
    m_tasksReadMark = std::make_shared<ReadMark>();
    m_tasksSub = m_deps.db
                     .watch({TasksTable::schema().name},
                            [mark = m_tasksReadMark](SqlConnection &c) -> std::optional<std::vector<Task>> {
                                const qint64 noted = mark->writes.load();
                                if (noted == ReadMark::kNotRead || c.writesTo(TasksTable::schema().name) == noted)
                                    return std::nullopt;
                                return watchedTasks(c);
                            })
                     .listen(this, [this, mark = m_tasksReadMark](const std::optional<std::vector<Task>> &rows) {
                         if (rows)
                             onTasksSnapshot(*rows);
                         else if (m_running && mark->writes.load() == ReadMark::kNotRead)
                             checkOwnChanges(kTasksDocumentKey);
                     });
    m_modulesSub = dao.watchAllModuleItems().listen(
        this, [this](const std::vector<ModuleItem> &rows) { onModulesSnapshot(rows); });
    m_attachmentsSub = dao.watchAllAttachments().listen(
        this, [this](const std::vector<Attachment> &rows) { onAttachmentsSnapshot(rows); });
    m_stagesSeen = false;
    m_stagesSub = watchSettingRow(m_deps.db, QString::fromUtf8(kTaskStagesSettingKey))
                      .listen(this, [this](const std::optional<QString> &value) { onTaskStagesKvSnapshot(value); });
}

void SyncEngine::onTasksSnapshot(const std::vector<Task> &rows)
{
    if (m_running)
        checkDirty(kTasksDocumentKey, comparableTasksText(rows));
}

void SyncEngine::onModulesSnapshot(const std::vector<ModuleItem> &rows)
{
    if (!m_running)
        return;
    const auto encoded = encodeModuleItems(rows);
    for (const QString &key : syncedModuleDocumentKeys())
        checkDirty(key, encoded.value(key, QStringLiteral("[]")));
}

void SyncEngine::onAttachmentsSnapshot(const std::vector<Attachment> &rows)
{
    if (m_running)
        checkDirty(kAttachmentsDocumentKey, encodeAttachments(rows));
}

void SyncEngine::onTaskStagesKvSnapshot(const std::optional<QString> &value)
{
    if (!m_running)
        return;
    const QString text = value.value_or(QString()).trimmed();
    if (!m_stagesSeen) {
        m_stagesSeen = true;
        m_stagesText = text;
        return;
    }
    if (text.isEmpty() || text == m_stagesText)
        return;
    m_stagesText = text;
    checkDirty(kTaskStagesDocumentKey, text);
}

void SyncEngine::checkDirty(const QString &key, const QString &text)
{
    if (!m_running)
        return;
    const auto copy = m_serverCopies.constFind(key);
    if (copy == m_serverCopies.cend()) {
        if (text == QLatin1String("[]"))
            m_serverCopies.insert(key, text);
        else
            checkOwnChanges(key);
        return;
    }
    if (*copy == text)
        return;
    markDirty(key);
    schedulePush();
}

void SyncEngine::checkOwnChanges(const QString &key)
{
    const quint64 session = m_session;
    meta()
        .hasOwnChanges(key)
        .then(this,
              [this, key, session](bool own) {
                  if (!own || !isCurrent(session))
                      return;
                  markDirty(key);
                  schedulePush();
              })
        .onFailed([] {});
}

void SyncEngine::markDirty(const QString &key)
{
    notePendingHere(key);
    // Not awaited: a restart finds the change by the local change stamp anyway.
    meta().markWrite(key);
}

void SyncEngine::notePendingHere(const QString &key)
{
    if (!m_dirty.contains(key))
        m_dirty.append(key);
    ++m_dirtyStamps[key];
}

// ---- Scheduling ---------------------------------------------------------------------------

void SyncEngine::cancelTimer(TimerSource::TimerId &slot)
{
    if (slot != 0)
        m_deps.timers.cancel(slot);
    slot = 0;
}

void SyncEngine::startPeriodic(TimerSource::TimerId &slot, int millis, std::function<void()> tick)
{
    cancelTimer(slot);
    slot = m_deps.timers.startOneShot(millis, [this, &slot, millis, tick] {
        // Armed again before the tick runs, so the period does not drift with the tick's work.
        startPeriodic(slot, millis, tick);
        tick();
    });
}

void SyncEngine::schedulePush(bool immediate)
{
    cancelTimer(m_pushTimer);
    if (immediate) {
        doPushWithRetry(0);
        return;
    }
    m_pushTimer = m_deps.timers.startOneShot(kPushDebounceMs, [this] {
        m_pushTimer = 0;
        doPushWithRetry(0);
    });
}

void SyncEngine::requestKvPush(const QString &key)
{
    if (!m_running)
        return;
    markDirty(key);
    schedulePush();
}

QFuture<void> SyncEngine::flushPending()
{
    if (!m_running)
        return readyFuture();
    const quint64 session = m_session;
    return meta().pendingKeys().then(this, [this, session](const QStringList &keys) {
        if (!isCurrent(session) || keys.isEmpty())
            return;
        for (const QString &key : keys)
            notePendingHere(key);
        schedulePush(true);
    });
}

QFuture<void> SyncEngine::onAppResumed()
{
    if (!m_running)
        return readyFuture();
    return m_deps.db.scanOverdue().onFailed([] {}).then(this, [this] { return pullThenPush(); }).unwrap();
}

void SyncEngine::startWsAndTicker()
{
    if (!hasToken())
        return;
    startPeriodic(m_ticker, kForegroundTickMs, [this] {
        if (m_foreground && m_running)
            pullThenPush();
    });
    if (!m_deps.wsEnabled || m_deps.apiOrigin.isEmpty())
        return;
    m_connectionId = nextConnectionId(m_deps.clock.nowMillis());
    const QUrl address = buildWsUrl(m_deps.apiOrigin, *m_deps.auth.state().token, m_connectionId);
    m_channel = std::make_unique<SyncWsChannel>(
        address, [this] { onRemoteSignal(); }, m_deps.timers);
    // Follows the socket as it drops and comes back.
    connect(m_channel.get(), &SyncWsChannel::connectedChanged, this, &SyncEngine::wsConnectedChanged);
    m_channel->start();
}

bool SyncEngine::wsConnected() const
{
    return m_channel && m_channel->isConnected();
}

void SyncEngine::onRemoteSignal()
{
    if (!m_running)
        return;
    cancelTimer(m_signalTimer);
    m_signalTimer = m_deps.timers.startOneShot(kSignalDebounceMs, [this] {
        m_signalTimer = 0;
        if (m_running)
            pullThenPush();
    });
}

void SyncEngine::setStatus(SyncPhase phase, std::optional<int> pendingCount, std::optional<QString> lastError)
{
    SyncStatus status;
    status.phase = phase;
    status.pendingCount = pendingCount.value_or(int(m_dirty.size()));
    if (phase == SyncPhase::synced)
        status.lastSyncedAt = m_deps.clock.now();
    status.lastError = std::move(lastError);
    status.skippedRecords = m_skippedRecords;
    status.refusedRecords = m_refusedRecords;
    m_deps.status.setState(status);
}

bool SyncEngine::refusedForZone()
{
    const std::optional<QString> refusal = DocumentZone::refusalAt(m_deps.clock.now());
    if (!refusal)
        return false;
    setStatus(SyncPhase::idle, std::nullopt, refusal);
    return true;
}
