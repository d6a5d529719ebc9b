#include "pages/tasks/detail/cards/task_detail_evidence_state.h"

#include "core/attachments/attachment_collection.h"
#include "core/attachments/attachment_pickers.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/attachment_remote_image.h"
#include "platform/media_module.h"
#include "platform/qt_file_dialogs.h"
#include "design_system/app_toast.h"
#include "providers/attachment_opening.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <optional>

TaskDetailEvidenceState::TaskDetailEvidenceState(QObject *parent) : TaskDetailBase(parent) {}

TaskDetailEvidenceState::~TaskDetailEvidenceState() = default;

void TaskDetailEvidenceState::attached()
{
    connect(&providers()->tasks().taskStagesCacheProvider(), &TaskStagesCacheNotifier::stateChanged, this,
            &TaskDetailEvidenceState::rebuild);
    // Pictures only on the service show while someone is signed in.
    connect(providers()->account().authStateProvider(), &AuthController::stateChanged, this,
            &TaskDetailEvidenceState::rebuild);
}

void TaskDetailEvidenceState::setStageId(const QString &stageId)
{
    if (stageId == m_stageId)
        return;
    m_stageId = stageId;
    emit stageIdChanged();
    rebuild();
}

bool TaskDetailEvidenceState::outdoor() const
{
    const Task *row = task();
    return row && isOutdoorCategory(row->category());
}

QString TaskDetailEvidenceState::emptyHint() const
{
    return outdoor() ? QStringLiteral("暂无现场照片 · 用上方「现场拍照」留档")
                     : QStringLiteral("暂无附件 · 拍照、截图或导入文件留档");
}

void TaskDetailEvidenceState::rebuild()
{
    if (!providers())
        return;
    followTaskAttachments();
    std::optional<TaskStageRecord> record;
    if (!m_stageId.isEmpty())
        record = providers()->tasks().taskStagesCacheProvider().record(QString::number(taskId()));
    QList<AttachmentTileEntry> tiles;
    if (const auto *attachments = taskAttachments()) {
        for (const Attachment &attachment : *attachments) {
            if (record && effectiveAttachmentStageId(*record, attachment.id()) != m_stageId)
                continue;
            tiles.append({attachment.id(), attachment.name(), attachment.isImage(),
                          providers()->account().attachmentPictureUrl(attachment)});
        }
    }
    m_model.setTiles(tiles);
    emit changed();
}

void TaskDetailEvidenceState::pick(const QString &source)
{
    if (!providers())
        return;
    ProviderContainer *container = providers();
    const qint64 id = taskId();
    const bool outdoorTask = outdoor();
    const QString stageId =
        !m_stageId.isEmpty() && container->tasks().taskStagesCacheProvider().record(QString::number(id)) ? m_stageId
                                                                                                         : QString();
    QPointer<TaskDetailEvidenceState> self(this);
    const auto fail = [self](const QString &error) {
        if (self)
            self->showToast(QStringLiteral("导入失败：") + error, kToastErrorIcon);
    };
    settleFuture(
        pickAttachmentFile(source, camera(), files(), container->foundation().clock()), this,
        [this, container, id, stageId, source, outdoorTask, fail](const std::optional<PickedFile> &file) {
            if (!file)
                return;
            AttachmentDraft draft;
            try {
                draft = importAttachmentBytes(file->bytes, file->name, id, std::nullopt, {}, defaultAttachmentStore());
            } catch (const std::exception &e) {
                fail(QString::fromUtf8(e.what()));
                return;
            }
            QPointer<ProviderContainer> containerRef(container);
            QFuture<void> saved =
                insertAttachmentDraft(*container, draft)
                    .then(container,
                          [containerRef, id, stageId](qint64 attachmentId) {
                              if (!containerRef)
                                  return QtFuture::makeReadyFuture();
                              offerAttachmentForUpload(*containerRef, attachmentId);
                              return bindAttachmentsToStage(*containerRef, id, {attachmentId}, stageId);
                          })
                    .unwrap();
            settleFuture(
                saved, this,
                [this, id, source, outdoorTask] {
                    if (outdoorTask && source != QLatin1String("file")) {
                        showToast(attachmentCollectionToastText(id), kToastSuccessIcon);
                        return;
                    }
                    const QString label = source == QLatin1String("camera")    ? QStringLiteral("拍照")
                                          : source == QLatin1String("gallery") ? QStringLiteral("相册")
                                                                               : QStringLiteral("文件");
                    showToast(QStringLiteral("已添加附件（") + label + QStringLiteral("）"), kToastSuccessIcon);
                },
                fail);
        },
        fail);
}

void TaskDetailEvidenceState::recognizeText()
{
    showToast(QStringLiteral("当前平台不支持文字识别"), kToastInfoIcon);
}

QString TaskDetailEvidenceState::nameOf(double attachmentId) const
{
    for (const AttachmentTileEntry &tile : m_model.tiles()) {
        if (tile.id == qint64(attachmentId))
            return tile.name;
    }
    return QString();
}

const Attachment *TaskDetailEvidenceState::attachmentOf(double attachmentId) const
{
    if (const auto *attachments = taskAttachments()) {
        for (const Attachment &attachment : *attachments) {
            if (attachment.id() == qint64(attachmentId))
                return &attachment;
        }
    }
    return nullptr;
}

void TaskDetailEvidenceState::open(double attachmentId)
{
    const Attachment *attachment = attachmentOf(attachmentId);
    if (attachment && playsAsRecording(*attachment)) {
        emit playerRequested(attachment->name(), attachment->path());
        return;
    }
    for (const AttachmentTileEntry &tile : m_model.tiles()) {
        if (tile.id == qint64(attachmentId))
            emit zoomRequested(attachmentId, tile.name, wholePictureUrl(tile.thumbUrl));
    }
}

bool TaskDetailEvidenceState::opensWithSystem(double attachmentId) const
{
    const Attachment *attachment = attachmentOf(attachmentId);
    return attachment && ::opensWithSystem(*attachment);
}

void TaskDetailEvidenceState::openWithSystem(double attachmentId)
{
    const Attachment *attachment = attachmentOf(attachmentId);
    if (!attachment || !providers())
        return;
    AppToast *appToast = toast();
    if (!appToast)
        return;
    // Said by the app-wide toast, also when the answer comes after the detail has closed.
    onFutureResult(openAttachmentWithSystem(*providers(), *attachment), appToast, [appToast](const QString &refused) {
        if (!refused.isEmpty())
            appToast->show(refused, AppToast::Options{kToastErrorIcon, {}, {}});
    });
}

QString TaskDetailEvidenceState::deletePrompt(double attachmentId) const
{
    return QStringLiteral("删除「") + nameOf(attachmentId) + QStringLiteral("」？文件本体将一并移除。");
}

void TaskDetailEvidenceState::deleteAttachment(double attachmentId)
{
    if (!providers())
        return;
    deleteTaskAttachments(*providers(), taskId(), {qint64(attachmentId)})
        .onFailed(this, [this](const std::exception &e) {
            showToast(QStringLiteral("删除失败：") + QString::fromUtf8(e.what()), kToastErrorIcon);
        });
}

ImagePicker &TaskDetailEvidenceState::camera()
{
    if (!m_camera) {
        m_ownCamera = MediaModule::camera();
        m_camera = m_ownCamera.get();
    }
    return *m_camera;
}

FileOpenPicker &TaskDetailEvidenceState::files()
{
    if (!m_files) {
        m_ownFiles = std::make_unique<QtFileOpenPicker>();
        m_files = m_ownFiles.get();
    }
    return *m_files;
}
