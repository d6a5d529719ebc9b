#include "core/attachments/attachment_upload_service.h"

#include "core/platform/ready_future.h"

QFuture<void> NoAttachmentUpload::onAttachmentSaved(const Attachment &)
{
    return readyFuture();
}
