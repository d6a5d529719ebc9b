/*
 * Follows UpdateCheckController through its two kinds of check: the silent one, which asks the
 * site once and can light the dot, and the user's own, which ends in a phase and possibly an error
 * text. Both fetch through an AppUpdater aimed at a loopback site, whose manifest and status the
 * tests change between checks. The manifest's build is weighed against the local build, which the
 * controller receives as text.
 */
#include "core/update/update_check.h"

#include "core/update/app_updater.h"
#include "core/update/download_site.h"
#include "download_site_stub.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalBuild, isTheDecimalBuildNumberReducedBelowOneThousand)
{
    // Only the last three digits count: 2106 gives 106 and 1000 gives 0. Text that is not a plain
    // whole number also gives 0, which the controller treats as having no local build.
    const struct
    {
        const char *text;
        qint64 build;
    } cases[] = {{"106", 106}, {"2106", 106}, {"1000", 0}, {"999", 999}, {"", 0}, {"1.2", 0}, {"b106", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(localBuildOf(QString::fromUtf8(c.text)), c.build) << c.text;
}

class UpdateCheckTest : public ::testing::Test
{
protected:
    DownloadSiteStub site;
    // Needs the port that the stub's constructor obtains, so site has to be declared before it.
    AppUpdater updater{site.origin()};
};

TEST_F(UpdateCheckTest, theSilentCheckLightsTheDotForANewerBuildOncePerRun)
{
    // 2106 stands for build 106, which makes 107 newer; compared unreduced, 2106 would hide the
    // update.
    UpdateCheckController controller(QStringLiteral("2106"));
    site.manifest = manifestText(107);
    waitFor(controller.silentCheck(updater));
    EXPECT_EQ(controller.state().phase, UpdateCheckPhase::available);
    EXPECT_TRUE(controller.showsDot());
    EXPECT_EQ(controller.newVersion(), QStringLiteral("2.2.107"));

    // Dismissing affects the dot alone; the update found stays available.
    controller.dismissDot();
    EXPECT_FALSE(controller.showsDot());
    EXPECT_TRUE(controller.available());
}

TEST_F(UpdateCheckTest, aSecondSilentCheckDoesNothingEvenAfterTheFirstFoundNothing)
{
    UpdateCheckController controller(QStringLiteral("106"));
    site.manifest = manifestText(106);
    waitFor(controller.silentCheck(updater));
    EXPECT_EQ(controller.state().phase, UpdateCheckPhase::idle);

    // A newer build is now on offer, so the idle phase and the single request seen show that the
    // second call never asked the site.
    site.manifest = manifestText(107);
    waitFor(controller.silentCheck(updater));
    EXPECT_EQ(controller.state().phase, UpdateCheckPhase::idle);
    EXPECT_EQ(site.seen().size(), 1);
}

TEST_F(UpdateCheckTest, noSilentCheckWithoutALocalBuildOrASite)
{
    UpdateCheckController unknownBuild(QStringLiteral("dev"));
    site.manifest = manifestText(107);
    waitFor(unknownBuild.silentCheck(updater));
    AppUpdater nowhere{QString()};
    UpdateCheckController noSite(QStringLiteral("106"));
    waitFor(noSite.silentCheck(nowhere));
    // Both checks gave up before sending anything: "dev" yields no local build, and the other
    // updater has no site.
    EXPECT_TRUE(site.seen().isEmpty());
    EXPECT_EQ(unknownBuild.state().phase, UpdateCheckPhase::idle);
    EXPECT_EQ(noSite.state().phase, UpdateCheckPhase::idle);
}

TEST_F(UpdateCheckTest, theUsersCheckEndsAvailableUpToDateOrInErrorWithTheDotHidden)
{
    UpdateCheckController controller(QStringLiteral("2106"));
    QList<UpdateCheckPhase> phases;
    // The handler reads the state while the signal is being delivered, so the new phase must be in
    // place before the signal goes out.
    QObject::connect(&controller, &UpdateCheckController::stateChanged, [&] { phases << controller.state().phase; });

    site.manifest = manifestText(106);
    EXPECT_EQ(waitFor(controller.checkNow(updater)), UpdateCheckPhase::upToDate);
    EXPECT_EQ(phases, (QList<UpdateCheckPhase>{UpdateCheckPhase::checking, UpdateCheckPhase::upToDate}));

    site.manifest = manifestText(107);
    EXPECT_EQ(waitFor(controller.checkNow(updater)), UpdateCheckPhase::available);
    // The user is already looking at the result, so this check leaves the dot off even when it
    // finds an update.
    EXPECT_FALSE(controller.showsDot());

    // The body is still the usable manifest for build 107, so the status alone causes the error.
    site.status = 503;
    EXPECT_EQ(waitFor(controller.checkNow(updater)), UpdateCheckPhase::error);
    EXPECT_EQ(controller.errorText(), QStringLiteral("检查失败，请稍后重试"));
    EXPECT_EQ(controller.errorText(), updateCheckFailedMessage());
    ASSERT_TRUE(controller.state().manifest) << "the earlier manifest is kept";
    EXPECT_EQ(controller.state().manifest->build, 107);
}

TEST_F(UpdateCheckTest, aManifestTooLargeEndsTheUsersCheckWithItsOwnReasonAndTheSilentOneWithNothing)
{
    // Release notes running past the cap; the manifest would otherwise be usable.
    site.manifest = manifestText(107).replace("修复若干问题", QByteArray(UpdateManifestLimits().maxBytes, 'x'));
    UpdateCheckController controller(QStringLiteral("106"));
    // The silent check keeps the failure to itself, and having used up its one run does not keep
    // the user's check below from fetching again.
    waitFor(controller.silentCheck(updater));
    EXPECT_EQ(controller.state().phase, UpdateCheckPhase::idle);

    EXPECT_EQ(waitFor(controller.checkNow(updater)), UpdateCheckPhase::error);
    EXPECT_EQ(controller.errorText(), QStringLiteral("检查失败：更新信息过大，已停止接收"));
    EXPECT_EQ(controller.state().manifest, std::nullopt);
}

TEST_F(UpdateCheckTest, withoutALocalBuildAnyManifestIsUpToDate)
{
    // An empty text gives build 0. Although 500 is larger, there is no local build to compare
    // with, so no update is announced.
    UpdateCheckController controller{QString()};
    site.manifest = manifestText(500);
    EXPECT_EQ(waitFor(controller.checkNow(updater)), UpdateCheckPhase::upToDate);
}

TEST(UpdateCheck, withoutADownloadSiteTheUsersCheckSaysUpdatesAreNotConfigured)
{
    AppUpdater nowhere{QString()};
    UpdateCheckController controller(QStringLiteral("106"));
    // A missing site must not pass for being up to date, so it ends as an error with its own
    // message.
    EXPECT_EQ(waitFor(controller.checkNow(nowhere)), UpdateCheckPhase::error);
    EXPECT_EQ(controller.errorText(), updatesNotConfiguredMessage());
}

}  // namespace
