#include "pages/cabinet/desktop/fm_file_actions.h"

#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/folder_tree.h"
#include "core/db/task_dao.h"
#include "core/devices/external_attachment_importer.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "core/files/cabinet_folders.h"
#include "core/files/cabinet_due.h"
#include "core/files/cabinet_file_delete.h"
#include "design_system/app_toast.h"
#include "pages/cabinet/desktop/fm_file_drop_state.h"
#include "pages/cabinet/desktop/fm_selection.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "providers/attachment_opening.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

namespace {

const QString kBlockedIcon = QStringLiteral("block");
const QString kRefusedMove = QStringLiteral("目标不能是其自身或其子文件夹");

std::optional<Attachment> cabinetFile(ProviderContainer &providers, qint64 id)
{
    for (const Attachment &file : providers.cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() == id)
            return file;
    }
    return std::nullopt;
}

}  // namespace

FmFileActions::FmFileActions(QObject *parent) : QObject(parent) {}

void FmFileActions::componentComplete()
{
    if (ProviderContainer *found = installedProviders(this))
        attach(*found);
}

void FmFileActions::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    providers.cabinet().cabinetFilesProvider();
}

bool FmFileActions::createFolder(const QString &parentId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        emit toastRequested(QStringLiteral("名称不能为空"), kToastErrorIcon);
        return false;
    }
    if (!providers())
        return false;
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().createFolder(trimmed, parentId), this,
        [](const QString &) {}, [this](const QString &error) { emit toastRequested(error, kToastErrorIcon); });
    return true;
}

bool FmFileActions::renameFolder(const QString &folderId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        emit toastRequested(QStringLiteral("名称不能为空"), kToastErrorIcon);
        return false;
    }
    if (!providers())
        return false;
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().renameFolder(folderId, trimmed), this, [](bool) {},
        [this](const QString &error) { emit toastRequested(error, kToastErrorIcon); });
    return true;
}

void FmFileActions::toggleFolderRed(const QString &folderId)
{
    if (providers())
        onFutureResult(providers()->foundation().dbProvider().cabinetDao().toggleFolderRed(folderId), this,
                       [](bool) {});
}

void FmFileActions::askDeleteFolder(const QString &folderId)
{
    if (folderId == QString::fromLatin1(kCabinetRootId)) {
        emit toastRequested(QStringLiteral("根目录不可删除"), kBlockedIcon);
        return;
    }
    if (!providers())
        return;
    QString name = QStringLiteral("…");
    for (const Folder &folder : providers()->cabinet().foldersProvider().valueOrEmpty()) {
        if (folder.id() == folderId)
            name = folder.name();
    }
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().subtreeStats(folderId), this,
        [this, folderId, name](const SubtreeStats &stats) {
            emit deleteFolderAsked(folderId, name, int(stats.folders), int(stats.files));
        },
        [this](const QString &error) { emit toastRequested(error, kToastErrorIcon); });
}

void FmFileActions::deleteFolder(const QString &folderId)
{
    if (!providers() || folderId == QString::fromLatin1(kCabinetRootId))
        return;
    QString name;
    QString parent = QString::fromLatin1(kCabinetRootId);
    for (const Folder &folder : providers()->cabinet().foldersProvider().valueOrEmpty()) {
        if (folder.id() == folderId) {
            name = folder.name();
            if (folder.parentId() && !folder.parentId()->isEmpty())
                parent = *folder.parentId();
        }
    }
    CabinetDao &dao = providers()->foundation().dbProvider().cabinetDao();
    settleFuture(
        dao.deleteFolder(folderId), this,
        [this, name, parent](int count) {
            settleFuture(
                providers()->foundation().dbProvider().cabinetDao().getFolders(), this,
                [this, name, parent, count](const std::vector<Folder> &folders) {
                    fmSelectFolder(*providers(), parent, indexFoldersById(folders));
                    emit toastRequested(QStringLiteral("已删除「%1」（%2 个文件）").arg(name).arg(count),
                                        QStringLiteral("delete_outline"));
                },
                [](const QString &) {});
        },
        [this](const QString &error) { emit toastRequested(QStringLiteral("删除失败：") + error, kToastErrorIcon); });
}

