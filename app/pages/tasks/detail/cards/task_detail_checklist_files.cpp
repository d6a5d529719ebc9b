// The checklist card's steps that touch attachment files: deleting a row with its linked files,
// deleting a row's linked files, linking a picked picture to a row, and turning pasted files
// into new rows.
#include "pages/tasks/detail/cards/task_detail_checklist_state.h"

#include "core/attachments/attachment_pickers.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/devices/external_attachment_importer.h"
#include "core/stages/task_stages_cache.h"
#include "design_system/app_toast.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QPointer>

#include <memory>
#include <algorithm>

// Deletes the attachments first and takes the row out only when that has worked, so after a
// failure the row is still there with its links. The continuation runs in the container's context
// rather than the card's, which lets the row go even if the card closes meanwhile.
void TaskDetailChecklistState::remove(const QString &rowId)
{
    if (!providers())
        return;
    const std::optional<ChecklistItem> item = shownItem(rowId);
    // Takes every id the row lists, without the check for existing attachments that linkedIds
    // makes. An unknown row gives an empty list.
    const QList<qint64> attIds = item ? item->attIds() : QList<qint64>();
    ProviderContainer *container = providers();
    const qint64 id = taskId();
    QPointer<ProviderContainer> containerRef(container);
    deleteTaskAttachments(*container, id, attIds)
        .then(container,
              [this, containerRef, id, rowId, self = QPointer<TaskDetailChecklistState>(this)] {
                  if (!containerRef)
                      return;
                  // Written as a function over the list because the edit may run after other
                  // changes. It drops the row by id from whatever list it is given, so those
                  // changes survive.
                  auto change = [rowId](const QList<ChecklistItem> &items) {
                      QList<ChecklistItem> out = items;
                      out.removeIf([&](const ChecklistItem &item) { return item.id() == rowId; });
                      return std::optional<QList<ChecklistItem>>(out);
                  };
                  // A living card goes through edit(), which reports a failure as a toast. Without
                  // the card the same change goes straight to the database helper.
                  if (self)
                      edit(id, change);
                  else
                      editTaskChecklist(containerRef->foundation().dbProvider(), id, change);
              })
        .onFailed(this, [this](const std::exception &e) { showToast(QString::fromUtf8(e.what()), kToastErrorIcon); });
}

// An empty result means there is nothing to ask about: the row is unknown or none of its
// attachments exists any more.
QString TaskDetailChecklistState::detachPrompt(const QString &rowId) const
{
    const std::optional<ChecklistItem> item = shownItem(rowId);
    if (!item)
        return QString();
    const QList<qint64> linked = linkedIds(*item);
    if (linked.isEmpty())
        return QString();
    QString firstName;
    if (const auto *attachments = taskAttachments()) {
        for (const Attachment &attachment : *attachments) {
            if (attachment.id() == linked.first())
                firstName = attachment.name();
        }
    }
    // Only two or more files get the count. With three files, the first being a.png, the question
    // starts 删除「a.png」 等3份; with one file it names just that file.
    const QString suffix =
        linked.size() >= 2 ? QStringLiteral(" 等") + QString::number(linked.size()) + QStringLiteral("份") : QString();
    return QStringLiteral("删除「") + firstName + QStringLiteral("」") + suffix
           + QStringLiteral("？文件本体将一并移除；子任务文字保留。");
}

void TaskDetailChecklistState::detachImages(const QString &rowId)
{
    if (!providers())
        return;
    const std::optional<ChecklistItem> item = shownItem(rowId);
    if (!item)
        return;
    const QList<qint64> linked = linkedIds(*item);
    if (linked.isEmpty())
        return;
    // The task id is fixed now, since the card may show another task by the time the files are
    // deleted.
    const qint64 id = taskId();
    QPointer<TaskDetailChecklistState> self(this);
    deleteTaskAttachments(*providers(), id, linked)
        .then(this,
              [this, id, rowId, linked] {
                  // Runs only after the files are deleted, and passes on just the ids that were
                  // deleted. A picture linked to the row in the meantime is not among them.
                  edit(id, [rowId, linked](const QList<ChecklistItem> &items) {
                      return std::optional<QList<ChecklistItem>>(ChecklistItem::detachImages(items, rowId, linked));
                  });
              })
        .onFailed(this, [this](const std::exception &e) { showToast(QString::fromUtf8(e.what()), kToastErrorIcon); });
}

