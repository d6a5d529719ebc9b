/*
 * Checks how an update manifest is fetched over HTTP and which address the user's browser is sent
 * to for a download. The fetch tests run an AppUpdater against a local server, wait for the
 * asynchronous answer and look at both the manifest and the problem text, which they expect only
 * when the answer passes the size cap. The download tests swap the browser for a callback that
 * records the address and reports whatever result the test has chosen. The last two tests need no
 * fixture and cover the install hints and the site read from the environment.
 */
#include "core/update/app_updater.h"

#include "core/update/download_site.h"
#include "download_site_stub.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/unruly_http_server.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class AppUpdaterTest : public ::testing::Test
{
protected:
    // The callback captures the fixture and reads browserWorks when it is called, so a test can
    // switch the result after the updater is made. It records the address before reporting, which
    // means a failed opening also lands in opened.
    AppUpdater updaterFor(const QString &site)
    {
        return AppUpdater(site, clock, [this](const QUrl &url) {
            opened << url;
            return browserWorks;
        });
    }

    DownloadSiteStub site;
    // The milliseconds end in 123 rather than 000, so a timestamp cut to whole seconds would show
    // up in the check of the ts parameter.
    FixedClock clock{QDateTime::fromMSecsSinceEpoch(1'709'602'200'123)};
    QList<QUrl> opened;
    bool browserWorks = true;
};

TEST_F(AppUpdaterTest, fetchesTheManifestFreshFromTheSiteWithoutCredentials)
{
    site.manifest = manifestText(107, "/downloads/ombrel-setup.exe");
    AppUpdater updater(site.origin(), clock);
    const std::optional<UpdateManifest> manifest = waitFor(updater.fetchManifest()).manifest;
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->build, 107);
    EXPECT_EQ(manifest->notes, QStringList{"修复若干问题"});

    // ASSERT stops the test here when no request arrived, because front() on an empty list is
    // undefined.
    ASSERT_EQ(site.seen().size(), 1);
    EXPECT_EQ(site.seen().front().url.path(), QStringLiteral("/downloads/manifest.json"));
    // The ts value is the clock's time in milliseconds. It changes from one moment to the next, so
    // a cache on the way sees a new address instead of serving an older manifest.
    EXPECT_EQ(QUrlQuery(site.seen().front().url).queryItemValue(QStringLiteral("ts")), QStringLiteral("1709602200123"));
    EXPECT_FALSE(site.seen().front().hadAuthorization);
}

TEST_F(AppUpdaterTest, anythingButAUsableManifestGivesNone)
{
    // The 404 and 500 answers carry a body that would parse, so the status alone has to rule them
    // out. The last answer is valid JSON with status 200 but lacks the mac link, which a manifest
    // must have.
    const struct
    {
        int status;
        QByteArray body;
    } answers[] = {
        {404, manifestText(107)},
        {500, manifestText(107)},
        {200, QByteArray()},
        {200, QByteArray("<html>maintenance</html>")},
        {200, QByteArray(R"({"version":"2.2.47","build":107,"apk":"/a.apk"})")},
    };
    AppUpdater updater(site.origin(), clock);
    for (const auto &answer : answers) {
        site.status = answer.status;
        site.manifest = answer.body;
        const UpdateManifestFetch fetched = waitFor(updater.fetchManifest());
        EXPECT_EQ(fetched.manifest, std::nullopt) << answer.status << answer.body.toStdString();
        // None of these bodies is too large, so they count as ordinary failures and carry no
        // message of their own.
        EXPECT_EQ(fetched.problem, std::nullopt) << answer.status << answer.body.toStdString();
    }
}

TEST_F(AppUpdaterTest, anUnreachableOrMissingSiteGivesNoneWithoutFailing)
{
    // Nothing is expected to listen on port 1, so the connection itself fails and no HTTP status
    // ever arrives.
    AppUpdater unreachable(QStringLiteral("http://127.0.0.1:1"), clock);
    EXPECT_EQ(waitFor(unreachable.fetchManifest()).manifest, std::nullopt);

    // With no site there is no address to ask, yet the fetch must still finish, or waitFor would
    // have nothing to return.
    AppUpdater none(QString(), clock);
    EXPECT_FALSE(none.isConfigured());
    EXPECT_EQ(none.manifestUrl(), QString());
    EXPECT_EQ(waitFor(none.fetchManifest()).manifest, std::nullopt);
}

