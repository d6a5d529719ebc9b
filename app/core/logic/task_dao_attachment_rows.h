#pragma once

#include "core/logic/task_attachment_rows.h"

#include "core/db/attachments_table.h"

class AppDatabase;

// The attachment steps of a task answered by the database's task data-access object. The
// upload is offered on the database object's (the UI) thread.
class TaskDaoAttachmentRows final : public TaskAttachmentRows
{
public:
    explicit TaskDaoAttachmentRows(AppDatabase &db) : m_db(db) {}

    QFuture<qint64> insertAttachment(const AttachmentDraft &draft) override;
    QFuture<void> offerForUpload(qint64 attachmentId, AttachmentUploadService &upload) override;
    QFuture<std::optional<QString>> taskChecklist(qint64 taskId) override;
    QFuture<void> saveChecklist(qint64 taskId, const QList<ChecklistItem> &items) override;

private:
    AppDatabase &m_db;
};

// The attachments row of a draft, every column the draft carries.
AttachmentsCompanion attachmentRowOf(const AttachmentDraft &draft);