// Runs a chain of steps: pick a file, turn its bytes into a draft, insert the attachment, link it
// to the row, offer it for upload. A failure at any point ends in the same error toast.
void TaskDetailChecklistState::addImage(const QString &rowId, const QString &source)
{
    if (!providers())
        return;
    ProviderContainer *container = providers();
    // Task and container are taken before the picker opens, so the picture goes to the task it was
    // started from, however long the choice takes.
    const qint64 id = taskId();
    QPointer<TaskDetailChecklistState> self(this);
    const auto fail = [self](const QString &error) {
        if (self)
            self->showToast(QStringLiteral("添加图片失败：") + error, kToastErrorIcon);
    };
    settleFuture(
        pickAttachmentFile(source, camera(), files(), container->foundation().clock()), this,
        [this, container, id, rowId, source, fail](const std::optional<PickedFile> &file) {
            // No file means no choice was made, so it ends quietly without a toast.
            if (!file)
                return;
            AttachmentDraft draft;
            // This import reports errors by throwing. The throw happens inside a result callback,
            // where the future's own failure handler would not see it, so it is turned into the
            // toast here.
            try {
                draft = importAttachmentBytes(file->bytes, file->name, id, std::nullopt, {}, defaultAttachmentStore());
            } catch (const std::exception &e) {
                fail(QString::fromUtf8(e.what()));
                return;
            }
            QPointer<ProviderContainer> containerRef(container);
            // The database steps run in the container's context and so do not depend on the card;
            // only the toasts do. The linking step returns a future itself, and unwrap makes the
            // next step wait for that inner future.
            QFuture<void> linked =
                insertAttachmentDraft(*container, draft)
                    .then(container,
                          [containerRef, id, rowId](qint64 attachmentId) {
                              // The link is added to the list as it stands at the time of the
                              // edit. The edit's own outcome is replaced by the attachment id,
                              // which the upload step needs.
                              return editTaskChecklist(containerRef->foundation().dbProvider(), id,
                                                       [rowId, attachmentId](const QList<ChecklistItem> &items) {
                                                           return std::optional<QList<ChecklistItem>>(
                                                               ChecklistItem::attachImage(items, rowId, attachmentId));
                                                       })
                                  .then([attachmentId](ListEditOutcome) { return attachmentId; });
                          })
                    .unwrap()
                    .then(container, [containerRef](qint64 attachmentId) {
                        // Comes last, so an attachment is offered only after its link to the row
                        // has been stored.
                        if (containerRef)
                            offerAttachmentForUpload(*containerRef, attachmentId);
                    });
            settleFuture(
                linked, this,
                [this, source] {
                    showToast(source == QLatin1String("camera") ? QStringLiteral("已添加子任务图片（拍照）")
                                                                : QStringLiteral("已添加子任务图片"),
                              kToastSuccessIcon);
                },
                fail);
        },
        fail);
}

QString TaskDetailChecklistState::pastedRowText(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("粘贴截图");
    // Cuts at the last dot, but only when something stands before it: shot.png gives shot, a.b.jpg
    // gives a.b, and .png stays as it is because its dot is at position 0. A blank name never gets
    // this far.
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? trimmed.left(dot) : trimmed;
}

void TaskDetailChecklistState::setPasteBusy(bool busy)
{
    if (busy == m_pasteBusy)
        return;
    m_pasteBusy = busy;
    emit pasteBusyChanged();
}

