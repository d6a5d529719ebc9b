/*
 * Carries out the attachment and checklist steps of a task by forwarding them to the task
 * data-access object. Each call returns a future, so callers must wait for one step before
 * starting another that depends on it.
 */
#include "core/logic/task_dao_attachment_rows.h"

#include "core/db/task_dao.h"
#include "core/logic/attachment_upload_service.h"
#include "core/platform/ready_future.h"

AttachmentsCompanion attachmentRowOf(const AttachmentDraft &draft)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(draft.name, draft.path);
    row.taskId = draft.taskId;
    row.moduleItemId = draft.moduleItemId;
    row.tags = draft.tags;
    row.isImage = draft.isImage;
    return row;
}

QFuture<qint64> TaskDaoAttachmentRows::insertAttachment(const AttachmentDraft &draft)
{
    return m_db.taskDao().insertAttachment(attachmentRowOf(draft));
}

QFuture<void> TaskDaoAttachmentRows::offerForUpload(qint64 attachmentId, AttachmentUploadService &upload)
{
    // The continuation returns a future of its own, and unwrap makes the outer one finish only
    // with it. The upload service is captured by reference and must outlive the lookup.
    return m_db.taskDao()
        .getAttachment(attachmentId)
        .then(&m_db, [&upload](const std::optional<Attachment> &row) {
            return row ? upload.onAttachmentSaved(*row) : readyFuture();
        })
        .unwrap();
}

QFuture<std::optional<QString>> TaskDaoAttachmentRows::taskChecklist(qint64 taskId)
{
    return m_db.taskDao().getById(taskId).then([](const std::optional<Task> &task) -> std::optional<QString> {
        if (!task)
            return std::nullopt;
        // An empty text means a task without a checklist; nothing means that the task does not
        // exist.
        return task->checklist().value_or(QString());
    });
}

QFuture<void> TaskDaoAttachmentRows::saveChecklist(qint64 taskId, const QList<ChecklistItem> &items)
{
    return m_db.taskDao().saveChecklist(taskId, items);
}
