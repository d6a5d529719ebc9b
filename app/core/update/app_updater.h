#pragma once

#include "core/platform/clock.h"
#include "core/update/update_manifest.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// How a new version is installed where the program runs: on Windows the new package unpacks
// over the program's folder; on the Linux desktop the user installs it as the download site
// describes, so the download page is where to go, never the Windows package.
enum class UpdatePlatform { windows, linuxDesktop };

// The platform this program was built for.
UpdatePlatform runningUpdatePlatform();
// What the new-version dialog says about installing on that platform.
QString updateInstallHint(UpdatePlatform platform);

// How much of the download site's answer a manifest request takes: a manifest is a few
// kilobytes, so an answer past maxBytes, or still arriving wholeAnswer after the request went
// out, is cut off.
struct UpdateManifestLimits
{
    qint64 maxBytes = 1024 * 1024;
    std::chrono::milliseconds wholeAnswer{60'000};
};

// What one manifest request brought: the usable manifest, or none; with none, `problem` is a
// ready-to-show reason when the answer itself was refused (too large), and empty for the
// ordinary failures (no site, the network, the site's status, an unusable manifest).
struct UpdateManifestFetch
{
    std::optional<UpdateManifest> manifest;
    std::optional<QString> problem;
};

// What a manifest request says when the site's answer passed UpdateManifestLimits::maxBytes.
QString updateManifestTooLargeMessage();

// Talks to the download site: fetches the update manifest and opens the download for this
// platform in the system browser. It has an HTTP client of its own, separate from the service client:
// no token, connect limit 10 s, receive limit 600 s between two pieces of the answer, and the
// manifest's limits on the answer as a whole (UpdateManifestLimits). Nothing is downloaded or
// run here; the browser fetches the installer and the user decides to start it. Without a
// configured site nothing is requested.
class AppUpdater : public QObject
{
    Q_OBJECT
public:
    using Millis = std::chrono::milliseconds;
    // Opens an address in the system browser; false when it could not.
    using BrowserOpener = std::function<bool(const QUrl &)>;

    // openBrowser defaults to the desktop's handler of web addresses.
    explicit AppUpdater(QString downloadSite, const Clock &clock = systemClock(), BrowserOpener openBrowser = {},
                        QObject *parent = nullptr);
    ~AppUpdater() override;

    QString downloadSite() const { return m_site; }
    bool isConfigured() const { return !m_site.isEmpty(); }
    // The running platform unless set.
    UpdatePlatform platform() const { return m_platform; }
    void setPlatform(UpdatePlatform platform) { m_platform = platform; }

    // The manifest address with "?ts=" and the current epoch milliseconds, so no cache
    // answers; empty without a site.
    QString manifestUrl() const;
    // The usable manifest, or nothing for no site, a failed request, a status outside
    // 200..299, an empty answer, an unusable manifest or an answer past the limits (too large:
    // with updateManifestTooLargeMessage as the problem). Never fails.
    QFuture<UpdateManifestFetch> fetchManifest();
    // The standard limits unless set (tests shorten them).
    void setManifestLimits(UpdateManifestLimits limits) { m_manifestLimits = limits; }
    // Where this platform's new version is fetched: on Windows winUpdateTargetUrl, elsewhere
    // the download page (empty without a site).
    QString downloadTargetUrl(const UpdateManifest &manifest) const;
    // Opens downloadTargetUrl in the browser: nothing when that worked, else
    // "无法打开浏览器，请手动访问 " and the download page (or the not-configured text when
    // there is no site to send the user to).
    std::optional<QString> openDownload(const UpdateManifest &manifest);

private:
    QString m_site;
    UpdatePlatform m_platform = runningUpdatePlatform();
    const Clock &m_clock;
    BrowserOpener m_openBrowser;
    QNetworkAccessManager m_nam;
    Millis m_connectTimeout{10'000};
    Millis m_receiveTimeout{600'000};
    UpdateManifestLimits m_manifestLimits;
};
