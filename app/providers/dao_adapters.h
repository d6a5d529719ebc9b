#pragma once

#include "app_export.h"
#include "core/attachments/task_attachment_rows.h"
#include "core/sync/attachment_upload_store.h"

class AppDatabase;

// The database steps that the device services and the upload queue declare for themselves,
// answered by the application's database and its task data-access object.

// Attaching files to a task (the importer of dropped and shared-in files).
class LEDRA_APP_EXPORT TaskDaoAttachmentRows final : public TaskAttachmentRows
{
public:
    explicit TaskDaoAttachmentRows(AppDatabase &db) : m_db(db) {}

    QFuture<bool> taskTakesAttachments(qint64 taskId) override;
    QFuture<qint64> insertAttachment(const AttachmentDraft &draft) override;
    QFuture<std::pair<qint64, bool>> insertIntoFolder(const AttachmentDraft &draft, const QString &folderId) override;
    QFuture<void> offerForUpload(qint64 attachmentId, AttachmentUploadService &upload) override;
    QFuture<std::optional<QString>> taskChecklist(qint64 taskId) override;
    QFuture<void> saveChecklist(qint64 taskId, const QList<ChecklistItem> &items) override;
    QFuture<void> linkChecklistImage(qint64 taskId, const QString &rowId, qint64 attachmentId) override;

private:
    AppDatabase &m_db;
};

// The upload queue's settings row and attachment rows.
class LEDRA_APP_EXPORT TaskDaoUploadStore final : public AttachmentUploadStore
{
public:
    explicit TaskDaoUploadStore(AppDatabase &db) : m_db(db) {}

    QFuture<std::optional<QString>> readSetting(const QString &key) override;
    QFuture<void> writeSetting(const QString &key, const QString &value) override;
    QFuture<void> updateAttachmentRemoteUrl(qint64 id, const QString &url) override;
    QFuture<QList<Attachment>> getAttachments(const QList<qint64> &ids) override;

private:
    AppDatabase &m_db;
};
