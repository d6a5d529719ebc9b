#include "pages/settings/update_dialog_state.h"

#include "core/update/app_updater.h"
#include "core/update/update_check.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

UpdateDialogState::UpdateDialogState(QObject *parent) : QObject(parent) {}

void UpdateDialogState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void UpdateDialogState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    UpdateCheckController *check = providers.shell().updateCheckProvider();
    m_manifest = check->state().manifest;
    check->dismissDot();
    emit changed();
}

QString UpdateDialogState::title() const
{
    return QStringLiteral("发现新版本 v") + (m_manifest ? m_manifest->version : QString());
}

QString UpdateDialogState::publishedLine() const
{
    return QStringLiteral("发布于 ") + (m_manifest ? m_manifest->publishedAt : QString());
}

QStringList UpdateDialogState::notes() const
{
    return m_manifest ? m_manifest->notes : QStringList();
}

QString UpdateDialogState::installHint() const
{
    return updateInstallHint(m_providers ? m_providers->shell().appUpdaterProvider().platform()
                                         : runningUpdatePlatform());
}

QString UpdateDialogState::openDownload()
{
    if (!m_providers || !m_manifest)
        return QString();
    return m_providers->shell().appUpdaterProvider().openDownload(*m_manifest).value_or(QString());
}
