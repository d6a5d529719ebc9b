#include "pages/cabinet/fm_file_drop_state.h"

#include "core/devices/external_attachment_importer.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"

#include <algorithm>

FmFileDropState::FmFileDropState(QObject *parent) : QObject(parent) {}

FmFileDropState::~FmFileDropState()
{
    if (m_providers)
        m_providers->externalInputProvider().externalInputDeactivate(this);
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
    providers.externalInputProvider().externalInputActivate(this);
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
    const QString folderName = m_folderName;
    settleFuture(
        m_providers->externalAttachmentImporterProvider().importFilesToFolder(taken, m_folderId), this,
        [this, folderName, overLimit, unreadable](const ExternalImportOutcome &outcome) {
            setImporting(false);
            say(toastText(folderName, outcome, overLimit, unreadable),
                outcome.imported == 0 ? kToastInfoIcon : kToastSuccessIcon);
        },
        [this](const QString &error) {
            setImporting(false);
            say(QStringLiteral("放入失败：") + error, kToastErrorIcon);
        });
}

QString FmFileDropState::toastText(const QString &folderName, const ExternalImportOutcome &outcome, int overLimit,
                                   int unreadable)
{
    if (outcome.imported == 0) {
        const QStringList notes = importSkipNotes(outcome, overLimit, unreadable);
        return QStringLiteral("未放入文件 · ")
               + (notes.isEmpty() ? QStringLiteral("文件不可读") : notes.join(QStringLiteral("、")));
    }
    return QStringLiteral("已放入「") + folderName + QStringLiteral("」") + QString::number(outcome.imported)
           + QStringLiteral(" 个文件") + importSkipSuffix(outcome, overLimit, unreadable);
}
