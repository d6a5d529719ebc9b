#include "pages/cabinet/shared/collect_sheet_state.h"

#include "core/attachments/attachment_draft.h"
#include "core/attachments/attachment_pickers.h"
#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/folder_tree.h"
#include "core/files/cabinet_folders.h"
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

namespace {

// Where a collected file went, for the toast: the folder's name, or the root's when the folder
// was deleted before the file could go in.
struct CollectTarget
{
    QString folderId;  // empty: no folder asked for (the flat cabinet and the task pages)
    QString folderName;
    QString rootName;
};

QString collectedText(const CollectTarget &target, bool filed)
{
    if (target.folderId.isEmpty())
        return QStringLiteral("已收录");
    if (filed)
        return QStringLiteral("已收录到「%1」").arg(target.folderName);
    const QString gone = target.folderName.isEmpty() ? QStringLiteral("原文件夹已不存在")
                                                     : QStringLiteral("「%1」已删除").arg(target.folderName);
    return gone + QStringLiteral("，已收录到「%1」").arg(target.rootName);
}

}  // namespace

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
    // The folder open when the clerk asked, named as it is now: a folder deleted meanwhile has
    // no name left to tell.
    const QHash<QString, Folder> folders = indexFoldersById(container->cabinet().foldersProvider().valueOrEmpty());
    CollectTarget target{m_folderId, QString(), cabinetRootName(folders)};
    if (m_folderId == QLatin1String(kCabinetRootId))
        target.folderName = target.rootName;
    else if (const auto it = folders.constFind(m_folderId); it != folders.constEnd())
        target.folderName = it->name();
    const auto fail = [this](const QString &error) { say(QStringLiteral("收录失败：") + error, kToastErrorIcon); };
    settleFuture(
        pickAttachmentFile(source, camera(), files(), container->foundation().clock()), this,
        [this, container, tags, target, fail](const std::optional<PickedFile> &file) {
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
            auto filed = std::make_shared<bool>(true);
            // A file of no folder lists in the root; into another folder only while it exists,
            // written there at once (never first in the root and moved after).
            QFuture<std::pair<qint64, bool>> inserted =
                target.folderId == QLatin1String(kCabinetRootId)
                    ? insertAttachmentDraft(*container, draft).then([](qint64 id) { return std::pair(id, true); })
                    : container->foundation().dbProvider().cabinetDao().insertFileIntoFolder(attachmentRowOf(draft),
                                                                                             target.folderId);
            QFuture<void> done = inserted.then(container, [containerRef, saved, filed](std::pair<qint64, bool> row) {
                *saved = row.first;
                *filed = row.second;
                if (containerRef)
                    offerAttachmentForUpload(*containerRef, row.first);
            });
            settleFuture(
                done, this,
                [this, saved, filed, target] {
                    say(collectedText(target, *filed), kToastSuccessIcon);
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
