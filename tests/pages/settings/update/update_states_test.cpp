// The update states without a window: the version label, the update section and the
// new-version dialog against a manifest served on loopback, the start-up prompt and the
// version history.
#include "pages/settings/settings_fixture.h"
#include "support/utf8_text.h"

#include "core/update/app_updater.h"
#include "core/update/download_site.h"
#include "core/update/package_info.h"
#include "pages/settings/update/changelog.h"
#include "pages/settings/update/changelog_model.h"
#include "pages/settings/update_dialog_state.h"
#include "pages/settings/update/update_section_state.h"
#include "pages/shell/boot/startup_update_prompt.h"

#include <QSignalSpy>

TEST(VersionLabel, ShowsTheBuildReducedLikeTheUpdateCheckAndFallsBackWithoutAVersion)
{
    const struct
    {
        const char *version;
        const char *build;
        const char *label;
    } cases[] = {{"2.2.46", "106", "2.2.46 (106)"}, {"2.2.46", "1106", "2.2.46 (106)"}, {"2.2.46", "1000", "2.2.46"},
                 {"2.2.46", "0", "2.2.46"},         {"2.2.46", "abc", "2.2.46"},        {"2.2.46", "", "2.2.46"},
                 {"3.0.1", "7", "3.0.1 (7)"},       {"", "106", "2.2.46 (106)"},        {"9.9.9", "-4", "9.9.9"}};
    for (const auto &c : cases) {
        const PackageInfo info{QString::fromLatin1(c.version), QString::fromLatin1(c.build)};
        EXPECT_EQ(versionLabel(info), QString::fromLatin1(c.label)) << c.version << " " << c.build;
    }
    EXPECT_EQ(versionLabel(std::nullopt), kFallbackVersionLabel);
    const PackageInfo host = PackageInfo::fromApplicationVersion(QStringLiteral("2.2.46+1106"));
    EXPECT_EQ(host.version, QStringLiteral("2.2.46"));
    EXPECT_EQ(versionLabel(host), QStringLiteral("2.2.46 (106)"));
}

using SettingsStatesTest = SettingsContainerTest;

TEST_F(SettingsStatesTest, ANewerManifestOpensTheDialogWhichHidesTheHighlightButKeepsTheVersion)
{
    site.manifest = manifestText(107, "https://example.org/ombrel-win.zip");
    UpdateSectionState section;
    section.attach(*container);
    QSignalSpy dialog(&section, &UpdateSectionState::updateDialogRequested);
    section.manualCheck();
    EXPECT_TRUE(section.checking());
    EXPECT_EQ(section.rowValue(), u8("正在检查…"));
    section.manualCheck();  // ignored while the first runs
    ASSERT_TRUE(spinUntil([&] { return dialog.count() > 0; }));
    drainEvents();
    EXPECT_EQ(dialog.count(), 1);
    EXPECT_EQ(site.seen().size(), 1);
    EXPECT_EQ(section.rowValue(), u8("发现新版 v2.2.107"));
    // The user's own check has already seen the new version.
    EXPECT_FALSE(section.prominent());

    UpdateDialogState shown;
    shown.attach(*container);
    EXPECT_EQ(shown.title(), u8("发现新版本 v2.2.107"));
    EXPECT_EQ(shown.publishedLine(), u8("发布于 2024-03-05"));
    EXPECT_EQ(shown.notes(), QStringList{u8("修复若干问题")});
    // On the Linux desktop the dialog sends the user to the download page, never to the
    // Windows package that the manifest names.
    EXPECT_EQ(shown.installHint(), updateInstallHint(UpdatePlatform::linuxDesktop));
    EXPECT_EQ(shown.openDownload(), QString());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(site.origin() + QStringLiteral("/#download"))});
    opens = false;
    EXPECT_EQ(shown.openDownload(), u8("无法打开浏览器，请手动访问 ") + site.origin() + QStringLiteral("/#download"));
}

TEST_F(SettingsStatesTest, TheSilentCheckHighlightsTheRowUntilTheDialogIsOpened)
{
    site.manifest = manifestText(108);
    UpdateSectionState section;
    section.attach(*container);
    waitFor(container->shell().updateCheckProvider()->silentCheck(container->shell().appUpdaterProvider()));
    EXPECT_TRUE(section.prominent());
    EXPECT_EQ(section.rowValue(), u8("发现新版 v2.2.108"));
    UpdateDialogState shown;
    shown.attach(*container);
    EXPECT_FALSE(section.prominent());
    EXPECT_EQ(section.rowValue(), u8("发现新版 v2.2.108"));
}

