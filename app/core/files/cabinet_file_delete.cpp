/*
 * Deletes the attachment through the database first and removes its local copy in a continuation,
 * which a failed deletion skips.
 */
#include "core/files/cabinet_file_delete.h"

#include "core/db/attachment_file.h"
#include "core/db/task_dao.h"

QFuture<void> deleteCabinetFile(AppDatabase &db, const Attachment &file)
{
    // Copied, because the continuation may run after the caller's file is gone.
    const QString path = file.path();
    return db.taskDao().deleteAttachment(file.id()).then([path] { deleteAttachmentFile(path); });
}
