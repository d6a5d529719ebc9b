#include "core/update/download_site.h"

#include "core/network/service_config.h"

QString downloadSiteFromEnvironment()
{
    const QString raw = qEnvironmentVariable("LEDRA_DOWNLOAD_SITE");
    const QString site = normalizeApiOrigin(raw);
    if (site.isEmpty() && !raw.trimmed().isEmpty())
        qWarning("LEDRA_DOWNLOAD_SITE is not an https origin (or an http origin on this machine); "
                 "update checks stay off");
    return site;
}

QString updatesNotConfiguredMessage()
{
    return QStringLiteral("未配置更新地址，暂时无法检查更新");
}
