#pragma once

#include <QObject>
#include <QString>

#include <optional>

// What the upload queue is doing: the file in flight (if any) with its bytes, and the
// counters of the current batch. batchTotal 0 means idle.
struct AttachmentUploadProgress
{
    std::optional<qint64> attachmentId;
    // Its file name; empty when nothing is in flight.
    QString fileName;
    qint64 sentBytes = 0;
    qint64 totalBytes = 0;
    int batchDone = 0;
    int batchTotal = 0;

    static AttachmentUploadProgress idle() { return {}; }
    bool hasFileInFlight() const { return attachmentId.has_value(); }

    // Share of the file in flight that has been sent; nothing without one.
    std::optional<double> fraction() const;
    // The fraction as "42%"; nothing without a file in flight.
    std::optional<QString> percentLabel() const;
    // The status line: "无进行中", "排队中 1/3", "<name> 42%（2/3）" or "<name> 上传中（2/3）".
    QString summaryLabel() const;

    bool operator==(const AttachmentUploadProgress &) const = default;
};

// sent / total kept within 0..1; nothing when total is below 1 or sent is negative.
std::optional<double> uploadFractionOf(qint64 sent, qint64 total);
// The fraction × 100 rounded, followed by "%"; nothing for no fraction.
std::optional<QString> uploadPercentLabelOf(std::optional<double> fraction);
// "done/total" with done kept within 0..total; empty when total is below 1.
QString uploadBatchLabelOf(int done, int total);

// Holds the upload progress for the sync status sheet and the attachment rows. Every
// change emits changed() once.
class AttachmentUploadProgressNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString summaryLabel READ summaryLabel NOTIFY changed)
    Q_PROPERTY(QString percentLabel READ percentLabel NOTIFY changed)
    // -1 while no file is in flight.
    Q_PROPERTY(double fraction READ fractionOrNone NOTIFY changed)
    // -1 while no file is in flight.
    Q_PROPERTY(qint64 attachmentId READ attachmentIdOrNone NOTIFY changed)
public:
    using QObject::QObject;

    const AttachmentUploadProgress &state() const { return m_state; }

    // One more upload joins the batch.
    void taskQueued();
    // A file starts going out.
    void sending(qint64 attachmentId, const QString &fileName, qint64 totalBytes);
    // Bytes of the file in flight have gone out; ignored when none is in flight.
    void tick(qint64 sentBytes, qint64 totalBytes);
    // The file in flight has finished, sent or not; the last one of a batch makes it idle.
    void finishOne();

    bool busy() const { return m_state.batchTotal > 0; }
    QString summaryLabel() const { return m_state.summaryLabel(); }
    QString percentLabel() const { return m_state.percentLabel().value_or(QString()); }
    double fractionOrNone() const { return m_state.fraction().value_or(-1.0); }
    qint64 attachmentIdOrNone() const { return m_state.attachmentId.value_or(-1); }

signals:
    void changed();

private:
    void set(AttachmentUploadProgress next);

    AttachmentUploadProgress m_state;
};
