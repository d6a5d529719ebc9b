// One sync pass: fetch every document, apply the tombstone log, the array documents and the
// settings documents, and record what the service now holds.
#include "core/sync/sync_engine.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/db/tasks_table.h"
#include "core/models/sync_keys.h"
#include "core/stages/task_stages.h"
#include "core/stages/task_stages_cache.h"
#include "core/network/service_error.h"
#include "core/platform/future_loop.h"
#include "core/platform/json_text.h"
#include "core/sync/deleted_log.h"
#include "core/sync/keep_apart.h"
#include "core/sync/known_removals.h"
#include "core/db/attachment_file.h"
#include "core/db/settings_row.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_outgoing.h"
#include "core/sync/sync_settings_rows.h"

namespace {

// What one pass carries from step to step.
struct PullRun
{
    SyncDocuments documents;
    // The documents with changes of this device that the service has not had.
    QSet<QString> pending;
    TombstoneGroups tombstones;
    int written = 0;
    int skipped = 0;
    QStringList refused;
    // When the documents (and so the tombstone log) were read, epoch milliseconds.
    qint64 readAtMs = 0;
};

}  // namespace

QFuture<void> SyncEngine::pullThenPush()
{
    if (!m_running || m_busy || !hasToken() || refusedForZone())
        return readyFuture();
    m_busy = true;
    ++m_passesStarted;
    setStatus(SyncPhase::pulling);
    const quint64 session = m_session;
    auto pulled = std::make_shared<bool>(false);
    return doPull(session)
        .then(this,
              [this, session, pulled] {
                  if (!isCurrent(session))
                      return;
                  m_pulled = true;
                  *pulled = true;
              })
        .onFailed(this,
                  [this, session](const ServiceError &error) {
                      // An expired sign-in stops the engine through the sign-in state.
                      if (isCurrent(session))
                          m_pulled = false;
                      if (error.status() != 401 && isCurrent(session))
                          enterOffline();
                  })
        .onFailed(this,
                  [this, session] {
                      if (!isCurrent(session))
                          return;
                      m_pulled = false;
                      enterOffline();
                  })
        .then(this, [this, session, pulled] {
            if (session != m_session)
                return;
            m_busy = false;
            // The push follows at once: "已同步" as soon as the pull's writes and what is left
            // to send are done.
            if (*pulled && isCurrent(session))
                schedulePush(true);
        });
}