void FmFileActions::moveFolder(const QString &folderId, const QString &targetId)
{
    if (!providers())
        return;
    QString name;
    for (const Folder &folder : providers()->cabinet().foldersProvider().valueOrEmpty()) {
        if (folder.id() == folderId)
            name = folder.name();
    }
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().moveFolder(folderId, targetId), this,
        [this, name](bool moved) {
            if (moved)
                emit toastRequested(QStringLiteral("已移动「%1」").arg(name), QStringLiteral("check_circle"));
            else
                emit toastRequested(kRefusedMove, kBlockedIcon);
        },
        [this](const QString &error) { emit toastRequested(QStringLiteral("移动失败：") + error, kToastErrorIcon); });
}

void FmFileActions::openFile(double fileId)
{
    if (!providers())
        return;
    onFutureResult(providers()->foundation().dbProvider().cabinetDao().recordOpen(qint64(fileId)), this, [] {});
    const std::optional<Attachment> file = cabinetFile(*providers(), qint64(fileId));
    if (file && playsAsRecording(*file))
        emit playerRequested(file->name(), file->path());
    else
        providers()->shell().navigator()->push(QStringLiteral("/attachment-preview"), fileId);
}

void FmFileActions::toggleStar(double fileId)
{
    if (providers())
        onFutureResult(providers()->foundation().dbProvider().cabinetDao().toggleStar(qint64(fileId)), this, [] {});
}

void FmFileActions::toggleRed(double fileId)
{
    if (providers())
        onFutureResult(providers()->foundation().dbProvider().cabinetDao().toggleRed(qint64(fileId)), this, [] {});
}

void FmFileActions::moveFile(double fileId, const QString &targetId)
{
    if (!providers())
        return;
    const qint64 id = qint64(fileId);
    const auto failed = [this](const QString &error) {
        emit toastRequested(QStringLiteral("移动失败：") + error, kToastErrorIcon);
    };
    // The file and the target are looked up first: a file moved into a folder that was
    // deleted meanwhile would silently land in the root.
    settleFuture(
        providers()->foundation().dbProvider().taskDao().getAttachment(id), this,
        [this, id, targetId, failed](const std::optional<Attachment> &file) {
            if (!file) {
                emit toastRequested(QStringLiteral("移动失败：文件已不存在"), kToastErrorIcon);
                return;
            }
            const QString name = file->name();
            settleFuture(
                providers()->foundation().dbProvider().cabinetDao().getFolder(targetId), this,
                [this, id, name, targetId, failed](const std::optional<Folder> &target) {
                    if (!target) {
                        emit toastRequested(QStringLiteral("移动失败：目标文件夹已不存在"), kToastErrorIcon);
                        return;
                    }
                    settleFuture(
                        providers()->foundation().dbProvider().cabinetDao().moveFile(id, targetId), this,
                        [this, name](bool moved) {
                            if (moved)
                                emit toastRequested(QStringLiteral("已移动「%1」").arg(name),
                                                    QStringLiteral("check_circle"));
                            else
                                emit toastRequested(QStringLiteral("移动失败：文件已不存在"), kToastErrorIcon);
                        },
                        failed);
                },
                failed);
        },
        failed);
}

void FmFileActions::setDone(double fileId, bool done)
{
    if (providers())
        onFutureResult(providers()->foundation().dbProvider().cabinetDao().setFileDone(qint64(fileId), done), this,
                       [] {});
}

void FmFileActions::finishFromBanner(double fileId)
{
    if (!providers())
        return;
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().setFileDone(qint64(fileId), true), this,
        [this] { emit toastRequested(QStringLiteral("已办结"), QStringLiteral("check_circle")); },
        [this](const QString &error) { emit toastRequested(error, kToastErrorIcon); });
}

void FmFileActions::setDueDate(double fileId, const QDateTime &day)
{
    if (!providers() || !day.isValid())
        return;
    const QDateTime midnight = day.date().startOfDay();
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().setDueDate(qint64(fileId), midnight), this,
        [this, fileId, midnight] {
            emit dueSet(fileId);
            emit toastRequested(QStringLiteral("已设置办理期限 ") + fmtDue(midnight), QStringLiteral("alarm"));
        },
        [this](const QString &error) { emit toastRequested(error, kToastErrorIcon); });
}

