#pragma once

#include "core/attachments/attachment_upload_service.h"
#include "core/platform/future_sequence.h"
#include "core/platform/timer_source.h"
#include "core/sync/upload_bytes.h"
#include "core/sync/upload_rules.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class Attachment;
class AttachmentUploadProgressNotifier;
class AttachmentUploadStore;
class AuthController;
class ServiceClient;

// Sends attachment files (images and PDFs, never recordings) to the service's file store and
// writes the address it returns into the attachment row; the sync engine then carries the
// address to the other devices. Files go out strictly one at a time, in the order their
// attempts reached the sending step. Attachments that could not be sent wait in the retry
// queue (an app_settings row), with the count of failed or deferred attempts:
// - without a sign-in the attachment is queued and waits;
// - a 401 answer leaves the queue as it is (the service client's expiry report signs out);
// - a lasting refusal (4xx other than 408 and 429) and a file over the size limit (even
//   after re-encoding) drop it from the queue; the latter also calls onTooLarge;
// - every other failure adds one to its count; after three it waits for its row to be
//   saved again.
// Changes to the queue row run one at a time, so attempts that end together never lose a
// count. Queued attachments are retried 6 seconds after an account's token appears: at a
// sign-in, and when the uploader starts with an account already signed in. A retry pass
// loads only the queued rows. Files are read (and large images re-encoded) on a worker
// thread, one at a time in the order the attempts were made, never on the caller's thread.
class AttachmentUploader : public QObject, public AttachmentUploadService
{
    Q_OBJECT
public:
    // The wait between a token appearing and the retry of the queue.
    static constexpr int kRetryDelayMs = 6'000;
    // Reads a whole attachment file; nothing when it cannot. Called on a worker thread.
    using ReadFile = std::function<std::optional<QByteArray>(const QString &path)>;

    // Without readFile the files are read with readAttachmentBytes.
    AttachmentUploader(ServiceClient &client, AttachmentUploadStore &store, AttachmentUploadProgressNotifier &progress,
                       const AuthController &auth, TimerSource &timers, ReadFile readFile = {},
                       QObject *parent = nullptr);
    ~AttachmentUploader() override;

    // One attempt for a just-saved attachment row; finishes when the attempt is over and
    // never fails.
    QFuture<void> onAttachmentSaved(const Attachment &row) override;
    // Tries every queued attachment that may still be tried, one after another; nothing
    // without a signed-in token. Never fails.
    QFuture<void> retryPending();

    // Told the file name of an attachment that stays local because it is too large.
    void setOnTooLarge(std::function<void(const QString &fileName)> callback);

private:
    enum class Outcome { uploaded, refused, retryLater, keep };
    enum class QueueChange { addTry, remove };

    // What reading and preparing a file gave: nothing to send (no file, no bytes), the bytes
    // to send, or a failure of the preparation.
    struct ReadOutcome
    {
        bool hasBytes = false;
        bool failed = false;
        PreparedUpload prepared;
    };

    QString currentToken() const;
    void onAuthChanged();
    QFuture<void> attempt(const Attachment &row);
    QFuture<ReadOutcome> readAndPrepare(const QString &path, const QString &name);
    QFuture<void> upload(qint64 id, const QString &name, const ReadOutcome &read);
    QFuture<QString> gatedSend(qint64 id, const QString &name, const PreparedUpload &prepared);
    QFuture<QString> postBytes(const PreparedUpload &prepared);
    QFuture<void> applyOutcome(qint64 id, Outcome outcome);
    QFuture<void> changeQueue(qint64 id, QueueChange change);
    QFuture<void> retryFrom(QList<Attachment> rows, qsizetype index, UploadQueue queue);

    ServiceClient &m_client;
    AttachmentUploadStore &m_store;
    AttachmentUploadProgressNotifier &m_progress;
    const AuthController &m_auth;
    TimerSource &m_timers;
    ReadFile m_readFile;
    FutureSequence m_reads{this};
    FutureSequence m_sends{this};
    FutureSequence m_queueSteps{this};
    // Attachments whose attempt is past the checks and not finished: a second attempt for
    // one of them (a save during a retry pass) would send the file twice.
    QSet<qint64> m_inFlight;
    std::function<void(const QString &)> m_onTooLarge;
    bool m_hadToken = false;
    TimerSource::TimerId m_retryTimer = 0;
};
