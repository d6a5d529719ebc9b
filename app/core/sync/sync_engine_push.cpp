// The push: send every dirty document as a whole text, merged with the service's copy and
// cleared of what this device deleted, with retries and the offline state.
#include "core/sync/sync_engine.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/models/sync_keys.h"
#include "core/network/service_error.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/array_merge.h"
#include "core/sync/deleted_log.h"
#include "core/platform/json_text.h"
#include "core/sync/keep_apart.h"
#include "core/sync/known_removals.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_outgoing.h"
#include "core/sync/sync_unread_values.h"

#include <QSet>

#include <utility>

namespace {

bool isArrayDocumentKey(const QString &key)
{
    return key == kTasksDocumentKey || key == kAttachmentsDocumentKey || syncedModuleDocumentKeys().contains(key);
}

// Merges every outgoing array document with the service's copy of it.
// `tookOther` is set when the service's version of a record, made in the same second as the
// device's own, goes up in its place.
void mergeWithServer(SyncOutgoing &outgoing, const SyncDocuments &server, bool &tookOther)
{
    const QString logKey = kDeletedLogKey;
    for (const QString &key : outgoing.keys()) {
        if (key == logKey)
            continue;
        const std::optional<QString> remote = syncDocumentText(server, key);
        const QString local = outgoing.value(key);
        if (remote && remote->startsWith(QLatin1Char('[')) && local.startsWith(QLatin1Char('[')))
            outgoing.set(
                key, mergeArrayValues(
                         keepUnreadServerValues(key, keepUnchangedServerRecords(local, *remote, &tookOther), *remote),
                         *remote));
    }
}

// The records that the service's removal log takes leave the outgoing documents: a document
// merged from a copy read before a removal would put them back.
void dropRecordsTheLogRemoves(SyncOutgoing &outgoing, const SyncDocuments &server)
{
    const std::optional<QString> log = syncDocumentText(server, kDeletedLogKey);
    if (!log)
        return;
    QHash<QString, QHash<qint64, qint64>> byKey;
    for (const DeletedLogEntry &entry : decodeDeletedLog(*log)) {
        const std::optional<QString> key = syncKeyOfKind(entry.kind);
        if (!key || !outgoing.contains(*key))
            continue;
        qint64 &at = byKey[*key][entry.id];
        at = std::max(at, entry.at);
    }
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        outgoing.set(it.key(), dropRemovedRecords(outgoing.value(it.key()), it.value()));
}

// Removes what this device deleted from the outgoing documents and folds their tombstones
// into the log; gives the tombstones that go out. A deletion takes only the versions written
// before it, as the log's entries are applied: a later one (another device's edit merged in
// from the service's copy) stays, and laterKept says so.
std::vector<TaskDao::DeletedRecordKey> foldTombstones(SyncOutgoing &outgoing, const SyncDocuments &server,
                                                      const std::vector<DeletedRecord> &pending,
                                                      QList<DeletedLogEntry> &entries, bool &laterKept)
{
    QHash<QString, QHash<qint64, qint64>> removalsByKey;
    std::vector<TaskDao::DeletedRecordKey> sent;
    for (const DeletedRecord &record : pending) {
        const std::optional<QString> key = syncKeyOfKind(record.kind());
        if (!key || !outgoing.contains(*key))
            continue;  // waits until its document goes out
        const qint64 at = record.deletedAt().toMSecsSinceEpoch();
        qint64 &latest = removalsByKey[*key][record.remoteId()];
        latest = std::max(latest, at);
        entries.append({record.kind(), record.remoteId(), at});
        sent.emplace_back(record.kind(), record.remoteId());
    }
    for (auto it = removalsByKey.cbegin(); it != removalsByKey.cend(); ++it) {
        const QString left = dropRemovedRecords(outgoing.value(it.key()), it.value());
        const QList<qint64> ids = it.value().keys();
        laterKept = laterKept || applyTombstones(left, QSet<qint64>(ids.cbegin(), ids.cend())) != left;
        outgoing.set(it.key(), left);
    }
    if (!entries.isEmpty()) {
        const QString logKey = kDeletedLogKey;
        outgoing.set(logKey, mergeDeletedLogs(syncDocumentText(server, logKey), entries));
    }
    return sent;
}

}  // namespace

