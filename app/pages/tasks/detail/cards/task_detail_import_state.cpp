#include "pages/tasks/detail/cards/task_detail_import_state.h"

#include "core/stages/task_stages_cache.h"
#include "pages/tasks/detail/cards/task_detail_checklist_state.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QList>

#include <memory>
#include <algorithm>

namespace {

// Every living import state, most recent last.
QList<TaskDetailImportState *> &liveStates()
{
    static QList<TaskDetailImportState *> states;
    return states;
}

}  // namespace

TaskDetailImportState::TaskDetailImportState(QObject *parent) : TaskDetailBase(parent)
{
    liveStates().append(this);
}

TaskDetailImportState::~TaskDetailImportState()
{
    liveStates().removeOne(this);
    if (m_registered && providers())
        providers()->devices().externalInputProvider().externalInputDeactivate(this);
}

TaskDetailImportState *TaskDetailImportState::forTask(ProviderContainer *providers, qint64 taskId)
{
    const QList<TaskDetailImportState *> &states = liveStates();
    for (auto it = states.crbegin(); it != states.crend(); ++it) {
        if ((*it)->providers() == providers && (*it)->taskId() == taskId)
            return *it;
    }
    return nullptr;
}

void TaskDetailImportState::attached()
{
    updateRegistration();
}

void TaskDetailImportState::setReceiving(bool receiving)
{
    if (receiving == m_receiving)
        return;
    m_receiving = receiving;
    emit receivingChanged();
    updateRegistration();
}

void TaskDetailImportState::updateRegistration()
{
    if (!providers())
        return;
    const Task *shown = task();
    const bool listen = m_receiving && taskId() > 0 && shown && !shown->deletedAt();
    if (listen == m_registered)
        return;
    ExternalInput &input = providers()->devices().externalInputProvider();
    if (listen) {
        m_registered = input.externalInputActivate(this);
        return;
    }
    input.externalInputDeactivate(this);
    m_registered = false;
    if (m_dropHover) {
        m_dropHover = false;
        emit dropHoverChanged();
    }
}

void TaskDetailImportState::leavingTask()
{
    m_pasteTarget.clear();
    m_checklist.clear();
}

void TaskDetailImportState::setFocusedStageId(const QString &stageId)
{
    if (stageId == m_focusedStageId)
        return;
    m_focusedStageId = stageId;
    emit focusedStageIdChanged();
}

void TaskDetailImportState::setPasteTarget(const QString &target, TaskDetailChecklistState *checklist)
{
    m_pasteTarget = target;
    if (target == TaskDetailChecklistState::kPendingNewRow)
        m_checklist = checklist;
}

void TaskDetailImportState::clearPasteTarget(const QString &target)
{
    if (m_pasteTarget == target)
        m_pasteTarget.clear();
}

void TaskDetailImportState::forgetChecklist(TaskDetailChecklistState *checklist)
{
    if (m_checklist == checklist) {
        m_checklist.clear();
        if (m_pasteTarget == TaskDetailChecklistState::kPendingNewRow)
            m_pasteTarget.clear();
    }
}

void TaskDetailImportState::onExternalInput(const ExternalInputEvent &event)
{
    switch (event.kind) {
    case ExternalInputEventKind::dropHover:
        if (event.hovering != m_dropHover) {
            m_dropHover = event.hovering;
            emit dropHoverChanged();
        }
        return;
    case ExternalInputEventKind::dropFiles:
        importFiles(event.files, QStringLiteral("drop"), QString(), event.unreadable);
        return;
    case ExternalInputEventKind::pasteFiles:
        dispatchPaste(event.files, event.unreadable);
        return;
    }
}

void TaskDetailImportState::dispatchPaste(const QList<ExternalDroppedFile> &files, int unreadable)
{
    if (m_pasteTarget == TaskDetailChecklistState::kPendingNewRow && m_checklist
        && m_checklist->pasteIntoNewRow(files, unreadable))
        return;
    const QString rowId = m_pasteTarget == TaskDetailChecklistState::kPendingNewRow ? QString() : m_pasteTarget;
    importFiles(files, QStringLiteral("paste"), rowId, unreadable);
}

void TaskDetailImportState::setImporting(bool importing)
{
    if (importing == m_importing)
        return;
    m_importing = importing;
    emit importingChanged();
}

void TaskDetailImportState::importFiles(const QList<ExternalDroppedFile> &files, const QString &source,
                                        const QString &rowId, int unreadable)
{
    if ((files.isEmpty() && unreadable == 0) || m_importing || !providers() || taskId() <= 0)
        return;
    setImporting(true);
    ProviderContainer *container = providers();
    const qint64 id = taskId();
    const QList<ExternalDroppedFile> taken = files.mid(0, kImportFileLimit);
    const int overLimit = int(std::max<qsizetype>(0, files.size() - kImportFileLimit));
    const bool staged = !m_focusedStageId.isEmpty()
                        && container->tasks().taskStagesCacheProvider().record(QString::number(id)).has_value();
    const QString stageId = staged ? m_focusedStageId : QString();
    auto outcome = std::make_shared<ExternalImportOutcome>();
    QPointer<ProviderContainer> containerRef(container);
    QFuture<void> work = container->devices()
                             .externalAttachmentImporterProvider()
                             .importFiles(taken, id, rowId.isEmpty() ? std::nullopt : std::optional<QString>(rowId))
                             .then(container,
                                   [containerRef, outcome, id, stageId](const ExternalImportOutcome &result) {
                                       *outcome = result;
                                       if (!containerRef)
                                           return QtFuture::makeReadyFuture();
                                       return bindAttachmentsToStage(*containerRef, id, result.attachmentIds, stageId);
                                   })
                             .unwrap();
    settleFuture(
        work, this,
        [this, source, outcome, overLimit, rowId, unreadable] {
            setImporting(false);
            showToast(importToastText(source, *outcome, overLimit, !rowId.isEmpty(), unreadable),
                      outcome->imported == 0 ? kToastInfoIcon : kToastSuccessIcon);
        },
        [this](const QString &error) {
            setImporting(false);
            showToast(QStringLiteral("导入失败：") + error, kToastErrorIcon);
        });
}

QString TaskDetailImportState::importToastText(const QString &source, const ExternalImportOutcome &outcome,
                                               int overLimit, bool toChecklistRow, int unreadable)
{
    if (outcome.taskMissing)
        return QStringLiteral("未导入附件 · 任务不存在或已删除");
    const QStringList notes = importSkipNotes(outcome, overLimit, unreadable);
    const int n = outcome.imported;
    if (n == 0)
        return QStringLiteral("未导入附件 · ")
               + (notes.isEmpty() ? QStringLiteral("文件不可读") : notes.join(QStringLiteral("、")));
    const bool paste = source != QLatin1String("drop");
    const QString channel = paste ? QStringLiteral("粘贴") : QStringLiteral("拖入");
    QString text;
    if (toChecklistRow && paste)
        text = n == 1 ? QStringLiteral("已添加子任务图片（粘贴）")
                      : QStringLiteral("已添加 ") + QString::number(n) + QStringLiteral(" 张子任务图片（粘贴）");
    else
        text = n == 1 ? QStringLiteral("已添加附件（") + channel + QStringLiteral("）")
                      : QStringLiteral("已添加 ") + QString::number(n) + QStringLiteral(" 个附件（") + channel
                            + QStringLiteral("）");
    return text + importSkipSuffix(outcome, overLimit, unreadable);
}
