#include "pages/tasks/attachments/attachment_preview_state.h"

#include "core/auth/auth_controller.h"
#include "core/db/app_database.h"
#include "core/db/attachment_file.h"
#include "core/db/task_dao.h"
#include "core/files/file_io.h"
#include "core/network/service_client.h"
#include "core/network/service_response.h"
#include "core/platform/app_paths.h"
#include "core/platform/device_error.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/attachment_remote_image.h"
#include "design_system/app_toast.h"
#include "providers/attachment_opening.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <QUrl>

namespace {

// The file name part of a service file address ("/api/files/<name>").
QString remoteFileName(const QString &remoteUrl)
{
    return remoteUrl.section(QLatin1Char('/'), -1);
}

}  // namespace

AttachmentPreviewState::AttachmentPreviewState(QObject *parent) : QObject(parent) {}

AttachmentPreviewState::~AttachmentPreviewState() = default;

void AttachmentPreviewState::componentComplete()
{
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void AttachmentPreviewState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    connect(&providers.tasks().allAttachmentsProvider(), &ProviderNotifier::changed, this,
            &AttachmentPreviewState::load);
    // A picture kept only on the service shows while someone is signed in.
    if (AuthController *auth = providers.account().authStateProvider())
        connect(auth, &AuthController::stateChanged, this, &AttachmentPreviewState::changed);
    load();
}

void AttachmentPreviewState::setAttachmentIdValue(double id)
{
    if (qint64(id) == m_id)
        return;
    m_id = qint64(id);
    emit attachmentIdChanged();
    load();
}

AppToast *AttachmentPreviewState::toast() const
{
    return m_toast;
}

void AttachmentPreviewState::setToast(AppToast *toast)
{
    m_toast = toast;
}

void AttachmentPreviewState::load()
{
    if (!m_providers)
        return;
    std::optional<Attachment> found;
    if (const auto *all = m_providers->tasks().allAttachmentsProvider().latest()) {
        const auto it = std::find_if(all->begin(), all->end(), [this](const Attachment &a) { return a.id() == m_id; });
        if (it != all->end())
            found = *it;
    }
    if (!found && !m_row)
        return;
    m_row = found;
    emit changed();
}

QString AttachmentPreviewState::name() const
{
    return m_row ? m_row->name() : QString();
}

QUrl AttachmentPreviewState::imageUrl() const
{
    if (!m_row || !m_row->isImage() || !m_providers)
        return {};
    // The file on this device, or a picture kept only on the service through the remote
    // picture provider (its kept copy, or one request with the sign-in header), whole.
    return QUrl(wholePictureUrl(m_providers->account().attachmentPictureUrl(*m_row)));
}

QString AttachmentPreviewState::note() const
{
    if (!m_row)
        return QString();
    // The page shows the file by its name; the storage path inside the data folder means
    // nothing to the clerk.
    if (recording())
        return QStringLiteral("录音 · 仅存本机");
    if (!m_row->path().isEmpty())
        return QStringLiteral("非图片文件 · 已存本地");
    if (m_row->remoteUrl() && !m_row->remoteUrl()->isEmpty())
        return QStringLiteral("非图片文件 · 云端副本（其他设备可见）");
    return QStringLiteral("仅存在于原设备（未上传云端，其他设备不可见）");
}

bool AttachmentPreviewState::canOpenCloudCopy() const
{
    if (!m_row || !m_providers || !m_row->remoteUrl() || m_row->remoteUrl()->isEmpty())
        return false;
    const AuthController *auth = m_providers->account().authStateProvider();
    if (!auth || !auth->loggedIn())
        return false;
    // Only the service's own file addresses; the token itself never goes into an address.
    return !m_providers->account().serviceClient().origin().isEmpty()
           && remoteStoredFileName(*m_row->remoteUrl()).has_value();
}

bool AttachmentPreviewState::recording() const
{
    return m_row && playsAsRecording(*m_row);
}

bool AttachmentPreviewState::canOpenWithSystem() const
{
    return m_row && opensWithSystem(*m_row);
}

void AttachmentPreviewState::openWithSystem()
{
    if (!m_row || !m_providers)
        return;
    if (!m_toast)
        return;
    // Said by the app-wide toast, also when the answer comes after the page has closed.
    AppToast *toast = m_toast;
    onFutureResult(openAttachmentWithSystem(*m_providers, *m_row), toast, [toast](const QString &refused) {
        if (!refused.isEmpty())
            toast->show(refused, AppToast::Options{kToastErrorIcon, {}, {}});
    });
}

