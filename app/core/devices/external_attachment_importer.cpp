#include "core/devices/external_attachment_importer.h"

#include "core/attachments/attachment_upload_service.h"
#include "core/files/external_file_rules.h"
#include "core/attachments/task_attachment_rows.h"
#include "core/models/checklist_item.h"
#include "core/platform/worker.h"

#include <QPromise>

struct ExternalAttachmentImporter::Run
{
    QList<ExternalDroppedFile> files;
    std::optional<qint64> taskId;  // the task's files, or else
    QString folderId;              // cabinet files of this folder
    std::optional<QString> checklistRowId;
    qsizetype next = 0;
    ExternalImportOutcome outcome;
    QPromise<ExternalImportOutcome> promise;
};

ExternalAttachmentImporter::ExternalAttachmentImporter(TaskAttachmentRows &rows, AttachmentUploadService &upload,
                                                       StoreAttachmentBytes storeBytes, QObject *parent)
    : QObject(parent), m_rows(rows), m_upload(upload), m_storeBytes(std::move(storeBytes))
{
}

QFuture<ExternalImportOutcome> ExternalAttachmentImporter::importFiles(const QList<ExternalDroppedFile> &files,
                                                                       qint64 taskId,
                                                                       const std::optional<QString> &checklistRowId)
{
    auto run = std::make_shared<Run>();
    run->files = files;
    run->taskId = taskId;
    run->checklistRowId = checklistRowId;
    run->promise.start();
    QFuture<ExternalImportOutcome> result = run->promise.future();
    m_rows.taskTakesAttachments(taskId)
        .then(this,
              [this, run](bool live) {
                  if (live) {
                      importNext(run);
                      return;
                  }
                  run->outcome.taskMissing = true;
                  finish(run);
              })
        .onFailed(this, [this, run] {
            run->outcome.taskMissing = true;
            finish(run);
        });
    return result;
}

QFuture<ExternalImportOutcome> ExternalAttachmentImporter::importFilesToFolder(const QList<ExternalDroppedFile> &files,
                                                                               const QString &folderId)
{
    auto run = std::make_shared<Run>();
    run->files = files;
    run->folderId = folderId;
    run->promise.start();
    QFuture<ExternalImportOutcome> result = run->promise.future();
    importNext(run);
    return result;
}

void ExternalAttachmentImporter::importNext(const std::shared_ptr<Run> &run)
{
    while (run->next < run->files.size()) {
        const ExternalDroppedFile file = run->files.at(run->next++);
        if (file.systemFile) {
            ++run->outcome.systemFiles;
            continue;
        }
        // A program is refused by what it is, whatever its name.
        if (file.refusedType()) {
            ++run->outcome.refused;
            continue;
        }
        switch (screenExternalFile(file.name, file.size)) {
        case ExternalFileVerdict::refusedType:
            ++run->outcome.refused;
            continue;
        case ExternalFileVerdict::oversized:
            ++run->outcome.oversized;
            continue;
        case ExternalFileVerdict::accepted:
            break;
        }
        if (!file.read)
            continue;  // its bytes were never loaded; nothing to store
        const StoreAttachmentBytes store = m_storeBytes;
        const std::optional<qint64> taskId = run->taskId;
        const QString folderId = run->folderId;
        runOnWorker([store, file, taskId] {
            return importAttachmentBytes(file.bytes, file.name, taskId, std::nullopt, {}, store);
        })
            // Each file carries whether it reached its folder (the root takes it when the
            // folder was deleted meanwhile). A cabinet file is written into its folder at once:
            // inserted first and filed after, it would lie in the root in between, for every
            // reader and for good when the program ends there.
            .then(this,
                  [this, folderId](const AttachmentDraft &draft) {
                      if (folderId.isEmpty())
                          return m_rows.insertAttachment(draft).then([](qint64 id) { return std::pair(id, true); });
                      return m_rows.insertIntoFolder(draft, folderId);
                  })
            .unwrap()
            .then(this,
                  [this](std::pair<qint64, bool> filed) {
                      return m_rows.offerForUpload(filed.first, m_upload).then([filed] { return filed; });
                  })
            .unwrap()
            .then(this,
                  [this, run](std::pair<qint64, bool> filed) {
                      run->outcome.attachmentIds.append(filed.first);
                      ++run->outcome.imported;
                      if (!filed.second)
                          ++run->outcome.leftInRoot;
                      importNext(run);
                  })
            .onFailed(this, [this, run] { importNext(run); });
        return;
    }
    finish(run);
}

void ExternalAttachmentImporter::finish(const std::shared_ptr<Run> &run)
{
    const auto settle = [run] {
        run->promise.addResult(run->outcome);
        run->promise.finish();
    };
    if (!run->taskId || !run->checklistRowId || run->outcome.attachmentIds.isEmpty()) {
        settle();
        return;
    }
    const qint64 firstId = run->outcome.attachmentIds.first();
    const QString rowId = *run->checklistRowId;
    m_rows.linkChecklistImage(*run->taskId, rowId, firstId).then(this, settle).onFailed(this, [run] {
        run->promise.setException(std::current_exception());
        run->promise.finish();
    });
}
