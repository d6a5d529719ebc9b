#pragma once

#include <QList>
#include <QString>

#include <map>

class Attachment;

// Which attachment files go to the service's file store, and the retry queue of those that
// could not be sent yet. The queue is kept as JSON text in the app_settings row
// "attachment_upload_queue_v1": {"<attachment id>": {"tries": <failed or deferred attempts>}}.

// The largest file the service accepts, in bytes (20 MiB).
inline constexpr qint64 kUploadLimitBytes = 20'971'520;
// A queued attachment that has failed this many times waits for its row to be saved again.
inline constexpr int kUploadMaxTries = 3;

extern const QString kUploadQueueKey;

// Attachment id to attempt count, ordered by id.
using UploadQueue = std::map<qint64, int>;

// The kind the service stores a file as, from its name in any letter case: ".jpg" and
// ".jpeg" give "jpg", ".png" "png", ".webp" "webp", ".pdf" "pdf"; anything else gives an
// empty text (not uploaded).
QString uploadableExtOf(const QString &name);

QString encodeUploadQueue(const UploadQueue &queue);
// Lenient: text that is not a JSON object gives an empty queue; keys that are not decimal
// integers are skipped; an object value gives its "tries" (a number, truncated; 0 when
// missing), any other value the integer of its text form (0 when it has none). A "tries"
// that is there but not a number makes the whole document unreadable (empty queue).
UploadQueue decodeUploadQueue(const QString &text);

// The attachments a retry pass looks at: queued with fewer than three tries, by id.
QList<qint64> retryableIds(const UploadQueue &queue);
// Whether a retry pass tries this row, judged on the row alone: not a recording, queued with
// fewer than three tries, no remote address yet, an uploadable kind and a local path.
bool isRetryCandidate(const Attachment &row, const UploadQueue &queue);
// Whether a retry pass sends this row: a retry candidate whose file has bytes.
bool shouldAttemptUpload(const Attachment &row, const UploadQueue &queue, bool fileHasBytes);
