#include "core/sync/attachment_uploader.h"
#include "core/devices/recordings.h"

#include "core/auth/auth_controller.h"
#include "core/db/attachments_table.h"
#include "core/attachments/attachment_store.h"
#include "core/network/service_client.h"
#include "core/network/service_error.h"
#include "core/platform/json_text.h"
#include "core/platform/worker.h"
#include "core/sync/attachment_upload_progress.h"
#include "core/sync/attachment_upload_store.h"
#include "core/sync/upload_bytes.h"

#include <stdexcept>

namespace {

// The file went out but the answer was not {"ok": true, "url": text}.
class UploadAnswerError : public std::runtime_error
{
public:
    UploadAnswerError() : std::runtime_error("upload 响应异常") {}
};

template<class T>
QFuture<T> settleQuietly(QFuture<T> future)
{
    return future.onFailed([] {}).onCanceled([] {});
}

}  // namespace

AttachmentUploader::AttachmentUploader(ServiceClient &client, AttachmentUploadStore &store,
                                       AttachmentUploadProgressNotifier &progress, const AuthController &auth,
                                       TimerSource &timers, ReadFile readFile, QObject *parent)
    : QObject(parent), m_client(client), m_store(store), m_progress(progress), m_auth(auth), m_timers(timers),
      m_readFile(readFile ? std::move(readFile) : ReadFile(readAttachmentBytes))
{
    connect(&auth, &AuthController::stateChanged, this, &AttachmentUploader::onAuthChanged);
    onAuthChanged();
}

AttachmentUploader::~AttachmentUploader()
{
    m_timers.cancel(m_retryTimer);
}

void AttachmentUploader::setOnTooLarge(std::function<void(const QString &)> callback)
{
    m_onTooLarge = std::move(callback);
}

QString AttachmentUploader::currentToken() const
{
    return m_auth.state().token.value_or(QString());
}

void AttachmentUploader::onAuthChanged()
{
    const bool hasToken = !currentToken().isEmpty();
    if (hasToken && !m_hadToken) {
        m_timers.cancel(m_retryTimer);
        m_retryTimer = m_timers.startOneShot(kRetryDelayMs, [this] {
            m_retryTimer = 0;
            retryPending();
        });
    }
    m_hadToken = hasToken;
}

QFuture<void> AttachmentUploader::onAttachmentSaved(const Attachment &row)
{
    return settleQuietly(attempt(row));
}

QFuture<void> AttachmentUploader::attempt(const Attachment &row)
{
    if (isRecordingName(row.name()) || isRecordingName(row.path()))
        return readyFuture();
    if (!row.remoteUrl().value_or(QString()).isEmpty())
        return readyFuture();
    // Files that can never be sent are not queued, not even while signed out: nothing
    // would ever take them off the queue again.
    if (uploadableExtOf(row.name()).isEmpty() || row.path().isEmpty())
        return readyFuture();
    if (currentToken().isEmpty())
        return changeQueue(row.id(), QueueChange::addTry);
    const qint64 id = row.id();
    if (m_inFlight.contains(id))
        return readyFuture();
    m_inFlight.insert(id);
    const auto release = [this, id] { m_inFlight.remove(id); };
    const QString name = row.name();
    return readAndPrepare(row.path(), name)
        .then(this, [this, id, name](const ReadOutcome &read) { return upload(id, name, read); })
        .unwrap()
        .then(this,
              [release](QFuture<void> done) {
                  release();
                  done.waitForFinished();
              })
        .onCanceled(this, release);
}

QFuture<AttachmentUploader::ReadOutcome> AttachmentUploader::readAndPrepare(const QString &path, const QString &name)
{
    // One read at a time, in the order of the attempts, so that the files reach the sending
    // step in that order.
    return m_reads.add<ReadOutcome>([readFile = m_readFile, path, name] {
        return runOnWorker([readFile, path, name] {
            ReadOutcome outcome;
            const std::optional<QByteArray> bytes = readFile(path);
            if (!bytes || bytes->isEmpty())
                return outcome;
            outcome.hasBytes = true;
            try {
                outcome.prepared = prepareUploadBytes(*bytes, name);
            } catch (...) {
                outcome.failed = true;
            }
            return outcome;
        });
    });
}

