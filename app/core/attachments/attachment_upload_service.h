#pragma once

#include <QFuture>

// The row of the attachments table; defined with the tables.
struct Attachment;

// Sends a just-saved attachment's file to the service's file store and records the address
// it returns. The future finishes when the attempt is over and never fails; files that are
// not to be sent (recordings, rows with an address, types other than images and PDF) are
// left alone by the service itself.
class AttachmentUploadService
{
public:
    virtual ~AttachmentUploadService() = default;
    virtual QFuture<void> onAttachmentSaved(const Attachment &row) = 0;
};

// Uploads nothing: stands in until the upload queue exists, and for a guest's device.
class NoAttachmentUpload final : public AttachmentUploadService
{
public:
    QFuture<void> onAttachmentSaved(const Attachment &row) override;
};