TEST_F(AppUpdaterTest, AnAnswerTooLargeOrTooSlowIsCutOffAndATooLargeOneSaysSo)
{
    using Pace = UnrulyHttpServer::Pace;
    using Framing = UnrulyHttpServer::Framing;
    const QByteArray megabyte(1024 * 1024, ' ');
    // The cap comes from the default limits, so the oversized bodies below grow with it if the
    // default changes.
    const qint64 cap = UpdateManifestLimits().maxBytes;
    const std::optional<QString> tooLarge = updateManifestTooLargeMessage();
    struct Case
    {
        const char *name;
        UnrulyHttpServer::Answer answer;
        std::optional<QString> problem;
        // Cases that leave this out run with the default time limit, so that size and not time is
        // what ends them. Only the trickle case shortens it, to 300 ms.
        std::chrono::milliseconds wholeAnswer = UpdateManifestLimits().wholeAnswer;
    };
    // The cap has to hold however the length is conveyed. Chunked and until-close answers announce
    // no total, so the bytes must be counted as they arrive. In the declared-length case the body
    // is a small usable manifest, and only the announced 40'000'000'000 gives it away, a number
    // that does not fit in 32 bits.
    const Case cases[] = {
        {"endless", {.body = megabyte, .pace = Pace::endless, .framing = Framing::chunked}, tooLarge},
        {"endless without framing",
         {.body = megabyte, .pace = Pace::endless, .framing = Framing::untilClose},
         tooLarge},
        {"endless in small pieces",
         {.body = QByteArray(4096, ' '), .pace = Pace::endless, .framing = Framing::chunked},
         tooLarge},
        // A manifest behind more white space than the cap allows, which alone would parse.
        {"oversized body", {.body = QByteArray(cap, ' ') + manifestText(107)}, tooLarge},
        {"oversized body of no length",
         {.body = QByteArray(cap, ' ') + manifestText(107), .framing = Framing::untilClose},
         tooLarge},
        {"huge declared length", {.body = manifestText(107), .declaredLength = 40'000'000'000}, tooLarge},
        // Each byte well within the pause limit, the whole answer not within its own: an
        // ordinary failure.
        {"trickle", {.body = manifestText(107), .pace = Pace::trickle}, std::nullopt, std::chrono::milliseconds(300)},
    };
    for (const Case &c : cases) {
        // Each case gets its own server, so the request and byte counts checked below belong to
        // that case alone.
        UnrulyHttpServer unruly(c.answer);
        ASSERT_TRUE(unruly.start());
        AppUpdater updater(unruly.origin(), clock);
        updater.setManifestLimits({cap, c.wholeAnswer});
        const UpdateManifestFetch fetched = waitFor(updater.fetchManifest());
        EXPECT_EQ(fetched.manifest, std::nullopt) << c.name;
        EXPECT_EQ(fetched.problem, c.problem) << c.name;
        // An answer that was cut off must not be asked for again.
        EXPECT_EQ(unruly.requestCount(), 1) << c.name;
        // Cut off near the cap, whatever the site goes on sending.
        EXPECT_LT(unruly.bytesSent(), cap + UnrulyHttpServer::kConnectionBuffers) << c.name;
    }
}

TEST_F(AppUpdaterTest, AManifestOfExactlyTheCapArrivesAndOneByteMoreIsTooLarge)
{
    const QByteArray text = manifestText(107);
    site.manifest = text;
    AppUpdater updater(site.origin(), clock);
    // The limit counts bytes, not characters: the six Chinese characters in the notes take 18
    // bytes in UTF-8, and size() on the byte array includes them all.
    updater.setManifestLimits({text.size(), UpdateManifestLimits().wholeAnswer});
    const UpdateManifestFetch within = waitFor(updater.fetchManifest());
    ASSERT_TRUE(within.manifest);
    EXPECT_EQ(within.manifest->build, 107);
    EXPECT_EQ(within.problem, std::nullopt);

    // The site still serves the same body and the updater is the same one, so the limit lowered by
    // one byte is the only difference. It also shows that new limits apply to the next fetch.
    updater.setManifestLimits({text.size() - 1, UpdateManifestLimits().wholeAnswer});
    const UpdateManifestFetch past = waitFor(updater.fetchManifest());
    EXPECT_EQ(past.manifest, std::nullopt);
    EXPECT_EQ(past.problem, updateManifestTooLargeMessage());
}

TEST_F(AppUpdaterTest, theWindowsDownloadOpensInTheBrowserOrSaysWhereToGo)
{
    const QString origin = QStringLiteral("https://dl.example");
    AppUpdater updater = updaterFor(origin);
    updater.setPlatform(UpdatePlatform::windows);
    // Dereferencing without a check relies on manifestText writing a version, a build and both the
    // apk and mac links, without which parsing gives nothing.
    UpdateManifest manifest = *parseUpdateManifest(QString::fromUtf8(manifestText(107, "/downloads/setup.exe")));

    EXPECT_EQ(updater.openDownload(manifest), std::nullopt);
    // Without a Windows link the download section of the site's page is the fallback, and that
    // still counts as success.
    manifest.win.clear();
    EXPECT_EQ(updater.openDownload(manifest), std::nullopt);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://dl.example/downloads/setup.exe")),
                                   QUrl(QStringLiteral("https://dl.example/#download"))}));

    browserWorks = false;
    EXPECT_EQ(updater.openDownload(manifest),
              QStringLiteral("无法打开浏览器，请手动访问 https://dl.example/#download"));

    // The failed attempt above was recorded too, so the list has to be emptied for the final check
    // to mean anything.
    opened.clear();
    // The space in the host makes the URL invalid. As browserWorks is true again, the message can
    // only come from the updater refusing the link, and it names the download page instead of the
    // broken address.
    manifest.win = QStringLiteral("https://bad host/setup.exe");
    browserWorks = true;
    EXPECT_EQ(updater.openDownload(manifest),
              QStringLiteral("无法打开浏览器，请手动访问 https://dl.example/#download"));
    EXPECT_TRUE(opened.isEmpty()) << "an address that does not parse is never handed to the browser";
}