QFuture<void> AttachmentUploader::upload(qint64 id, const QString &name, const ReadOutcome &read)
{
    if (!read.hasBytes)
        return readyFuture();
    if (read.failed)
        return applyOutcome(id, Outcome::retryLater);
    const PreparedUpload &prepared = read.prepared;
    if (prepared.bytes.size() > kUploadLimitBytes) {
        QFuture<void> dropped = applyOutcome(id, Outcome::refused);
        if (m_onTooLarge)
            m_onTooLarge(name);
        return dropped;
    }
    m_progress.taskQueued();
    return gatedSend(id, name, prepared)
        .then(this, [this, id](const QString &url) { return m_store.updateAttachmentRemoteUrl(id, url); })
        .unwrap()
        .then([] { return Outcome::uploaded; })
        .onFailed([](const ServiceError &error) {
            const int status = error.status();
            if (status == 401)
                return Outcome::keep;
            if (status >= 400 && status <= 499 && status != 408 && status != 429)
                return Outcome::refused;
            return Outcome::retryLater;
        })
        .onFailed([] { return Outcome::retryLater; })
        .onCanceled([] { return Outcome::retryLater; })
        .then(this, [this, id](Outcome outcome) { return applyOutcome(id, outcome); })
        .unwrap();
}

QFuture<QString> AttachmentUploader::gatedSend(qint64 id, const QString &name, const PreparedUpload &prepared)
{
    return m_sends.add<QString>([this, id, name, prepared] {
        m_progress.sending(id, name, prepared.bytes.size());
        // The batch counters move on whatever the outcome, so a failed send never leaves
        // the status line busy.
        return postBytes(prepared)
            .onCanceled(this, []() -> QString { throw ServiceError(ServiceFailure::cancelled); })
            .then(this,
                  [this](QFuture<QString> sent) {
                      m_progress.finishOne();
                      return sent;
                  })
            .unwrap();
    });
}

QFuture<QString> AttachmentUploader::postBytes(const PreparedUpload &prepared)
{
    ServiceRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/upload");
    request.query.addQueryItem(QStringLiteral("ext"), prepared.ext);
    request.bytes = prepared.bytes;
    request.headers = {{"Content-Type", "application/octet-stream"},
                       {"Content-Length", QByteArray::number(prepared.bytes.size())}};
    request.sendTimeout = ServiceConfig::Millis(120'000);
    request.receiveTimeout = ServiceConfig::Millis(30'000);
    request.uploadProgress = [this](qint64 sent, qint64 total) { m_progress.tick(sent, total); };
    return m_client.send(request).then(this, [](const ServiceResponse &response) {
        const std::optional<QString> url = jsonText(response.body, "url");
        if (!isOkEnvelope(response.body) || !url)
            throw UploadAnswerError();
        return *url;
    });
}

QFuture<void> AttachmentUploader::applyOutcome(qint64 id, Outcome outcome)
{
    switch (outcome) {
    case Outcome::uploaded:
    case Outcome::refused:
        return changeQueue(id, QueueChange::remove);
    case Outcome::retryLater:
        return changeQueue(id, QueueChange::addTry);
    case Outcome::keep:
        break;
    }
    return readyFuture();
}

QFuture<void> AttachmentUploader::changeQueue(qint64 id, QueueChange change)
{
    return m_queueSteps.add<void>([this, id, change] {
        return m_store.readSetting(kUploadQueueKey)
            .then(this,
                  [this, id, change](const std::optional<QString> &text) {
                      UploadQueue queue = decodeUploadQueue(text.value_or(QString()));
                      if (change == QueueChange::addTry) {
                          ++queue[id];
                      } else if (queue.erase(id) == 0) {
                          return readyFuture();
                      }
                      return m_store.writeSetting(kUploadQueueKey, encodeUploadQueue(queue));
                  })
            .unwrap();
    });
}

QFuture<void> AttachmentUploader::retryPending()
{
    if (currentToken().isEmpty())
        return readyFuture();
    QFuture<void> pass =
        m_store.readSetting(kUploadQueueKey)
            .then(this,
                  [this](const std::optional<QString> &text) {
                      UploadQueue queue = decodeUploadQueue(text.value_or(QString()));
                      const QList<qint64> ids = retryableIds(queue);
                      if (ids.isEmpty())
                          return readyFuture();
                      return m_store.getAttachments(ids)
                          .then(this,
                                [this, queue](const QList<Attachment> &rows) { return retryFrom(rows, 0, queue); })
                          .unwrap();
                  })
            .unwrap();
    return settleQuietly(pass);
}

QFuture<void> AttachmentUploader::retryFrom(QList<Attachment> rows, qsizetype index, UploadQueue queue)
{
    for (; index < rows.size(); ++index) {
        const Attachment &row = rows[index];
        // Whether the file has bytes is found when the attempt reads it, off this thread.
        if (!isRetryCandidate(row, queue))
            continue;
        // The retry pass goes on after this attempt, whatever its outcome.
        return settleQuietly(attempt(row))
            .then(this,
                  [this, rows = std::move(rows), index, queue = std::move(queue)]() mutable {
                      return retryFrom(std::move(rows), index + 1, std::move(queue));
                  })
            .unwrap();
    }
    return readyFuture();
}
