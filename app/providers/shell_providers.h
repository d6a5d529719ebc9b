#pragma once

#include "app_export.h"
#include "core/update/package_info.h"
#include "core/update/predownload_state.h"
#include "core/update/update_check.h"
#include "providers/app_navigator.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppUpdater;
class ProviderFoundation;

// The shell: the navigator of the pages, and the running version, the update check and the
// updater. Over the foundation's clock.
class LEDRA_APP_EXPORT ShellProviders
{
public:
    // downloadSite: none reads it from the environment. buildText: the running build number as
    // the update check compares it; appVersion: the running version with its build number.
    // openUrl: how the updater opens the download page; unset takes the desktop's handler.
    ShellProviders(ProviderFoundation &foundation, std::optional<QString> downloadSite, QString buildText,
                   QString appVersion, std::function<bool(const QUrl &)> openUrl);
    ~ShellProviders();
    ShellProviders(const ShellProviders &) = delete;
    ShellProviders &operator=(const ShellProviders &) = delete;

    AppNavigator *navigator();
    AppUpdater &appUpdaterProvider();
    UpdateCheckController *updateCheckProvider();
    // The update package fetched ahead; always idle here (the browser fetches the installer).
    PredownloadController *predownloadProvider();
    // The running version and build, read once from the version given.
    PackageInfo packageInfoProvider() const;

private:
    ProviderFoundation &m_foundation;
    std::optional<QString> m_downloadSite;
    QString m_buildText;
    QString m_appVersion;
    std::function<bool(const QUrl &)> m_openUrl;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<UpdateCheckController> m_updateCheck;
    std::unique_ptr<AppNavigator> m_navigator;
    std::unique_ptr<PredownloadController> m_predownload;
};