QFuture<void> SyncEngine::doPull(quint64 session)
{
    auto run = std::make_shared<PullRun>();
    auto store = std::make_shared<SyncMetaStore>(meta());
    return m_deps.api.pull()
        .then(this,
              [this, run, store](SyncDocuments documents) {
                  run->documents = std::move(documents);
                  run->readAtMs = m_deps.clock.nowMillis();
                  return store->pendingKeys();
              })
        .unwrap()
        .then(this,
              [this, run, store, session](const QStringList &pending) {
                  run->pending = QSet<QString>(pending.cbegin(), pending.cend());
                  // They go up with the push after this pass, changes the engine never got to mark
                  // before the program last ended included.
                  if (isCurrent(session)) {
                      for (const QString &key : pending)
                          notePendingHere(key);
                  }
                  const std::optional<QString> log = syncDocumentText(run->documents, kDeletedLogKey);
                  return resendLostRemovals(log ? decodeDeletedLog(*log) : QList<DeletedLogEntry>(), session)
                      .then(this,
                            [this, log, store, run] {
                                return log ? applyDeletedLog(*log, store, run->readAtMs)
                                           : readyFuture(TombstoneGroups());
                            })
                      .unwrap();
              })
        .unwrap()
        .then(this,
              [this, run, store, session](const TombstoneGroups &tombstones) {
                  run->tombstones = tombstones;
                  // The array documents one after another: tasks, the modules in their order, then
                  // attachments. Each applied one's server copy becomes the local rows' text. A
                  // document this device changed and has not pushed keeps the rows it changed (unless
                  // the service's record is newer, which the push's merge would keep too) until the
                  // push merges them; the records it lacks or holds older come in, so that a pull
                  // that ended half-way is completed by the next one whatever the bookkeeping says,
                  // and a later edit here starts from the newest record.
                  auto keys = std::make_shared<QStringList>(QStringList{kTasksDocumentKey} + syncedModuleDocumentKeys()
                                                            + QStringList{kAttachmentsDocumentKey});
                  return FutureLoop::run(this, [this, run, keys, store, session]() -> QFuture<bool> {
                      if (keys->isEmpty())
                          return readyFuture(false);
                      const QString key = keys->takeFirst();
                      // A document the service does not hold counts as one without records: what
                      // the device holds of it is the device's own and goes up.
                      static const std::string kNoRecords = "[]";
                      const std::string *text = syncDocumentUtf8(run->documents, key);
                      ApplyOptions options;
                      // A local change committed since the bookkeeping was read counts too.
                      options.locallyPending = [store, key](SqlConnection &c) { return store->isPendingIn(c, key); };
                      // The text the watch gives is read with the records, before the watch's own
                      // read of them arrives: the rows the pull wrote are then not taken for a
                      // change of this device. The tasks watch then skips its own read of the
                      // same rows, unless a write comes between.
                      std::shared_ptr<ReadMark> mark = key == kTasksDocumentKey ? m_tasksReadMark : nullptr;
                      options.readAfter = [key, mark](SqlConnection &c) {
                          QString copy = watchedArrayDocument(c, key);
                          if (mark)
                              mark->writes = c.writesTo(TasksTable::schema().name);
                          return copy;
                      };
                      // In step only as measured against the document the service returned.
                      options.noteInStep = [key, store, account = m_namespace](SqlConnection &c) {
                          store->noteInStepIn(c, {key});
                          KeepApart::noteCheckedIn(c, account, {key});
                      };
                      options.keepApart = [key, account = m_namespace](SqlConnection &c, const OrderedJson &records) {
                          return KeepApart::moveApartIn(c, account, key, records);
                      };
                      return applyArrayDocumentUtf8(m_deps.db, key, text ? *text : kNoRecords, m_deps.clock.now(),
                                                    run->tombstones, options)
                          .then(this, [this, run, key, session](const AppliedRecords &count) {
                              run->written += count.written;
                              run->skipped += count.skipped;
                              run->refused += count.refused;
                              if (!isCurrent(session))
                                  return true;
                              if (count.readAfter)
                                  m_serverCopies.insert(key, *count.readAfter);
                              if (count.movedApart > 0)
                                  reloadStagesCache(session);
                              // The service lacks a record of this device's or holds an older
                              // one (another device's push may have overwritten this device's),
                              // or this device has changes the service has not had: it goes up
                              // again in this pass.
                              if (!count.inStep())
                                  notePendingHere(key);
                              return true;
                          });
                  });
              })
        .unwrap()
        .then(this,
              [this, run, session] {
                  if (isCurrent(session)) {
                      m_skippedRecords = run->skipped;
                      m_refusedRecords = run->refused;
                  }
                  return afterPull(run->documents, run->pending, run->written, session);
              })
        .unwrap();
}

void SyncEngine::reloadStagesCache(quint64 session)
{
    readSettingRow(m_deps.db, syncSettingsRowKey(kTaskStagesDocumentKey))
        .then(this, [this, session](const std::optional<QString> &text) {
            if (!isCurrent(session) || !text)
                return;
            if (const std::optional<TaskStagesMap> stages = tryDecodeTaskStagesKv(*text))
                m_deps.stagesCache.replaceAll(*stages);
        });
}

