#pragma once

// A stand-in for the task data-access object's attachment steps: rows live in memory.

#include "core/attachments/attachment_upload_service.h"
#include "core/attachments/task_attachment_rows.h"
#include "core/platform/device_error.h"
#include "core/platform/ready_future.h"

#include <QHash>
#include <QList>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

class FakeTaskAttachmentRows final : public TaskAttachmentRows
{
public:
    QList<AttachmentDraft> inserted;
    QList<qint64> offered;  // ids handed to the upload service, in order
    QList<AttachmentUploadService *> offeredTo;
    QHash<qint64, QString> checklists;  // task id -> checklist text; absent = no task
    QList<std::pair<qint64, QList<ChecklistItem>>> savedChecklists;
    QSet<QString> failingNames;                 // inserts of these names fail
    QSet<qint64> goneTasks;                     // tasks missing or in the recycle bin
    QList<std::pair<qint64, QString>> filed;    // attachment id -> folder, in order
    QSet<QString> goneFolders;                  // folders deleted before their files are filed
    std::shared_ptr<QPromise<void>> heldOffer;  // when set, the next offer waits for it
    qint64 nextId = 100;

    QFuture<bool> taskTakesAttachments(qint64 taskId) override
    {
        return readyFuture(taskId > 0 && !goneTasks.contains(taskId));
    }

    // One write: the row goes in filed, or in the root when the folder is gone.
    QFuture<std::pair<qint64, bool>> insertIntoFolder(const AttachmentDraft &draft, const QString &folderId) override
    {
        if (failingNames.contains(draft.name)) {
            return failedFuture<std::pair<qint64, bool>>(
                std::make_exception_ptr(DeviceError(QStringLiteral("数据库写入失败"))));
        }
        inserted.append(draft);
        const qint64 id = nextId++;
        const bool intoFolder = !goneFolders.contains(folderId);
        if (intoFolder)
            filed.append({id, folderId});
        return QtConcurrent::run([id, intoFolder] { return std::pair(id, intoFolder); });
    }

    // Database answers come from a worker thread, as the real object's do.
    QFuture<qint64> insertAttachment(const AttachmentDraft &draft) override
    {
        if (failingNames.contains(draft.name)) {
            return failedFuture<qint64>(std::make_exception_ptr(DeviceError(QStringLiteral("数据库写入失败"))));
        }
        inserted.append(draft);
        const qint64 id = nextId++;
        return QtConcurrent::run([id] { return id; });
    }

    QFuture<void> offerForUpload(qint64 attachmentId, AttachmentUploadService &upload) override
    {
        offered.append(attachmentId);
        offeredTo.append(&upload);
        if (heldOffer) {
            auto held = std::exchange(heldOffer, nullptr);
            return held->future();
        }
        return readyFuture();
    }

    QFuture<std::optional<QString>> taskChecklist(qint64 taskId) override
    {
        const auto found = checklists.constFind(taskId);
        return readyFuture(found == checklists.cend() ? std::optional<QString>() : *found);
    }

    QFuture<void> saveChecklist(qint64 taskId, const QList<ChecklistItem> &items) override
    {
        savedChecklists.append({taskId, items});
        return readyFuture();
    }

    QFuture<void> linkChecklistImage(qint64 taskId, const QString &rowId, qint64 attachmentId) override
    {
        const auto found = checklists.constFind(taskId);
        if (found == checklists.cend())
            return readyFuture();
        return saveChecklist(taskId,
                             ChecklistItem::attachImage(ChecklistItem::listFromJson(*found), rowId, attachmentId));
    }
};