QFuture<void> SyncEngine::doPushWithRetry(int attempt)
{
    if (!m_running)
        return readyFuture();
    if (m_busy) {
        schedulePush();
        return readyFuture();
    }
    if (!hasToken() || refusedForZone())
        return readyFuture();
    if (m_dirty.isEmpty()) {
        if (!m_pulled || std::exchange(m_passAfterPush, false) || signalPending()) {
            cancelTimer(m_signalTimer);
            return pullThenPush();
        }
        setStatus(SyncPhase::synced);
        return readyFuture();
    }
    m_busy = true;
    setStatus(SyncPhase::pushing);
    const QHash<QString, quint64> stamps = m_dirtyStamps;
    const quint64 session = m_session;
    return readOutgoing(m_deps.db, m_dirty, meta())
        .then(this,
              [this, stamps, session](const OutgoingRead &read) {
                  if (read.documents.isEmpty()) {
                      if (isCurrent(session)) {
                          m_dirty.clear();
                          m_dirtyStamps.clear();
                          reportPushed();
                      }
                      // Nothing to send for the data as it was read (a blank stages row): it is
                      // not left pending.
                      return read.stamps.isEmpty() ? readyFuture() : meta().markPushed({}, read.stamps);
                  }
                  return sendOutgoing(read, stamps, session);
              })
        .unwrap()
        .onFailed(this,
                  [this, attempt, session](const ServiceError &error) {
                      if (error.status() == 401) {
                          // The expiry also signs the account out, which stops the engine.
                          if (session == m_session)
                              setStatus(SyncPhase::idle, std::nullopt, QStringLiteral("登录已过期"));
                      } else if (isCurrent(session)) {
                          handlePushFailure(attempt);
                      }
                  })
        .onFailed(this,
                  [this, attempt, session] {
                      if (isCurrent(session))
                          handlePushFailure(attempt);
                  })
        .then(this, [this, session] {
            if (session != m_session)
                return;
            m_busy = false;
            if (m_passAfterPush && m_running) {
                m_passAfterPush = false;
                pullThenPush();
            }
        });
}

void SyncEngine::reportPushed()
{
    // Until a pull has gone through, a pass follows; it also sends whatever is still dirty.
    if (!m_pulled) {
        m_passAfterPush = true;
        return;
    }
    // A change noticed while this push was under way has not been sent: its own push follows,
    // and until then nothing is "已同步".
    if (!m_dirty.isEmpty()) {
        schedulePush();
        return;
    }
    // The service has said it changed since the last pull: this device cannot say it holds
    // what the service holds until it has pulled, so the pass comes now.
    if (signalPending()) {
        cancelTimer(m_signalTimer);
        m_passAfterPush = true;
        return;
    }
    setStatus(SyncPhase::synced);
}

QFuture<void> SyncEngine::sendOutgoing(OutgoingRead read, QHash<QString, quint64> stamps, quint64 session)
{
    auto push = std::make_shared<PushRun>(PushRun{std::move(read), {}, {}, {}, false});
    auto store = std::make_shared<SyncMetaStore>(meta());
    TaskDao *dao = &m_deps.db.taskDao();
    return m_deps.api.pull()
        .then(this,
              [this, push, session](const SyncDocuments &server) {
                  push->server = server;
                  return keepApartBeforePush(push, session);
              })
        .unwrap()
        .then(this, [this, push, session] { return outliveRemovalsBeforePush(push, session); })
        .unwrap()
        .then(this,
              [push, dao] {
                  // The device takes the service's version with a pass before it says it is
                  // in step.
                  mergeWithServer(push->read.documents, push->server, push->laterKept);
                  dropRecordsTheLogRemoves(push->read.documents, push->server);
                  return dao->pendingDeletes();
              })
        .unwrap()
        .then(this,
              [this, push](const std::vector<DeletedRecord> &pending) {
                  push->tombstones =
                      foldTombstones(push->read.documents, push->server, pending, push->logEntries, push->laterKept);
                  return m_deps.api.push(push->read.documents, wsHeaders());
              })
        .unwrap()
        .then(this,
              [this, push, stamps, store, session] {
                  const QStringList pushed = push->read.documents.keys();
                  for (const auto &[key, text] : push->read.documents) {
                      if (!isCurrent(session))
                          break;
                      // A key marked again while this push was under way keeps its mark.
                      if (m_dirtyStamps.value(key) == stamps.value(key)) {
                          m_dirty.removeAll(key);
                          m_dirtyStamps.remove(key);
                      }
                      // An array document's later changes are measured against the rows it was
                      // read from, as the watch gives them (what went up holds them, merged).
                      m_serverCopies.insert(key, push->read.watched.value(key, text));
                  }
                  // The stamps and marks read with the documents: a change made since keeps the
                  // key pending.
                  return store->markPushed(pushed, push->read.stamps, push->read.marks);
              })
        .unwrap()
        .then(this, [store] { return store->unsentChanges(); })
        .unwrap()
        .then(this,
              [this, session](const QStringList &unsent) {
                  // Committed since the documents were read, whether or not the watches have told of
                  // it yet (a large table takes them a while): it goes out next.
                  if (isCurrent(session)) {
                      for (const QString &key : unsent)
                          notePendingHere(key);
                  }
              })
        .then(this,
              [this, push, dao]() -> QFuture<void> {
                  if (push->tombstones.empty())
                      return readyFuture();
                  // What this device removed is now known to have reached the service.
                  return m_deps.db
                      .run([entries = push->logEntries](SqlConnection &c) { KnownRemovals::noteIn(c, entries); })
                      .then([dao, push] { return dao->clearDeletes(push->tombstones); })
                      .unwrap();
              })
        .unwrap()
        .then(this, [this, session, push] {
            if (!isCurrent(session))
                return;
            cancelTimer(m_retryTimer);
            cancelTimer(m_offlineTimer);
            if (push->laterKept)
                m_passAfterPush = true;
            else
                reportPushed();
        });
}