TEST_F(SettingsStatesTest, AManualCheckSaysUpToDateWithTheLabelOrThatItFailed)
{
    UpdateSectionState section;
    section.attach(*container);
    QSignalSpy toasts(&section, &UpdateSectionState::toast);
    QSignalSpy dialog(&section, &UpdateSectionState::updateDialogRequested);
    site.manifest = manifestText(106);
    section.manualCheck();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    site.status = 500;
    section.manualCheck();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    // A manifest past the size cap is refused, and the toast says why.
    site.status = 200;
    site.manifest = manifestText(107).replace("修复若干问题", QByteArray(UpdateManifestLimits().maxBytes, 'x'));
    section.manualCheck();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 3; }));
    EXPECT_EQ(toastTexts(toasts), (QStringList{u8("已是最新版本 v2.2.46 (106)"), u8("检查失败，请检查网络后重试"),
                                               u8("检查失败：更新信息过大，已停止接收")}));
    EXPECT_EQ(dialog.count(), 0);
    EXPECT_FALSE(section.checking());
    EXPECT_EQ(section.rowValue(), QString());
}

TEST_F(SettingsStatesTest, WithoutADownloadSiteTheCheckSaysUpdatesAreNotConfiguredAndAsksNothing)
{
    ProviderServices bare = services(clock, timers, credentials);
    bare.downloadSite = QString();
    bare.buildText = QStringLiteral("106");
    ProviderContainer unconfigured(&db, &prefs, bare);
    UpdateSectionState section;
    section.attach(unconfigured);
    QSignalSpy toasts(&section, &UpdateSectionState::toast);
    QSignalSpy dialog(&section, &UpdateSectionState::updateDialogRequested);
    site.manifest = manifestText(107);
    section.manualCheck();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toastTexts(toasts), QStringList{u8("未配置更新地址，暂时无法检查更新")});
    EXPECT_EQ(dialog.count(), 0);
    EXPECT_TRUE(site.seen().isEmpty());
    EXPECT_FALSE(section.checking());
}

TEST_F(SettingsStatesTest, TheVersionHistoryRowNamesTheRunningVersionOrTheBuildsWithoutOne)
{
    UpdateSectionState wiredSection;
    wiredSection.attach(*container);
    EXPECT_EQ(wiredSection.historyValue(), u8("v2.2.46 起"));

    ProviderServices later = services(clock, timers, credentials);
    later.appVersion = QStringLiteral("3.0.1+7");
    ProviderContainer laterContainer(&db, &prefs, later);
    UpdateSectionState laterSection;
    laterSection.attach(laterContainer);
    EXPECT_EQ(laterSection.historyValue(), u8("v3.0.1 起"));

    ProviderServices unknown = services(clock, timers, credentials);
    unknown.appVersion = QString();
    ProviderContainer unknownContainer(&db, &prefs, unknown);
    UpdateSectionState unknownSection;
    unknownSection.attach(unknownContainer);
    EXPECT_EQ(unknownSection.historyValue(), QStringLiteral("v") + PackageInfo::ofBuild().version + u8(" 起"));
}

TEST_F(SettingsStatesTest, TheStartUpPromptOffersEachVersionOnceAfterItsPause)
{
    UpdateCheckState state;
    // Not available: nothing, and nothing stored.
    EXPECT_FALSE(waitFor(StartupUpdatePrompt::maybePrompt(prefs, state, timers, [](const UpdateManifest &) {})));
    EXPECT_FALSE(prefs.contains(StartupUpdatePrompt::kPromptedVersionKey));

    site.manifest = manifestText(107);
    waitFor(container->shell().updateCheckProvider()->silentCheck(container->shell().appUpdaterProvider()));
    prefs.setString(StartupUpdatePrompt::kPromptedVersionKey, QStringLiteral("2.2.99"));
    QStringList shown;
    const auto show = [&shown](const UpdateManifest &manifest) { shown << manifest.version; };
    QFuture<bool> first =
        StartupUpdatePrompt::maybePrompt(prefs, container->shell().updateCheckProvider()->state(), timers, show);
    // Stored before the pause, shown only after it.
    EXPECT_EQ(prefs.getString(StartupUpdatePrompt::kPromptedVersionKey), QStringLiteral("2.2.107"));
    timers.advance(StartupUpdatePrompt::kWaitMillis - 1);
    EXPECT_TRUE(shown.isEmpty());
    timers.advance(1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("2.2.107")});
    EXPECT_TRUE(waitFor(first));

    // A later run with the same version stays silent.
    EXPECT_FALSE(waitFor(
        StartupUpdatePrompt::maybePrompt(prefs, container->shell().updateCheckProvider()->state(), timers, show)));
    timers.advance(StartupUpdatePrompt::kWaitMillis * 2);
    EXPECT_EQ(shown.size(), 1);
}

