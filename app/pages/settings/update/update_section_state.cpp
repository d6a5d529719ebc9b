#include "pages/settings/update/update_section_state.h"

#include "core/update/app_updater.h"
#include "core/update/download_site.h"
#include "core/update/package_info.h"
#include "core/update/update_check.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

UpdateSectionState::UpdateSectionState(QObject *parent) : QObject(parent) {}

void UpdateSectionState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void UpdateSectionState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(providers.shell().updateCheckProvider(), &UpdateCheckController::stateChanged, this,
            &UpdateSectionState::changed);
    emit changed();
}

QString UpdateSectionState::rowValue() const
{
    if (!m_providers)
        return QString();
    const UpdateCheckState &state = m_providers->shell().updateCheckProvider()->state();
    switch (state.phase) {
    case UpdateCheckPhase::checking:
        return QStringLiteral("正在检查…");
    case UpdateCheckPhase::available:
        return QStringLiteral("发现新版 v") + (state.manifest ? state.manifest->version : QString());
    default:
        return QString();
    }
}

bool UpdateSectionState::prominent() const
{
    return m_providers && m_providers->shell().updateCheckProvider()->state().showsDot();
}

bool UpdateSectionState::checking() const
{
    return m_providers && m_providers->shell().updateCheckProvider()->checking();
}

QString UpdateSectionState::historyValue() const
{
    const QString version = m_providers ? m_providers->shell().packageInfoProvider().version : QString();
    return QStringLiteral("v") + (version.isEmpty() ? PackageInfo::ofBuild().version : version) + QStringLiteral(" 起");
}

void UpdateSectionState::manualCheck()
{
    if (!m_providers || checking())
        return;
    UpdateCheckController *check = m_providers->shell().updateCheckProvider();
    onFutureResult(
        check->checkNow(m_providers->shell().appUpdaterProvider()), this, [this, check](UpdateCheckPhase phase) {
            if (!m_providers)
                return;
            switch (phase) {
            case UpdateCheckPhase::upToDate:
                emit toast(QStringLiteral("已是最新版本 v") + versionLabel(m_providers->shell().packageInfoProvider()),
                           QStringLiteral("check_circle"));
                break;
            case UpdateCheckPhase::available:
                if (check->state().manifest)
                    emit updateDialogRequested();
                break;
            case UpdateCheckPhase::error:
                // Without a download site nothing was asked of the network.
                if (!m_providers->shell().appUpdaterProvider().isConfigured())
                    emit toast(updatesNotConfiguredMessage(), QStringLiteral("info_outline"));
                else if (check->errorText() == updateCheckFailedMessage())
                    emit toast(QStringLiteral("检查失败，请检查网络后重试"), QStringLiteral("error_outline"));
                else  // The site's answer was refused: its own reason.
                    emit toast(check->errorText(), QStringLiteral("error_outline"));
                break;
            default:
                break;
            }
        });
}
