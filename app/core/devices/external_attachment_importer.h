#pragma once

#include "core/attachments/attachment_draft.h"
#include "core/devices/external_dropped_file.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AttachmentUploadService;
class TaskAttachmentRows;

// What one import did with its files.
struct ExternalImportOutcome
{
    int imported = 0;             // files that became attachments
    int oversized = 0;            // files refused for their size
    int refused = 0;              // files refused for their name or type, or as programs by what they are
    QList<qint64> attachmentIds;  // the new attachment rows, in input order
    bool taskMissing = false;     // the task does not exist or is in the recycle bin: nothing written
    int leftInRoot = 0;           // of the imported cabinet files, those whose folder was gone
                                  // when they were filed: they lie in the cabinet's root
    int systemFiles = 0;          // files in /proc, /sys or /dev (or links into them), never read

    friend bool operator==(const ExternalImportOutcome &, const ExternalImportOutcome &) = default;
};

// Turns dropped and shared-in files into attachments of one task, or into cabinet files of
// one folder: refuses executable types and programs (by what they are, whatever their name)
// and files over 20 MiB, stores each other file in the
// attachment store, inserts its row, offers it to the upload service, and can link the first
// new attachment to a checklist entry of the task. A task that does not exist or is in the
// recycle bin gets nothing, and no row is written without its owner. Files are handled one at
// a time, in order; the database and upload steps may finish on any thread, the importer
// continues on its own.
class ExternalAttachmentImporter : public QObject
{
    Q_OBJECT

public:
    ExternalAttachmentImporter(TaskAttachmentRows &rows, AttachmentUploadService &upload,
                               StoreAttachmentBytes storeBytes = defaultAttachmentStore(), QObject *parent = nullptr);

    // Never fails for a bad file: a refused, oversized or system file is counted, and a file whose
    // store, insert or upload step fails is left out of every count. With checklistRowId,
    // the first new attachment is added to that checklist entry (nothing when the task is
    // gone); a failure of that step fails the future.
    QFuture<ExternalImportOutcome> importFiles(const QList<ExternalDroppedFile> &files, qint64 taskId,
                                               const std::optional<QString> &checklistRowId = std::nullopt);

    // The same screening and steps for cabinet files (no task, no module record), each
    // filed into the folder before it is offered for upload; an empty folder id leaves them
    // in the cabinet's root, and so does a folder deleted meanwhile (counted in leftInRoot).
    QFuture<ExternalImportOutcome> importFilesToFolder(const QList<ExternalDroppedFile> &files,
                                                       const QString &folderId);

private:
    struct Run;
    void importNext(const std::shared_ptr<Run> &run);
    void finish(const std::shared_ptr<Run> &run);

    TaskAttachmentRows &m_rows;
    AttachmentUploadService &m_upload;
    StoreAttachmentBytes m_storeBytes;
};
