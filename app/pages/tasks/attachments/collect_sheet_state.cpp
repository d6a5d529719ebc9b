#include "pages/tasks/attachments/collect_sheet_state.h"

#include "core/attachments/attachment_draft.h"
#include "core/attachments/attachment_pickers.h"
#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "design_system/app_toast.h"
#include "platform/media_module.h"
#include "platform/qt_file_dialogs.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

CollectSheetState::CollectSheetState(QObject *parent) : QObject(parent) {}

CollectSheetState::~CollectSheetState() = default;

void CollectSheetState::componentComplete()
{
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void CollectSheetState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
}

void CollectSheetState::setDefaultTags(const QStringList &tags)
{
    if (tags == m_tags)
        return;
    m_tags = tags;
    emit changed();
}

void CollectSheetState::setFolderId(const QString &folderId)
{
    if (folderId == m_folderId)
        return;
    m_folderId = folderId;
    emit changed();
}

QString CollectSheetState::tagLine() const
{
    return m_tags.isEmpty() ? QString() : QStringLiteral("自动打标签：") + m_tags.join(QStringLiteral(" / "));
}

void CollectSheetState::say(const QString &message, const QString &icon) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, {}, {}});
}

void CollectSheetState::collect(const QString &source)
{
    if (source == QLatin1String("ocr")) {
        say(QStringLiteral("当前平台不支持文字识别"), kToastInfoIcon);
        return;
    }
    if (!m_providers)
        return;
    ProviderContainer *container = m_providers;
    const QStringList tags = m_tags;
    const QString folderId = m_folderId;
    const auto fail = [this](const QString &error) { say(QStringLiteral("收录失败：") + error, kToastErrorIcon); };
    settleFuture(
        pickAttachmentFile(source, camera(), files(), container->clock()), this,
        [this, container, tags, folderId, fail](const std::optional<PickedFile> &file) {
            if (!file)
                return;
            AttachmentDraft draft;
            try {
                draft = importAttachmentBytes(file->bytes, file->name, std::nullopt, std::nullopt, tags,
                                              defaultAttachmentStore());
            } catch (const std::exception &e) {
                fail(QString::fromUtf8(e.what()));
                return;
            }
            QPointer<ProviderContainer> containerRef(container);
            auto saved = std::make_shared<qint64>(0);
            QFuture<void> done = insertAttachmentDraft(*container, draft)
                                     .then(container,
                                           [containerRef, folderId, saved](qint64 id) {
                                               *saved = id;
                                               if (!containerRef || folderId.isEmpty())
                                                   return QtFuture::makeReadyFuture(true);
                                               return containerRef->dbProvider().cabinetDao().moveFile(id, folderId);
                                           })
                                     .unwrap()
                                     .then(container, [containerRef, saved](bool) {
                                         if (containerRef)
                                             offerAttachmentForUpload(*containerRef, *saved);
                                     });
            settleFuture(
                done, this,
                [this, saved] {
                    say(QStringLiteral("已收录"), kToastSuccessIcon);
                    emit collected(*saved);
                },
                fail);
        },
        fail);
}

ImagePicker &CollectSheetState::camera()
{
    if (!m_camera) {
        m_ownCamera = MediaModule::camera();
        m_camera = m_ownCamera.get();
    }
    return *m_camera;
}

FileOpenPicker &CollectSheetState::files()
{
    if (!m_files) {
        m_ownFiles = std::make_unique<QtFileOpenPicker>();
        m_files = m_ownFiles.get();
    }
    return *m_files;
}
