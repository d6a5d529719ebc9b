/*
 * Reads the service origin from the environment and accepts it only as a whole: a text that breaks
 * one rule becomes an empty origin, not a repaired one.
 */
#include "core/network/service_config.h"

#include <QHostAddress>
#include <QUrl>

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses address literals and looks nothing up, so any name other than
    // "localhost" gives a null address and is refused here.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

QString normalizeApiOrigin(const QString &text)
{
    QString origin = text.trimmed();
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    if (origin.isEmpty())
        return {};
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return origin;
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
        return origin;
    return {};
}

ServiceConfig ServiceConfig::fromEnvironment()
{
    ServiceConfig config;
    const QString raw = qEnvironmentVariable("LEDRA_API_ORIGIN");
    config.apiOrigin = normalizeApiOrigin(raw);
    if (config.apiOrigin.isEmpty() && !raw.trimmed().isEmpty())
        qWarning("LEDRA_API_ORIGIN is not an https origin (or an http origin on this machine); "
                 "account features stay off");
    return config;
}