QFuture<void> SyncEngine::resendLostRemovals(const QList<DeletedLogEntry> &pulled, quint64 session)
{
    QHash<QPair<QString, qint64>, qint64> onService;
    for (const DeletedLogEntry &entry : pulled) {
        qint64 &at = onService[{entry.kind, entry.id}];
        at = std::max(at, entry.at);
    }
    return m_deps.db
        .run([onService](SqlConnection &c) {
            QStringList keys;
            const QHash<QPair<QString, qint64>, qint64> known = KnownRemovals::timesIn(c);
            for (auto removal = known.cbegin(); removal != known.cend(); ++removal) {
                const auto &[kind, id] = removal.key();
                if (onService.value(removal.key(), -1) >= removal.value())
                    continue;
                const std::optional<QString> key = syncKeyOfKind(kind);
                if (!key)
                    continue;
                // A record brought back here since (from a backup) is the later write.
                if (TaskDao::holdsRecordOfKind(c, kind, id))
                    continue;
                TaskDao::notePendingRemoval(c, kind, id, QDateTime::fromMSecsSinceEpoch(removal.value()));
                keys << *key;
            }
            keys.removeDuplicates();
            return keys;
        })
        .then(this, [this, session](const QStringList &keys) {
            if (isCurrent(session)) {
                for (const QString &key : keys)
                    notePendingHere(key);
            }
        });
}

QFuture<TombstoneGroups> SyncEngine::applyDeletedLog(const QString &text, std::shared_ptr<SyncMetaStore> store,
                                                     qint64 readAtMs)
{
    const QList<DeletedLogEntry> logged = decodeDeletedLog(text);
    if (logged.isEmpty())
        return readyFuture(TombstoneGroups());
    TombstoneGroups groups;
    for (const DeletedLogEntry &entry : logged)
        groups[tombstoneGroupOfKind(entry.kind)].insert(entry.id, entry.at);
    // Every entry, each pass: a removal takes only a row no newer than it, so an entry applied
    // before finds nothing the next time, while a row that came back older than a removal (a
    // device that had not seen it pushed it again) goes again. The watermark is kept as a
    // note of how far the log has been read; it never passes the moment the log was read.
    return m_deps.db
        .run([logged, store, readAtMs](SqlConnection &c) {
            // A record restored here after a removal the log holds outlives it.
            const QList<DeletedLogEntry> entries = RestoredRecords::outliveIn(c, logged).applied;
            // An attachment the log names goes by its own entry (also one a restore outlives),
            // never at its owner's time.
            QSet<qint64> loggedAttachments;
            for (const DeletedLogEntry &entry : logged) {
                if (entry.kind == QLatin1String("attachment"))
                    loggedAttachments.insert(entry.id);
            }
            QStringList files;
            bool failed = false;
            qint64 newest = -1;
            for (qsizetype first = 0; first < entries.size(); first += kApplyBatchSize) {
                c.transaction([&] {
                    const qsizetype last = std::min(entries.size(), first + kApplyBatchSize);
                    for (qsizetype i = first; i < last; ++i) {
                        const DeletedLogEntry &entry = entries.at(i);
                        newest = std::max(newest, entry.at);
                        try {
                            // The files go only with a removal that stands.
                            QStringList entryFiles;
                            c.transaction([&] {
                                TaskDao::applyDeletedTombstone(c, entry.kind, entry.id,
                                                               QDateTime::fromMSecsSinceEpoch(entry.at), &entryFiles,
                                                               false, loggedAttachments);
                            });
                            files += entryFiles;
                        } catch (const std::exception &) {
                            // Remembered; the entry comes again at the next pull.
                            failed = true;
                        }
                    }
                });
            }
            deleteAttachmentFiles(files);
            KnownRemovals::noteIn(c, logged);
            return failed ? std::optional<qint64>() : std::optional<qint64>(std::min(newest, readAtMs));
        })
        .then(this,
              [store](std::optional<qint64> mark) {
                  if (!mark)
                      return readyFuture();
                  return store->deletedLogWatermark()
                      .then([store, mark](std::optional<qint64> old) {
                          return *mark > old.value_or(-1) ? store->saveDeletedLogWatermark(*mark) : readyFuture();
                      })
                      .unwrap();
              })
        .unwrap()
        .then([groups] { return groups; });
}

