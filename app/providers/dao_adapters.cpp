#include "providers/dao_adapters.h"

#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/attachments/attachment_upload_service.h"
#include "core/db/settings_row.h"
#include "core/tasks/task_list_edits.h"
#include "providers/task_detail_attachment_ops.h"

#include <QPointer>

QFuture<bool> TaskDaoAttachmentRows::taskTakesAttachments(qint64 taskId)
{
    if (taskId <= 0)
        return QtFuture::makeReadyFuture(false);
    return m_db.taskDao().getById(taskId).then(
        [](const std::optional<Task> &task) { return task.has_value() && !task->deletedAt().has_value(); });
}

QFuture<std::pair<qint64, bool>> TaskDaoAttachmentRows::insertIntoFolder(const AttachmentDraft &draft,
                                                                         const QString &folderId)
{
    return m_db.cabinetDao().insertFileIntoFolder(attachmentRowOf(draft), folderId);
}

QFuture<qint64> TaskDaoAttachmentRows::insertAttachment(const AttachmentDraft &draft)
{
    return m_db.taskDao().insertAttachment(attachmentRowOf(draft));
}

QFuture<void> TaskDaoAttachmentRows::offerForUpload(qint64 attachmentId, AttachmentUploadService &upload)
{
    AttachmentUploadService *service = &upload;
    return m_db.taskDao()
        .getAttachment(attachmentId)
        .then(&m_db,
              [service](const std::optional<Attachment> &row) {
                  return row ? service->onAttachmentSaved(*row) : QtFuture::makeReadyFuture();
              })
        .unwrap();
}

QFuture<std::optional<QString>> TaskDaoAttachmentRows::taskChecklist(qint64 taskId)
{
    return m_db.taskDao().getById(taskId).then([](const std::optional<Task> &task) -> std::optional<QString> {
        if (!task)
            return std::nullopt;
        return task->checklist().value_or(QString());
    });
}

QFuture<void> TaskDaoAttachmentRows::saveChecklist(qint64 taskId, const QList<ChecklistItem> &items)
{
    return m_db.taskDao().saveChecklist(taskId, items);
}

QFuture<void> TaskDaoAttachmentRows::linkChecklistImage(qint64 taskId, const QString &rowId, qint64 attachmentId)
{
    return editTaskChecklist(
               m_db, taskId,
               [rowId, attachmentId](const QList<ChecklistItem> &items) -> std::optional<QList<ChecklistItem>> {
                   return ChecklistItem::attachImage(items, rowId, attachmentId);
               })
        .then([](ListEditOutcome) {});
}

QFuture<std::optional<QString>> TaskDaoUploadStore::readSetting(const QString &key)
{
    return m_db.run([key](SqlConnection &c) { return readSettingValue(c, key); });
}

QFuture<void> TaskDaoUploadStore::writeSetting(const QString &key, const QString &value)
{
    return m_db.run([key, value](SqlConnection &c) { writeSettingValue(c, key, value); });
}

QFuture<void> TaskDaoUploadStore::updateAttachmentRemoteUrl(qint64 id, const QString &url)
{
    return m_db.taskDao().updateAttachmentRemoteUrl(id, url);
}

QFuture<QList<Attachment>> TaskDaoUploadStore::getAttachments(const QList<qint64> &ids)
{
    return m_db.taskDao().getAttachments(ids).then(
        [](const std::vector<Attachment> &rows) { return QList<Attachment>(rows.begin(), rows.end()); });
}
