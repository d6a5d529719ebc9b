#include "providers/task_detail_attachment_ops.h"

#include "core/db/app_database.h"
#include "core/db/attachment_file.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/attachment_uploader.h"
#include "providers/provider_container.h"

#include <QPointer>
#include <QPromise>

#include <algorithm>
#include <memory>
#include <functional>

namespace {

// Runs step(i) for i = 0..count-1, each after the previous one finished; fails with the
// first failure.
void runInTurn(QObject *context, int count, std::function<QFuture<void>(int)> step,
               std::shared_ptr<QPromise<void>> done, int index = 0)
{
    if (index >= count) {
        done->finish();
        return;
    }
    step(index)
        .then(context, [context, count, step, done, index] { runInTurn(context, count, step, done, index + 1); })
        .onFailed(context, [done] {
            done->setException(std::current_exception());
            done->finish();
        });
}

QFuture<void> inTurn(QObject *context, int count, std::function<QFuture<void>(int)> step)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    runInTurn(context, count, std::move(step), done);
    return future;
}

}  // namespace

QFuture<void> deleteTaskAttachments(ProviderContainer &providers, qint64 taskId, const QList<qint64> &attachmentIds)
{
    AppDatabase *db = &providers.foundation().dbProvider();
    QPointer<TaskStagesCacheNotifier> cache(&providers.tasks().taskStagesCacheProvider());
    const QString taskText = QString::number(taskId);
    return inTurn(db, int(attachmentIds.size()), [db, cache, taskText, attachmentIds](int i) {
        const qint64 id = attachmentIds[i];
        return db->taskDao()
            .getAttachment(id)
            .then(db,
                  [db, cache, taskText, id](const std::optional<Attachment> &row) {
                      if (!row)
                          return QtFuture::makeReadyFuture();
                      const QString path = row->path();
                      return db->taskDao()
                          .deleteAttachment(id)
                          .then(db, [db, taskText, id] { return removeAttachmentBinding(*db, taskText, id); })
                          .unwrap()
                          .then(db, [cache, taskText, path](const std::optional<TaskStageRecord> &record) {
                              if (cache && record)
                                  cache->setTask(taskText, record);
                              deleteAttachmentFile(path);
                          });
                  })
            .unwrap();
    });
}

AttachmentsCompanion attachmentRowOf(const AttachmentDraft &draft)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(draft.name, draft.path);
    row.taskId = draft.taskId;
    row.moduleItemId = draft.moduleItemId;
    row.tags = draft.tags;
    row.isImage = draft.isImage;
    return row;
}

QFuture<qint64> insertAttachmentDraft(ProviderContainer &providers, const AttachmentDraft &draft)
{
    return providers.foundation().dbProvider().taskDao().insertAttachment(attachmentRowOf(draft));
}

void offerAttachmentForUpload(ProviderContainer &providers, qint64 attachmentId)
{
    QPointer<ProviderContainer> container(&providers);
    providers.foundation()
        .dbProvider()
        .taskDao()
        .getAttachment(attachmentId)
        .then(&providers, [container](const std::optional<Attachment> &row) {
            if (container && row)
                container->sync().attachmentUploadProvider().onAttachmentSaved(*row);
        });
}

QFuture<void> bindAttachmentsToStage(ProviderContainer &providers, qint64 taskId, const QList<qint64> &attachmentIds,
                                     const QString &stageId)
{
    if (stageId.isEmpty() || attachmentIds.isEmpty())
        return QtFuture::makeReadyFuture();
    AppDatabase *db = &providers.foundation().dbProvider();
    QPointer<TaskStagesCacheNotifier> cache(&providers.tasks().taskStagesCacheProvider());
    const QString taskText = QString::number(taskId);
    return inTurn(db, int(attachmentIds.size()), [db, cache, taskText, attachmentIds, stageId](int i) {
        return setAttachmentStage(*db, taskText, attachmentIds[i], stageId)
            .then(db, [cache, taskText](const std::optional<TaskStageRecord> &record) {
                if (cache && record)
                    cache->setTask(taskText, record);
            });
    });
}

QStringList importSkipNotes(const ExternalImportOutcome &outcome, int overLimit, int unreadable)
{
    QStringList notes;
    if (outcome.oversized > 0)
        notes << QString::number(outcome.oversized) + QStringLiteral(" 个超 20MB");
    if (outcome.refused > 0)
        notes << QString::number(outcome.refused) + QStringLiteral(" 个类型不支持");
    if (overLimit > 0)
        notes << QString::number(overLimit) + QStringLiteral(" 个超出单次上限");
    if (unreadable > 0)
        notes << QString::number(unreadable) + QStringLiteral(" 个无法读取");
    if (outcome.systemFiles > 0)
        notes << QString::number(outcome.systemFiles) + QStringLiteral(" 个指向系统目录（/proc、/sys、/dev），不读取");
    return notes;
}

QString importSkipSuffix(const ExternalImportOutcome &outcome, int overLimit, int unreadable)
{
    const int left =
        outcome.oversized + outcome.refused + outcome.systemFiles + std::max(0, overLimit) + std::max(0, unreadable);
    if (left == 0)
        return QString();
    return QStringLiteral(" · 跳过 ") + QString::number(left) + QStringLiteral(" 项（")
           + importSkipNotes(outcome, overLimit, unreadable).join(QStringLiteral("、")) + QStringLiteral("）");
}
