#include "pages/cabinet/desktop/dialogs/fm_move_dialog_state.h"

#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

FmMoveDialogState::FmMoveDialogState(QObject *parent) : QObject(parent) {}

void FmMoveDialogState::componentComplete()
{
    if (ProviderContainer *found = installedProviders(this))
        attach(*found);
}

void FmMoveDialogState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
}

QString FmMoveDialogState::title() const
{
    return movingFolder() ? QStringLiteral("移动文件夹到…") : QStringLiteral("移动文件到…");
}

QString FmMoveDialogState::line() const
{
    return movingFolder() ? QStringLiteral("待移动文件夹：%1（目标不能是其自身或其子文件夹）").arg(m_name)
                          : QStringLiteral("待移动文件：%1").arg(m_name);
}

void FmMoveDialogState::startForFile(double fileId, const QString &name)
{
    m_fileId = qint64(fileId);
    m_folderId.clear();
    m_name = name;
    m_chosen.clear();
    emit changed();
    load();
}

void FmMoveDialogState::startForFolder(const QString &folderId, const QString &name)
{
    m_fileId = -1;
    m_folderId = folderId;
    m_name = name;
    m_chosen.clear();
    emit changed();
    load();
}

void FmMoveDialogState::load()
{
    m_targets.replace({});
    if (!m_providers)
        return;
    const QString moving = m_folderId;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().getFolders(), this,
        [this, moving](const std::vector<Folder> &folders) {
            if (moving == m_folderId)
                m_targets.replace(fmMoveTargetLines(buildFolderForest(folders), moving));
        },
        [this](const QString &error) { emit toastRequested(error, QStringLiteral("error_outline")); });
}

void FmMoveDialogState::tap(const QString &folderId)
{
    for (const FmTreeLine &target : m_targets.lines()) {
        if (target.id != folderId)
            continue;
        if (target.blocked) {
            emit toastRequested(QStringLiteral("目标不能是其自身或其子文件夹"), QStringLiteral("block"));
            return;
        }
        m_chosen = folderId;
        emit changed();
        return;
    }
}
