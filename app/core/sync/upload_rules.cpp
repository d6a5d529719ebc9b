/*
 * Decides which attachments may be uploaded and keeps the retry queue as JSON text.
 * decodeUploadQueue turns the stored text into an id-to-count map, retryableIds and
 * isRetryCandidate judge against it, and encodeUploadQueue writes it back. Nothing here raises a
 * count or touches a file: the caller does both and passes in what it found.
 */
#include "core/sync/upload_rules.h"

#include "core/devices/recordings.h"

#include "core/db/attachments_table.h"
#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QSet>

#include <algorithm>

const QString kUploadQueueKey = QStringLiteral("attachment_upload_queue_v1");

namespace {

// The lower-cased text after the last dot of the last "/" component, when that dot is
// neither its first nor its last character.
std::optional<qint64> decimalInteger(const QString &text)
{
    bool ok = false;
    // Blanks around the number are allowed, but the rest must be a whole number: " 12 " gives 12,
    // while "12a" or a value beyond 64 bits gives nothing.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An attempt count as stored, kept within a range that counting up cannot overflow.
int countOf(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, 1'000'000));
}

}  // namespace

// Only the end of the name counts: "scan.pdf.txt" has no kind, and "a.JPEG" gives "jpg".
QString uploadableExtOf(const QString &name)
{
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return QStringLiteral("jpg");
    if (lower.endsWith(QLatin1String(".png")))
        return QStringLiteral("png");
    if (lower.endsWith(QLatin1String(".webp")))
        return QStringLiteral("webp");
    if (lower.endsWith(QLatin1String(".pdf")))
        return QStringLiteral("pdf");
    return {};
}

QString encodeUploadQueue(const UploadQueue &queue)
{
    OrderedJson document = OrderedJson::object();
    for (const auto &[id, tries] : queue)
        document[std::to_string(id)] = OrderedJson{{"tries", tries}};
    return JsonText::dump(document);
}

UploadQueue decodeUploadQueue(const QString &text)
{
    const std::optional<OrderedJson> document = JsonText::parse(text);
    if (!document || !document->is_object())
        return {};
    UploadQueue queue;
    for (auto it = document->begin(); it != document->end(); ++it) {
        // Keys that differ only in form, such as "7" and " 7", name the same id; the later one
        // overwrites the earlier.
        const std::optional<qint64> id = decimalInteger(QString::fromStdString(it.key()));
        if (!id)
            continue;
        const OrderedJson &value = it.value();
        if (value.is_object()) {
            const OrderedJson *tries = JsonText::member(value, "tries");
            // A missing or null count keeps the id queued with all its tries left.
            if (tries == nullptr || tries->is_null()) {
                queue[*id] = 0;
                continue;
            }
            const std::optional<qint64> count = JsonFields::truncatedInteger(*tries);
            // Gives up the entries already read as well, not just this one.
            if (!count)
                return {};
            queue[*id] = countOf(*count);
        } else {
            // Accepts a bare count in place of the object: {"5": 2} queues id 5 with 2 tries. Text
            // without an integer counts as 0 and still keeps the id queued.
            queue[*id] = countOf(decimalInteger(JsonText::textForm(value)).value_or(0));
        }
    }
    return queue;
}

QList<qint64> retryableIds(const UploadQueue &queue)
{
    QList<qint64> ids;
    for (const auto &[id, tries] : queue) {
        if (tries < kUploadMaxTries)
            ids.append(id);
    }
    return ids;
}

bool isRetryCandidate(const Attachment &row, const UploadQueue &queue)
{
    // Either the name or the path is enough to mark a recording, and it is ruled out even when
    // queued.
    if (isRecordingName(row.name()) || isRecordingName(row.path()))
        return false;
    const auto entry = queue.find(row.id());
    // A row that is not in the queue is no candidate, whatever its other fields say.
    if (entry == queue.end() || entry->second >= kUploadMaxTries)
        return false;
    // A null remote address and an empty one both mean not uploaded yet.
    return row.remoteUrl().value_or(QString()).isEmpty() && !uploadableExtOf(row.name()).isEmpty()
           && !row.path().isEmpty();
}

bool shouldAttemptUpload(const Attachment &row, const UploadQueue &queue, bool fileHasBytes)
{
    return isRetryCandidate(row, queue) && fileHasBytes;
}
