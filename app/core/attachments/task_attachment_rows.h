#pragma once

#include "core/attachments/attachment_draft.h"
#include "core/models/checklist_item.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class AttachmentUploadService;

// The database steps of attaching files to a task or filing them in the cabinet, answered by the task data-access object
// (TaskDao). Each future may finish on any thread; failures carry a ready-to-show message.
class TaskAttachmentRows
{
public:
    virtual ~TaskAttachmentRows() = default;

    // True when the task exists and is not in the recycle bin.
    virtual QFuture<bool> taskTakesAttachments(qint64 taskId) = 0;
    // Inserts the attachments row and gives its id (TaskDao.insertAttachment).
    virtual QFuture<qint64> insertAttachment(const AttachmentDraft &draft) = 0;
    // Reads the row back (TaskDao.getAttachment) and, when it exists, hands it to
    // upload.onAttachmentSaved; finishes when that attempt is over.
    virtual QFuture<void> offerForUpload(qint64 attachmentId, AttachmentUploadService &upload) = 0;
    // Inserts the row of a cabinet file filed into the folder while the folder exists, in one
    // write (CabinetDao.insertFileIntoFolder): gives its id, and false when the folder is gone,
    // the file then lying in the cabinet's root.
    virtual QFuture<std::pair<qint64, bool>> insertIntoFolder(const AttachmentDraft &draft,
                                                              const QString &folderId) = 0;
    // The checklist column of the task (TaskDao.getById), or nothing when there is no such
    // task. A task without a checklist gives an empty text.
    virtual QFuture<std::optional<QString>> taskChecklist(qint64 taskId) = 0;
    // Writes the task's checklist (TaskDao.saveChecklist).
    virtual QFuture<void> saveChecklist(qint64 taskId, const QList<ChecklistItem> &items) = 0;
    // Adds the attachment id to the checklist entry's linked files, reading and writing the
    // checklist in one step so that no other change of it in between is lost; nothing when
    // the task is gone.
    virtual QFuture<void> linkChecklistImage(qint64 taskId, const QString &rowId, qint64 attachmentId) = 0;
};