QFuture<void> SyncEngine::keepApartBeforePush(std::shared_ptr<PushRun> push, quint64 session)
{
    // The array documents whose records may not have been in step with the account yet, or
    // that may hold a record with an id from before the id scheme new to it (an import brings
    // one at any time): asked of the database at each push, a look up of the ids' range.
    QStringList keys;
    for (const QString &key : push->read.documents.keys()) {
        if (isArrayDocumentKey(key))
            keys << key;
    }
    if (keys.isEmpty())
        return readyFuture();
    // The service's documents stay as they are until the job is over: it reads them.
    return m_deps.db
        .run([keys, push, account = m_namespace](SqlConnection &c) {
            static const std::string kNoRecords = "[]";
            int moved = 0;
            for (const QString &key : keys) {
                if (!KeepApart::uncheckedIn(c, account, key) && !KeepApart::holdsOldIdsIn(c, key))
                    continue;
                const std::string *text = syncDocumentUtf8(push->server, key);
                const std::optional<OrderedJson> records = JsonText::parseUtf8(text ? *text : kNoRecords, nullptr);
                if (records)
                    moved += KeepApart::moveApartIn(c, account, key, *records);
            }
            return moved;
        })
        .then(this,
              [this, push, session](int moved) {
                  if (moved == 0)
                      return readyFuture();
                  // The documents as they stand now, with the records under their new ids.
                  if (isCurrent(session))
                      reloadStagesCache(session);
                  QStringList sent = push->read.documents.keys();
                  sent.removeAll(kDeletedLogKey);
                  return readOutgoing(m_deps.db, sent, meta()).then([push](const OutgoingRead &read) {
                      push->read = read;
                  });
              })
        .unwrap();
}

QFuture<void> SyncEngine::outliveRemovalsBeforePush(std::shared_ptr<PushRun> push, quint64 session)
{
    const std::optional<QString> log = syncDocumentText(push->server, kDeletedLogKey);
    if (!log)
        return readyFuture();
    return m_deps.db
        .run([log = *log](SqlConnection &c) { return RestoredRecords::outliveIn(c, decodeDeletedLog(log)).moved; })
        .then(this,
              [this, push, session](int moved) {
                  if (moved == 0 || !isCurrent(session))
                      return readyFuture();
                  QStringList sent = push->read.documents.keys();
                  sent.removeAll(kDeletedLogKey);
                  return readOutgoing(m_deps.db, sent, meta()).then([push](const OutgoingRead &read) {
                      push->read = read;
                  });
              })
        .unwrap();
}

void SyncEngine::handlePushFailure(int attempt)
{
    if (!m_running)
        return;
    if (attempt > 2) {
        enterOffline();
        return;
    }
    setStatus(SyncPhase::pushing, std::nullopt, QStringLiteral("推送失败，即将重试"));
    cancelTimer(m_retryTimer);
    m_retryTimer = m_deps.timers.startOneShot(pushRetryDelayMs(attempt), [this, attempt] {
        m_retryTimer = 0;
        doPushWithRetry(attempt + 1);
    });
}

void SyncEngine::enterOffline()
{
    if (!m_running)
        return;
    setStatus(SyncPhase::offline, std::max(1, int(m_dirty.size())), QStringLiteral("网络不可用"));
    startPeriodic(m_offlineTimer, kOfflineRetryMs, [this] {
        if (!m_running || m_busy)
            return;
        if (!m_dirty.isEmpty())
            doPushWithRetry(0);
        else if (!m_pulled)
            pullThenPush();  // nothing to send, but the last pull did not get through
    });
}

std::optional<SyncHeaders> SyncEngine::wsHeaders() const
{
    if (m_connectionId.isEmpty())
        return std::nullopt;
    return SyncHeaders{{QByteArrayLiteral("x-ws-conn"), m_connectionId.toUtf8()}};
}