// Imports the files and makes one new row for each imported attachment. Returns false when another
// paste is running or the card has no providers, and true once the work has started; the result
// itself is told by a toast.
bool TaskDetailChecklistState::pasteIntoNewRow(const QList<ExternalDroppedFile> &files, int unreadable)
{
    if (m_pasteBusy || !providers())
        return false;
    // Blocks a second paste until one of the two callbacks at the end clears it, so both of them
    // have to do so.
    setPasteBusy(true);
    ProviderContainer *container = providers();
    const qint64 id = taskId();
    // The stage is fixed at the time of the paste, so switching stages during the import does not
    // scatter the rows.
    const QString stageId = m_stageId;
    // Files are bound to a stage only if one is set and the task has a cached stage record.
    // Without the record the new rows still carry the stage id.
    const bool staged =
        !stageId.isEmpty() && container->tasks().taskStagesCacheProvider().record(QString::number(id)).has_value();
    // Files beyond the limit are not imported, only counted for the closing note. Two files over
    // the limit give an excess of 2; a shorter list is taken whole and gives 0.
    const QList<ExternalDroppedFile> taken = files.mid(0, kImportFileLimit);
    const int excess = int(std::max<qsizetype>(0, files.size() - kImportFileLimit));
    QPointer<ProviderContainer> containerRef(container);
    // The steps below hand on other types, so the import result is kept here for them and for the
    // closing toast.
    auto outcome = std::make_shared<ExternalImportOutcome>();
    QFuture<void> work =
        container->devices()
            .externalAttachmentImporterProvider()
            .importFiles(taken, id)
            .then(container,
                  [containerRef, outcome, id](const ExternalImportOutcome &result) {
                      *outcome = result;
                      // An empty result of the same type lets the chain run on to its normal end,
                      // where the toast explains why nothing was imported.
                      if (!containerRef || result.attachmentIds.isEmpty())
                          return QtFuture::makeReadyFuture(std::vector<Attachment>());
                      return containerRef->foundation().dbProvider().taskDao().getAttachments(result.attachmentIds);
                  })
            .unwrap()
            .then(container,
                  [containerRef, outcome, id, stageId, staged](const std::vector<Attachment> &attachments) {
                      if (!containerRef || outcome->attachmentIds.isEmpty())
                          return QtFuture::makeReadyFuture();
                      QList<ChecklistItem> added;
                      // Goes by the imported ids rather than the records read back, which keeps
                      // the import order. An id without a record still gets a row, and its empty
                      // name becomes the default text.
                      for (qint64 attachmentId : outcome->attachmentIds) {
                          QString name;
                          for (const Attachment &a : attachments) {
                              if (a.id() == attachmentId)
                                  name = a.name();
                          }
                          added << ChecklistItem(ChecklistItem::newId(containerRef->foundation().clock()),
                                                 pastedRowText(name), false, std::nullopt, {attachmentId},
                                                 stageId.isEmpty() ? std::nullopt : std::optional<QString>(stageId));
                      }
                      // Binding to the stage comes before the rows are stored. When there is
                      // nothing to bind, a finished future keeps the rest of the chain the same.
                      QFuture<void> bound =
                          staged ? bindAttachmentsToStage(*containerRef, id, outcome->attachmentIds, stageId)
                                 : QtFuture::makeReadyFuture();
                      return bound
                          .then(containerRef.data(),
                                [containerRef, id, added] {
                                    // All new rows are appended in one edit, to the list as it is
                                    // at that moment, so changes made during the import are kept.
                                    return editTaskChecklist(containerRef->foundation().dbProvider(), id,
                                                             [added](const QList<ChecklistItem> &items) {
                                                                 return std::optional<QList<ChecklistItem>>(items
                                                                                                            + added);
                                                             })
                                        .then([](ListEditOutcome) {});
                                })
                          .unwrap();
                  })
            .unwrap();
    QPointer<TaskDetailChecklistState> self(this);
    settleFuture(
        work, this,
        [this, outcome, excess, unreadable] {
            setPasteBusy(false);
            const QStringList notes = importSkipNotes(*outcome, excess, unreadable);
            const int n = outcome->imported;
            // An import can end without an error and still bring in nothing. The reason is chosen
            // in order: a missing task, then the notes on skipped files, then unreadable files.
            if (outcome->taskMissing || n == 0) {
                showToast(QStringLiteral("未导入图片 · ")
                              + (outcome->taskMissing ? QStringLiteral("任务不存在或已删除")
                                 : notes.isEmpty()    ? QStringLiteral("文件不可读")
                                                      : notes.join(QStringLiteral("、"))),
                          kToastInfoIcon);
                return;
            }
            const QString text =
                n == 1 ? QStringLiteral("已添加子任务图片（粘贴）")
                       : QStringLiteral("已添加 ") + QString::number(n) + QStringLiteral(" 张子任务图片（粘贴）");
            showToast(text + importSkipSuffix(*outcome, excess, unreadable), kToastSuccessIcon);
        },
        [this](const QString &error) {
            setPasteBusy(false);
            showToast(QStringLiteral("导入失败：") + error, kToastErrorIcon);
        });
    return true;
}