TEST(Changelog, HoldsEightyOneReleasesNewestFirstWithTheLatestMarkedOnce)
{
    const QStringList versions =
        QStringLiteral(
            "2.2.46, 2.2.45, 2.2.44, 2.2.43, 2.2.42, 2.2.41, 2.2.40, 2.2.39, 2.2.38, 2.2.37, 2.2.36, 2.2.34, 2.2.33, "
            "2.2.31, 2.2.30, 2.2.29, 2.2.28, 2.2.27, 2.2.26, 2.2.25, 2.2.24, 2.2.23, 2.2.22, 2.2.21, 2.2.20, 2.2.19, "
            "2.2.18, 2.2.17, 2.2.16, 2.2.15, 2.2.14, 2.2.13, 2.2.12, 2.2.11, 2.2.10, 2.2.9, 2.2.8, 2.2.7, 2.2.6, 2.2.5, "
            "2.2.4, 2.2.3, 2.2.2, 2.2.1, 2.2.0, 2.1.9, 2.1.8, 2.1.7, 2.1.6, 2.1.5, 2.1.4, 2.1.3, 2.1.2, 2.1.1, 2.1.0, "
            "2.0.7, 2.0.6, 2.0.5, 2.0.4, 2.0.3, 2.0.2, 2.0.1, 2.0.0, 1.9.0, 1.8.0, 1.7.5, 1.7.4, 1.7.3, 1.7.2, 1.7.1, "
            "1.7.0, 1.6.4, 1.6.3, 1.6.2, 1.6.1, 1.6.0, 1.5.3, 1.5.2, 1.5.1, 1.5.0, 1.4.8")
            .split(QStringLiteral(", "));
    const QList<ChangelogEntry> &entries = changelogEntries();
    ASSERT_EQ(entries.size(), 81);
    ChangelogModel model;
    ASSERT_EQ(model.rowCount(), 81);
    QString previousDate = QStringLiteral("9999");
    int previousBuild = 1 << 30;
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i).version, versions.at(i)) << i;
        EXPECT_FALSE(entries.at(i).items.isEmpty()) << i;
        EXPECT_LT(entries.at(i).build, previousBuild) << i;
        EXPECT_LE(entries.at(i).date, previousDate) << i;
        previousBuild = entries.at(i).build;
        previousDate = entries.at(i).date;
        EXPECT_EQ(model.data(model.index(i), ChangelogModel::LatestRole).toBool(), i == 0) << i;
    }
    const ChangelogEntry &newest = entries.first();
    EXPECT_EQ(newest.headerText(), u8("v2.2.46（build 106）"));
    EXPECT_EQ(newest.date, QStringLiteral("2026-10-09"));
    EXPECT_EQ(newest.items.size(), 2);
    EXPECT_TRUE(newest.items.first().startsWith(u8("优化：子任务条目不再显示附件文件名和小缩略图")));
    EXPECT_EQ(entries.at(1).items.size(), 3);
    EXPECT_EQ(entries.at(2).build, 104);
    ASSERT_EQ(entries.at(3).items.size(), 1);
    EXPECT_TRUE(entries.at(3).items.first().startsWith(u8("汇总：今日桌面端全部更新一览——")));
    for (const char *mark : {"①", "②", "③", "④", "⑤", "⑥"})
        EXPECT_TRUE(entries.at(3).items.first().contains(u8(mark))) << mark;
    // The build's version (the fallback label) is the newest release, as the project sets it.
    EXPECT_EQ(kFallbackVersionLabel, QStringLiteral("%1 (%2)").arg(newest.version).arg(newest.build));
    EXPECT_EQ(PackageInfo::ofBuild().version, QStringLiteral(LEDRA_PROJECT_VERSION));
    EXPECT_EQ(PackageInfo::ofBuild().applicationVersion(),
              newest.version + QLatin1Char('+') + QString::number(newest.build));
}
