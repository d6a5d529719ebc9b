/*
 * Turns upload counters into fractions and labels, and holds the current state for the views. The
 * queue announces each upload, then reports its start, its bytes and its end; each step copies the
 * state, changes the copy and passes it to one setter, which alone stores it and signals.
 * Finishing the last upload of a batch resets everything to idle.
 */
#include "core/sync/attachment_upload_progress.h"

#include <cmath>

namespace {

constexpr int kNameLength = 18;

// A name of 20 characters comes out as its first 18 and an ellipsis.
QString shortName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() <= kNameLength)
        return trimmed;
    return trimmed.left(kNameLength) + QChar(0x2026);
}

}  // namespace

std::optional<double> uploadFractionOf(qint64 sent, qint64 total)
{
    // An unknown or zero size has no fraction, which also keeps the division from a zero divisor.
    if (total < 1 || sent < 0)
        return std::nullopt;
    return qBound(0.0, double(sent) / double(total), 1.0);
}

std::optional<QString> uploadPercentLabelOf(std::optional<double> fraction)
{
    if (!fraction)
        return std::nullopt;
    // Rounding can show 100% early: 999 of 1000 bytes gives 99.9, shown as 100%.
    return QString::number(qint64(std::round(*fraction * 100))) + QLatin1Char('%');
}

QString uploadBatchLabelOf(int done, int total)
{
    if (total < 1)
        return {};
    return QStringLiteral("%1/%2").arg(qBound(0, done, total)).arg(total);
}

std::optional<double> AttachmentUploadProgress::fraction() const
{
    if (!hasFileInFlight())
        return std::nullopt;
    return uploadFractionOf(sentBytes, totalBytes);
}

std::optional<QString> AttachmentUploadProgress::percentLabel() const
{
    if (!hasFileInFlight())
        return std::nullopt;
    return uploadPercentLabelOf(fraction());
}

QString AttachmentUploadProgress::summaryLabel() const
{
    if (batchTotal < 1)
        return QStringLiteral("无进行中");
    // The file in flight counts as the current one: 1 done of 3 shows 2/3 while sending and 1/3
    // while waiting. The lower bound avoids 0/3 before the first file starts.
    const int current = qBound(1, batchDone + (hasFileInFlight() ? 1 : 0), batchTotal);
    const QString batch = uploadBatchLabelOf(current, batchTotal);
    if (!hasFileInFlight())
        return QStringLiteral("排队中 ") + batch;
    const QString name = shortName(fileName);
    // A file of unknown size has no percentage and falls through to the wording without one.
    if (const std::optional<QString> percent = percentLabel())
        return name + QLatin1Char(' ') + *percent + QStringLiteral("（") + batch + QStringLiteral("）");
    return name + QStringLiteral(" 上传中（") + batch + QStringLiteral("）");
}

void AttachmentUploadProgressNotifier::set(AttachmentUploadProgress next)
{
    // An equal state emits nothing, so repeated ticks with the same bytes do not refresh the
    // views.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit changed();
}

void AttachmentUploadProgressNotifier::taskQueued()
{
    AttachmentUploadProgress next = m_state;
    ++next.batchTotal;
    set(std::move(next));
}

void AttachmentUploadProgressNotifier::sending(qint64 attachmentId, const QString &fileName, qint64 totalBytes)
{
    AttachmentUploadProgress next = m_state;
    next.attachmentId = attachmentId;
    next.fileName = fileName;
    next.sentBytes = 0;
    next.totalBytes = totalBytes;
    set(std::move(next));
}

void AttachmentUploadProgressNotifier::tick(qint64 sentBytes, qint64 totalBytes)
{
    // A tick arriving after its file finished would otherwise put byte counts into a state without
    // a file.
    if (!m_state.hasFileInFlight())
        return;
    AttachmentUploadProgress next = m_state;
    next.sentBytes = sentBytes;
    next.totalBytes = totalBytes;
    set(std::move(next));
}

void AttachmentUploadProgressNotifier::finishOne()
{
    // Going idle also zeroes the counters, so the next queued upload starts a new batch at 1
    // instead of extending the old one.
    if (m_state.batchDone + 1 >= m_state.batchTotal) {
        set(AttachmentUploadProgress::idle());
        return;
    }
    AttachmentUploadProgress next = m_state;
    // The file's fields are cleared while the batch goes on, so the status reads as queued until
    // the next file starts.
    next.attachmentId.reset();
    next.fileName.clear();
    next.sentBytes = 0;
    next.totalBytes = 0;
    ++next.batchDone;
    set(std::move(next));
}