void FmFileActions::clearDueDate(double fileId)
{
    if (!providers())
        return;
    settleFuture(
        providers()->foundation().dbProvider().cabinetDao().clearDueDate(qint64(fileId)), this,
        [this, fileId] { emit dueCleared(fileId); },
        [this](const QString &error) { emit toastRequested(error, kToastErrorIcon); });
}

void FmFileActions::deleteFile(double fileId)
{
    if (!providers())
        return;
    const std::optional<Attachment> file = cabinetFile(*providers(), qint64(fileId));
    if (!file)
        return;
    const QString name = file->name();
    const qint64 id = file->id();
    settleFuture(
        deleteCabinetFile(providers()->foundation().dbProvider(), *file), this,
        [this, id, name] {
            if (FmViewState::of(*providers()).fmSelectedFileProvider().value() == id)
                FmViewState::of(*providers()).fmSelectedFileProvider().set(std::nullopt);
            emit toastRequested(QStringLiteral("已删除「%1」").arg(name), QStringLiteral("delete_outline"));
        },
        [this](const QString &error) { emit toastRequested(QStringLiteral("删除失败：") + error, kToastErrorIcon); });
}

QString FmFileActions::folderName(const QString &folderId) const
{
    const QHash<QString, Folder> byId = indexFoldersById(providers()->cabinet().foldersProvider().valueOrEmpty());
    if (folderId == QLatin1String(kCabinetRootId))
        return cabinetRootName(byId);
    const auto found = byId.constFind(folderId);
    return found != byId.constEnd() ? found->name() : QString();
}

void FmFileActions::takeInStaged(const QString &itemId, const QString &folderId)
{
    if (!providers())
        return;
    // A second click while the first is on its way (a double click) finds the item claimed.
    // Every step holds the claim, down to the removal from the list or the failure.
    const ShareInClaim item = providers()->devices().shareInProvider().claim(itemId);
    if (!item)
        return;
    const QString target = folderId.isEmpty() ? QString::fromLatin1(kCabinetRootId) : folderId;
    const QString targetName = folderName(target);
    const auto failed = [this, item](const QString &) {
        emit toastRequested(QStringLiteral("入库失败，请重试"), kToastErrorIcon);
    };
    settleFuture(
        readShareInBytes(item->path), this,
        [this, item, target, targetName, failed](const std::optional<QByteArray> &bytes) {
            ShareInController &staging = providers()->devices().shareInProvider();
            if (!bytes) {
                staging.removeIds({item->id}).then(this, [this, item] {
                    emit toastRequested(QStringLiteral("暂存文件已丢失，已移除记录"), QStringLiteral("warning_amber"));
                });
                return;
            }
            settleFuture(
                providers()->devices().externalAttachmentImporterProvider().importFilesToFolder(
                    {ExternalDroppedFile(item->name, *bytes)}, target),
                this,
                [this, item, targetName](const ExternalImportOutcome &outcome) {
                    if (outcome.imported == 0) {
                        emit toastRequested(QStringLiteral("入库失败（类型受限或超 20MB 上限）"),
                                            QStringLiteral("warning_amber"));
                        return;
                    }
                    const QString name = QStringLiteral("「") + item->name + QStringLiteral("」");
                    const QString said =
                        outcome.leftInRoot > 0
                            ? fmGoneFolderText(targetName) + QStringLiteral("，") + name + QStringLiteral("已放入「")
                                  + folderName(QString::fromLatin1(kCabinetRootId)) + QStringLiteral("」")
                            : name + QStringLiteral("已放入「") + targetName + QStringLiteral("」");
                    providers()->devices().shareInProvider().removeIds({item->id}).then(this, [this, item, said] {
                        emit toastRequested(said, kToastSuccessIcon);
                    });
                },
                failed);
        },
        failed);
}

void FmFileActions::addTag(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !providers())
        return;
    onFutureResult(providers()->foundation().dbProvider().taskDao().addCabinetTag(trimmed), this, [] {});
}

void FmFileActions::removeTag(const QString &name)
{
    if (!providers())
        return;
    if (FmViewState::of(*providers()).fmTagFilterProvider().value() == name)
        FmViewState::of(*providers()).fmTagFilterProvider().set(QString());
    onFutureResult(providers()->foundation().dbProvider().taskDao().removeCabinetTag(name), this, [](int) {});
}
