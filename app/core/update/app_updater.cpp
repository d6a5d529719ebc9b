#include "core/update/app_updater.h"

#include "core/network/answer_size_guard.h"
#include "core/network/request_watchdog.h"
#include "core/update/download_site.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

UpdatePlatform runningUpdatePlatform()
{
#ifdef Q_OS_WIN
    return UpdatePlatform::windows;
#else
    return UpdatePlatform::linuxDesktop;
#endif
}

QString updateInstallHint(UpdatePlatform platform)
{
    if (platform == UpdatePlatform::windows)
        return QStringLiteral("Windows 版需从官网下载新版压缩包：解压覆盖旧目录即完成升级，数据不受影响。");
    return QStringLiteral("Linux 版需到官网下载页获取新版：按页面说明安装即完成升级，数据不受影响。");
}

QString updateManifestTooLargeMessage()
{
    return QStringLiteral("检查失败：更新信息过大，已停止接收");
}

AppUpdater::AppUpdater(QString downloadSite, const Clock &clock, BrowserOpener openBrowser, QObject *parent)
    : QObject(parent), m_site(std::move(downloadSite)), m_clock(clock),
      m_openBrowser(openBrowser ? std::move(openBrowser) : BrowserOpener(&QDesktopServices::openUrl))
{
}

AppUpdater::~AppUpdater()
{
    for (QNetworkReply *reply : m_nam.findChildren<QNetworkReply *>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

QString AppUpdater::manifestUrl() const
{
    if (!isConfigured())
        return {};
    return m_site + QStringLiteral("/downloads/manifest.json?ts=") + QString::number(m_clock.nowMillis());
}

QFuture<UpdateManifestFetch> AppUpdater::fetchManifest()
{
    auto promise = std::make_shared<QPromise<UpdateManifestFetch>>();
    promise->start();
    QFuture<UpdateManifestFetch> future = promise->future();
    const auto settle = [promise](UpdateManifestFetch result) {
        promise->addResult(std::move(result));
        promise->finish();
    };
    if (!isConfigured()) {
        settle({});
        return future;
    }
    QNetworkRequest request{QUrl(manifestUrl())};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_nam.get(request);
    // No body goes out, so only the connect and receive limits apply, and the limit on the
    // whole answer, so that a site that trickles cannot hold the check open.
    new RequestWatchdog(reply, {m_connectTimeout, m_receiveTimeout, m_receiveTimeout, m_manifestLimits.wholeAnswer},
                        false);
    auto *size = new AnswerSizeGuard(reply, m_manifestLimits.maxBytes);
    connect(reply, &QNetworkReply::finished, this, [reply, size, settle] {
        reply->deleteLater();
        if (size->tripped()) {
            settle({std::nullopt, updateManifestTooLargeMessage()});
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            settle({});
            return;
        }
        const QString text = QString::fromUtf8(size->takeBody());
        settle({text.isEmpty() ? std::nullopt : parseUpdateManifest(text), std::nullopt});
    });
    return future;
}

QString AppUpdater::downloadTargetUrl(const UpdateManifest &manifest) const
{
    if (m_platform == UpdatePlatform::windows)
        return winUpdateTargetUrl(m_site, manifest);
    return isConfigured() ? downloadPageUrl(m_site) : QString();
}

std::optional<QString> AppUpdater::openDownload(const UpdateManifest &manifest)
{
    const QUrl target(downloadTargetUrl(manifest), QUrl::StrictMode);
    const QString scheme = target.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (target.isValid() && web && !target.host().isEmpty() && m_openBrowser(target))
        return std::nullopt;
    if (!isConfigured())
        return updatesNotConfiguredMessage();
    return QStringLiteral("无法打开浏览器，请手动访问 ") + downloadPageUrl(m_site);
}