TEST_F(AppUpdaterTest, withoutASiteOnlyAnAbsoluteWindowsLinkCanBeOpened)
{
    AppUpdater updater = updaterFor(QString());
    updater.setPlatform(UpdatePlatform::windows);
    UpdateManifest manifest = *parseUpdateManifest(QString::fromUtf8(manifestText(107, "/downloads/setup.exe")));
    // The manifest's link is a path, which has no site to be resolved against here. The absolute
    // link set next needs none.
    EXPECT_EQ(updater.openDownload(manifest), updatesNotConfiguredMessage());
    manifest.win = QStringLiteral("https://mirror.example/setup.exe");
    EXPECT_EQ(updater.openDownload(manifest), std::nullopt);
    // A single entry also proves that the first, refused attempt never reached the callback.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(manifest.win)});
}

TEST_F(AppUpdaterTest, onLinuxTheDownloadPageOpensNeverTheWindowsPackage)
{
    AppUpdater updater = updaterFor(QStringLiteral("https://dl.example"));
    updater.setPlatform(UpdatePlatform::linuxDesktop);
    UpdateManifest manifest = *parseUpdateManifest(QString::fromUtf8(manifestText(107, "/downloads/setup.exe")));
    EXPECT_EQ(updater.openDownload(manifest), std::nullopt);
    // An absolute link opens on Windows even without a site, so this shows that on Linux the
    // platform decides and not the form of the link.
    manifest.win = QStringLiteral("https://mirror.example/ombrel-win.zip");
    EXPECT_EQ(updater.openDownload(manifest), std::nullopt);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://dl.example/#download")),
                                   QUrl(QStringLiteral("https://dl.example/#download"))}));

    browserWorks = false;
    EXPECT_EQ(updater.openDownload(manifest),
              QStringLiteral("无法打开浏览器，请手动访问 https://dl.example/#download"));

    // Without a site there is nowhere to send a Linux user, whatever the manifest names.
    opened.clear();
    browserWorks = true;
    AppUpdater nowhere = updaterFor(QString());
    nowhere.setPlatform(UpdatePlatform::linuxDesktop);
    EXPECT_EQ(nowhere.openDownload(manifest), updatesNotConfiguredMessage());
    EXPECT_TRUE(opened.isEmpty());
}

TEST(UpdateInstallHint, SaysHowEachPlatformInstallsAndOnlyWindowsSpeaksOfThePackage)
{
    EXPECT_EQ(updateInstallHint(UpdatePlatform::windows),
              QStringLiteral("Windows 版需从官网下载新版压缩包：解压覆盖旧目录即完成升级，数据不受影响。"));
    const QString linuxHint = updateInstallHint(UpdatePlatform::linuxDesktop);
    EXPECT_TRUE(linuxHint.startsWith(QStringLiteral("Linux 版"))) << linuxHint.toStdString();
    EXPECT_FALSE(linuxHint.contains(QStringLiteral("Windows")));
    EXPECT_FALSE(linuxHint.contains(QStringLiteral("压缩包")));
#ifndef Q_OS_WIN
    // Any build that is not for Windows is expected to report the Linux desktop.
    EXPECT_EQ(runningUpdatePlatform(), UpdatePlatform::linuxDesktop);
#endif
}

TEST(DownloadSite, comesFromTheEnvironmentAndOnlyAsASafeOrigin)
{
    // The variable belongs to the whole process, so its value is kept and put back for tests that
    // run later. The checks in the loop use EXPECT, which does not return early, so a failed case
    // still reaches that step.
    const QByteArray previous = qgetenv("LEDRA_DOWNLOAD_SITE");
    // A trailing slash is dropped, while a path after the host makes the value unusable. Plain
    // http is accepted for the loopback address but not for a named host.
    const struct
    {
        const char *value;
        const char *site;
    } cases[] = {{"https://dl.example/", "https://dl.example"},
                 {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                 {"http://dl.example", ""},
                 {"https://dl.example/downloads", ""},
                 {"", ""}};
    for (const auto &c : cases) {
        qputenv("LEDRA_DOWNLOAD_SITE", c.value);
        EXPECT_EQ(downloadSiteFromEnvironment(), QString::fromUtf8(c.site)) << c.value;
    }
    qputenv("LEDRA_DOWNLOAD_SITE", previous);
}

}  // namespace
