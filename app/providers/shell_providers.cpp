#include "providers/shell_providers.h"

#include "core/update/app_updater.h"
#include "core/update/download_site.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

ShellProviders::ShellProviders(ProviderFoundation &foundation, std::optional<QString> downloadSite, QString buildText,
                               QString appVersion, std::function<bool(const QUrl &)> openUrl)
    : m_foundation(foundation), m_downloadSite(std::move(downloadSite)), m_buildText(std::move(buildText)),
      m_appVersion(std::move(appVersion)), m_openUrl(std::move(openUrl))
{
}

ShellProviders::~ShellProviders() = default;

AppNavigator *ShellProviders::navigator()
{
    return plainSlot(m_navigator);
}

AppUpdater &ShellProviders::appUpdaterProvider()
{
    if (!m_updater) {
        m_updater = std::make_unique<AppUpdater>(m_downloadSite.value_or(downloadSiteFromEnvironment()),
                                                 m_foundation.clock(), m_openUrl);
    }
    return *m_updater;
}

UpdateCheckController *ShellProviders::updateCheckProvider()
{
    if (!m_updateCheck)
        m_updateCheck = std::make_unique<UpdateCheckController>(m_buildText);
    return m_updateCheck.get();
}

PredownloadController *ShellProviders::predownloadProvider()
{
    return plainSlot(m_predownload);
}

PackageInfo ShellProviders::packageInfoProvider() const
{
    return PackageInfo::fromApplicationVersion(m_appVersion);
}