QString AttachmentPreviewState::cloudCopyPath() const
{
    return QDir(AppPaths::tempDir())
        .filePath(QStringLiteral("cloud/") + QString::number(m_id) + QLatin1Char('-')
                  + remoteFileName(m_row ? m_row->remoteUrl().value_or(QString()) : QString()));
}

void AttachmentPreviewState::rotate()
{
    m_quarterTurns = (m_quarterTurns + 1) % 4;
    m_scale = 1;
    m_offsetX = 0;
    m_offsetY = 0;
    emit viewChanged();
}

void AttachmentPreviewState::resetZoom()
{
    m_scale = 1;
    m_offsetX = 0;
    m_offsetY = 0;
    emit viewChanged();
}

void AttachmentPreviewState::doubleTap(qreal viewX, qreal viewY)
{
    if (m_scale > 1.01) {
        resetZoom();
        return;
    }
    // The scene point under the tap, through the current transformation.
    const qreal sceneX = (viewX - m_offsetX) / m_scale;
    const qreal sceneY = (viewY - m_offsetY) / m_scale;
    m_scale = kDoubleTapScale;
    m_offsetX = viewX - kDoubleTapScale * sceneX;
    m_offsetY = viewY - kDoubleTapScale * sceneY;
    emit viewChanged();
}

void AttachmentPreviewState::zoomBy(qreal factor, qreal viewX, qreal viewY)
{
    const qreal next = std::clamp(m_scale * factor, 1.0, kMaxScale);
    if (next == m_scale)
        return;
    const qreal sceneX = (viewX - m_offsetX) / m_scale;
    const qreal sceneY = (viewY - m_offsetY) / m_scale;
    m_scale = next;
    m_offsetX = next == 1 ? 0 : viewX - next * sceneX;
    m_offsetY = next == 1 ? 0 : viewY - next * sceneY;
    emit viewChanged();
}

void AttachmentPreviewState::panBy(qreal dx, qreal dy)
{
    if (m_scale <= 1)
        return;
    m_offsetX += dx;
    m_offsetY += dy;
    emit viewChanged();
}

void AttachmentPreviewState::remove()
{
    if (!m_row || !m_providers)
        return;
    AppDatabase *db = &m_providers->foundation().dbProvider();
    QPointer<TaskStagesCacheNotifier> cache(&m_providers->tasks().taskStagesCacheProvider());
    const qint64 id = m_row->id();
    const std::optional<qint64> taskId = m_row->taskId();
    const QString path = m_row->path();
    QPointer<AttachmentPreviewState> self(this);
    QFuture<void> done = db->taskDao()
                             .deleteAttachment(id)
                             .then(db,
                                   [db, id, taskId] {
                                       return taskId ? removeAttachmentBinding(*db, QString::number(*taskId), id)
                                                     : QtFuture::makeReadyFuture(std::optional<TaskStageRecord>());
                                   })
                             .unwrap()
                             .then(db, [cache, taskId, path](const std::optional<TaskStageRecord> &record) {
                                 if (cache && taskId && record)
                                     cache->setTask(QString::number(*taskId), record);
                                 deleteAttachmentFile(path);
                             });
    settleFuture(
        done, this, [this] { emit closed(); },
        [this](const QString &error) {
            if (m_toast)
                m_toast->show(QStringLiteral("删除失败：") + error, AppToast::Options{kToastErrorIcon, {}, {}});
        });
}

void AttachmentPreviewState::openCloudCopy()
{
    if (!canOpenCloudCopy() || m_fetching)
        return;
    m_fetching = true;
    emit changed();
    const QString target = cloudCopyPath();
    QPointer<AttachmentPreviewState> self(this);
    settleFuture(
        m_providers->account().serviceClient().get(*m_row->remoteUrl()), this,
        [this, target](const ServiceResponse &response) {
            m_fetching = false;
            emit changed();
            try {
                ensureFolder(QFileInfo(target).absolutePath());
                writeFileReplacing(target, response.raw);
            } catch (const DeviceError &error) {
                if (m_toast)
                    m_toast->show(QStringLiteral("云端副本保存失败：") + error.message(),
                                  AppToast::Options{kToastErrorIcon, {}, {}});
                return;
            }
            if (!m_providers)
                return;
            if (!m_toast)
                return;
            AppToast *toast = m_toast;
            onFutureResult(m_providers->foundation().openLocalFile(target), toast, [toast](FileOpening opening) {
                if (const QString refused = fileOpeningRefusal(opening); !refused.isEmpty())
                    toast->show(refused, AppToast::Options{kToastErrorIcon, {}, {}});
            });
        },
        [this](const QString &error) {
            m_fetching = false;
            emit changed();
            if (m_toast)
                m_toast->show(QStringLiteral("云端副本下载失败：") + error, AppToast::Options{kToastErrorIcon, {}, {}});
        });
}