QFuture<void> SyncEngine::afterPull(const SyncDocuments &documents, const QSet<QString> &pendingKeys, int written,
                                    quint64 session)
{
    const QString stagesKey = kTaskStagesDocumentKey;
    // The settings documents the service holds and this device has not changed since its
    // last push, written in one job.
    std::vector<std::pair<QString, QString>> rows;
    // Those the service does not hold at all: what the device holds of them now is the
    // device's own state, which its next change moves away from.
    QStringList absent;
    std::optional<TaskStagesMap> pulledStages;
    for (const SyncDocument &document : syncDocuments()) {
        if (document.store != SyncDocumentStore::settingsRow || pendingKeys.contains(document.key))
            continue;
        const std::optional<QString> text = syncDocumentText(documents, document.key);
        if (!text) {
            absent << document.key;
            continue;
        }
        if (document.key == stagesKey) {
            // A stages document that cannot be read leaves the stored stages and the cache as
            // they are; the local document differs from the server's then, and goes up again.
            pulledStages = tryDecodeTaskStagesKv(*text);
            if (!pulledStages)
                continue;
        }
        rows.emplace_back(document.key, *text);
    }
    // An unreadable copy on the service counts as none: this device's stages replace it.
    const std::optional<QString> serverStages = syncDocumentText(documents, stagesKey);
    const bool serverHasStages = serverStages && tryDecodeTaskStagesKv(*serverStages).has_value();
    auto store = std::make_shared<SyncMetaStore>(meta());
    struct SettingsApplied
    {
        QStringList written;
        // Documents the service does not hold while this device holds its own: they go up.
        QStringList heldHere;
    };
    QFuture<SettingsApplied> written_rows = m_deps.db.run([rows, absent, store](SqlConnection &c) {
        SettingsApplied applied;
        const SqlConnection::RemoteWriteScope remote(c);
        c.transaction([&] {
            for (const auto &[key, text] : rows) {
                // A row saved here since the bookkeeping was read keeps the device's text.
                if (store->isPendingIn(c, key))
                    continue;
                upsertSettingRow(c, syncSettingsRowKey(key), text);
                applied.written << key;
            }
            // From here on a change of these is measured by its stamp, so that one the program
            // never gets to mark (it ends first) still counts as unsent at the next start.
            QStringList inStep = applied.written;
            for (const QString &key : absent) {
                const SyncDocument *document = syncDocumentOf(key);
                const bool held = document && document->pushed && key != kTaskStagesDocumentKey
                                  && readSettingValue(c, syncSettingsRowKey(key)).has_value();
                if (held)
                    applied.heldHere << key;
                else if (!store->isPendingIn(c, key))
                    inStep << key;
            }
            store->noteInStepIn(c, inStep);
        });
        return applied;
    });
    return written_rows
        .then(this,
              [this, serverHasStages, stagesKey, pulledStages, serverStages, session](const SettingsApplied &applied) {
                  const QStringList &written = applied.written;
                  if (isCurrent(session)) {
                      for (const QString &key : applied.heldHere)
                          markDirty(key);
                  }
                  if (isCurrent(session) && pulledStages && written.contains(stagesKey)) {
                      m_serverCopies.insert(stagesKey, *serverStages);
                      m_deps.stagesCache.replaceAll(*pulledStages);
                  }
                  if (serverHasStages)
                      return readyFuture();
                  // The service has never seen this device's stages: send them.
                  return readSettingRow(m_deps.db, syncSettingsRowKey(stagesKey))
                      .then(this,
                            [this, stagesKey, session](const std::optional<QString> &local) {
                                if (!isCurrent(session) || !local || local->trimmed().isEmpty())
                                    return readyFuture();
                                notePendingHere(stagesKey);
                                return meta().markWrite(stagesKey).then(this, [this, session] {
                                    if (isCurrent(session))
                                        schedulePush();
                                });
                            })
                      .unwrap();
              })
        .unwrap()
        .then(this, [this, written] { return written > 0 ? m_deps.db.scanOverdue() : readyFuture(); })
        .unwrap();
}
