#include "pages/shell/desktop/desktop_side_nav_state.h"

#include "core/db/task_dao.h"
#include "core/update/download_site_stub.h"
#include "core/update/package_info.h"
#include "providers/container_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

namespace {

QStringList menuKeys(const DesktopSideNavState &nav)
{
    QStringList keys;
    for (const QVariant &entry : nav.accountMenu())
        keys << entry.toMap().value(QStringLiteral("key")).toString();
    return keys;
}

using DesktopSideNavTest = ContainerTest;

TEST_F(DesktopSideNavTest, theWorkbenchCountsOpenTasksOnly)
{
    DesktopSideNavState nav;
    nav.attach(*container);
    const QList<qint64> ids{addTask(QStringLiteral("一"), kNow.addDays(1)),
                            addTask(QStringLiteral("二"), kNow.addDays(-1)),
                            addTask(QStringLiteral("三"), kNow.addDays(2))};
    ASSERT_TRUE(spinUntil([&] { return nav.workbenchCount() == 3; }));
    waitFor(db.taskDao().updateStatus(ids[0], TaskStatus::done, kNow));
    ASSERT_TRUE(spinUntil([&] { return nav.workbenchCount() == 2; }));
    for (qint64 id : ids)
        waitFor(db.taskDao().updateStatus(id, TaskStatus::done, kNow));
    ASSERT_TRUE(spinUntil([&] { return nav.workbenchCount() == 0; }));
}

TEST_F(DesktopSideNavTest, aGuestSeesOnlySignOutAndAnAccountAlsoDeletion)
{
    DesktopSideNavState nav;
    nav.attach(*container);
    waitFor(container->account().authStateProvider()->enterAsGuest());
    EXPECT_EQ(menuKeys(nav), (QStringList{"account-menu-logout"}));
    QSignalSpy deletion(&nav, &DesktopSideNavState::deleteAccountRequested);
    nav.chooseAccountMenu(QStringLiteral("account-menu-delete"));
    EXPECT_EQ(deletion.size(), 0);
    EXPECT_EQ(nav.accountName(), QStringLiteral("游客"));
}

TEST_F(DesktopSideNavTest, textsOfTheCardTheNoticeAndTheFooter)
{
    EXPECT_EQ(DesktopSideNavState::accountDisplayName(QStringLiteral("   ")), QStringLiteral("游客"));
    EXPECT_EQ(DesktopSideNavState::accountDisplayName(QStringLiteral(" 张三 ")), QStringLiteral("张三"));
    EXPECT_EQ(DesktopSideNavState::updateButtonLabel(QStringLiteral("2.3.0")),
              QStringLiteral("发现新版本 v2.3.0 · 更新"));
    EXPECT_EQ(DesktopSideNavState::updateButtonLabel(QString()), QStringLiteral("发现新版本 · 更新"));
    EXPECT_EQ(DesktopSideNavState::versionText(QStringLiteral("2.2.46+106")), QStringLiteral("2.2.46"));
    EXPECT_EQ(DesktopSideNavState::versionText(QString()), PackageInfo::ofBuild().version);
}

TEST_F(DesktopSideNavTest, theAccountMenuOpensAboveTheCardWithinItsWidthBounds)
{
    const QRectF card(10, 700, 196, 52);
    const QRectF guest = DesktopSideNavState::accountMenuRect(card, 1280, true);
    EXPECT_EQ(guest.top(), 700 - (96 + 12) - 8);
    EXPECT_EQ(guest.left(), 10);
    EXPECT_EQ(guest.width(), 196);
    EXPECT_EQ(DesktopSideNavState::accountMenuRect(card, 1280, false).top(), 700 - (140 + 12) - 8);
    // Near the top, the menu keeps 8 from the window's edge.
    EXPECT_EQ(DesktopSideNavState::accountMenuRect(QRectF(10, 60, 196, 52), 1280, false).top(), 8);
    // A narrow card still gets 176; a window with little room right of it bounds the width.
    EXPECT_EQ(DesktopSideNavState::accountMenuRect(QRectF(10, 700, 120, 52), 1280, true).width(), 176);
    EXPECT_EQ(DesktopSideNavState::accountMenuRect(QRectF(10, 700, 400, 52), 1280, true).width(), 320);
}

}  // namespace

namespace {

// The side navigation over a container whose download site offers a newer build.
TEST(DesktopSideNavUpdate, aNewerBuildShowsTheNoticeUntilItIsOpened)
{
    DownloadSiteStub site;
    site.manifest = manifestText(107);
    ContainerHome home{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    home.makeContainer([&site](ProviderServices &services) {
        services.downloadSite = site.origin();
        services.buildText = QStringLiteral("106");
    });
    ProviderContainer *container = home.container.get();

    DesktopSideNavState nav;
    nav.attach(*container);
    EXPECT_FALSE(nav.updateVisible());
    waitFor(container->shell().updateCheckProvider()->silentCheck(container->shell().appUpdaterProvider()));
    EXPECT_TRUE(nav.updateVisible());
    EXPECT_EQ(nav.updateLabel(), QStringLiteral("发现新版本 v2.2.107 · 更新"));

    QSignalSpy dialog(&nav, &DesktopSideNavState::updateDialogRequested);
    nav.openUpdate();
    EXPECT_FALSE(nav.updateVisible());
    ASSERT_EQ(dialog.size(), 1);
    EXPECT_EQ(dialog.first().first().toString(), QStringLiteral("2.2.107"));
}

}  // namespace
