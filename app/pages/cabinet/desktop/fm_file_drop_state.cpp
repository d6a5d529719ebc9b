#include "pages/cabinet/desktop/fm_file_drop_state.h"

#include "core/devices/external_attachment_importer.h"
#include "core/db/folder_tree.h"
#include "core/files/cabinet_folders.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"

#include <algorithm>

QString fmGoneFolderText(const QString &folderName)
{
    return folderName.isEmpty() ? QStringLiteral("原文件夹已不存在") : QStringLiteral("「%1」已删除").arg(folderName);
}

FmFileDropState::FmFileDropState(QObject *parent) : QObject(parent) {}

FmFileDropState::~FmFileDropState()
{
    if (m_providers)
        m_providers->devices().externalInputProvider().externalInputDeactivate(this);
}

void FmFileDropState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void FmFileDropState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    providers.devices().externalInputProvider().externalInputActivate(this);
}

void FmFileDropState::setFolderId(const QString &folderId)
{
    if (folderId == m_folderId)
        return;
    m_folderId = folderId;
    emit folderChanged();
}

void FmFileDropState::setFolderName(const QString &name)
{
    if (name == m_folderName)
        return;
    m_folderName = name;
    emit folderChanged();
}

AppToast *FmFileDropState::toast() const
{
    return m_toast;
}

void FmFileDropState::setToast(AppToast *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

void FmFileDropState::say(const QString &message, const QString &icon) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, {}, {}});
}

void FmFileDropState::setImporting(bool importing)
{
    if (importing == m_importing)
        return;
    m_importing = importing;
    emit importingChanged();
}

void FmFileDropState::onExternalInput(const ExternalInputEvent &event)
{
    if (event.kind == ExternalInputEventKind::dropHover) {
        if (event.hovering != m_dropHover) {
            m_dropHover = event.hovering;
            emit dropHoverChanged();
        }
        return;
    }
    importFiles(event.files, event.unreadable);
}

void FmFileDropState::importFiles(const QList<ExternalDroppedFile> &files, int unreadable)
{
    if ((files.isEmpty() && unreadable == 0) || m_importing || !m_providers)
        return;
    setImporting(true);
    const QList<ExternalDroppedFile> taken = files.mid(0, kImportFileLimit);
    const int overLimit = int(std::max<qsizetype>(0, files.size() - kImportFileLimit));
    // A folder already gone from the list has no name left to tell.
    const std::vector<Folder> &folders = m_providers->cabinet().foldersProvider().valueOrEmpty();
    const bool known =
        m_folderId == QLatin1String(kCabinetRootId) || !m_providers->cabinet().foldersProvider().hasValue()
        || std::any_of(folders.begin(), folders.end(), [this](const Folder &f) { return f.id() == m_folderId; });
    const QString folderName = known ? m_folderName : QString();
    settleFuture(
        m_providers->devices().externalAttachmentImporterProvider().importFilesToFolder(taken, m_folderId), this,
        [this, folderName, overLimit, unreadable](const ExternalImportOutcome &outcome) {
            setImporting(false);
            const QString rootName =
                cabinetRootName(indexFoldersById(m_providers->cabinet().foldersProvider().valueOrEmpty()));
            say(toastText(folderName, rootName, outcome, overLimit, unreadable),
                outcome.imported == 0 ? kToastInfoIcon : kToastSuccessIcon);
        },
        [this](const QString &error) {
            setImporting(false);
            say(QStringLiteral("放入失败：") + error, kToastErrorIcon);
        });
}

QString FmFileDropState::toastText(const QString &folderName, const QString &rootName,
                                   const ExternalImportOutcome &outcome, int overLimit, int unreadable)
{
    if (outcome.imported == 0) {
        const QStringList notes = importSkipNotes(outcome, overLimit, unreadable);
        return QStringLiteral("未放入文件 · ")
               + (notes.isEmpty() ? QStringLiteral("文件不可读") : notes.join(QStringLiteral("、")));
    }
    const QString skipped = importSkipSuffix(outcome, overLimit, unreadable);
    if (outcome.leftInRoot == 0)
        return QStringLiteral("已放入「%1」%2 个文件").arg(folderName, QString::number(outcome.imported)) + skipped;
    // Files filed before the folder went were removed with it.
    const int removed = outcome.imported - outcome.leftInRoot;
    return fmGoneFolderText(folderName)
           + QStringLiteral("，已放入「%1」%2 个文件").arg(rootName, QString::number(outcome.leftInRoot))
           + (removed > 0 ? QStringLiteral("（另 %1 个随文件夹删除）").arg(removed) : QString()) + skipped;
}
