#include "providers/app_navigator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QString fileOf(const std::optional<RouteTarget> &target)
{
    return target ? target->page.fileName() : QStringLiteral("(none)");
}

}  // namespace

TEST(AppRoutes, TheGateTheLoginAndTheShellRoutesOpenTheirPages)
{
    EXPECT_EQ(fileOf(resolveRoute(QStringLiteral("/"))), QStringLiteral("AuthGate.qml"));
    EXPECT_EQ(fileOf(resolveRoute(QStringLiteral("/login"))), QStringLiteral("LoginPage.qml"));
    const struct
    {
        const char *name;
        int tab;
    } shells[] = {{"/tasks", 0}, {"/calendar", 2}, {"/profile", 4}};
    for (const auto &shell : shells) {
        const std::optional<RouteTarget> target = resolveRoute(QString::fromLatin1(shell.name));
        ASSERT_TRUE(target) << shell.name;
        EXPECT_EQ(*target, homeShellRoute(shell.tab)) << shell.name;
    }
}

TEST(AppRoutes, EveryNamedScreenOpensAPage)
{
    for (const char *name :
         {"/cabinet", "/knowledge", "/stats", "/weekly", "/settings", "/profile-view", "/profile-edit", "/changelog",
          "/duty-roster", "/recycle-bin", "/share-in", "/task-detail", "/module-detail"})
        EXPECT_TRUE(resolveRoute(QString::fromLatin1(name))) << name;
}

TEST(AppRoutes, UnknownNamesAndNamesThatDifferInCaseOrSpaceOpenNothing)
{
    for (const char *name : {"/nowhere", "/Settings", "/settings ", "settings", ""})
        EXPECT_FALSE(resolveRoute(QString::fromLatin1(name))) << name;
}

TEST(AppRoutes, TaskDetailTakesAnIntegerIdAndZeroWhenItIsMissing)
{
    EXPECT_EQ(resolveRoute(QStringLiteral("/task-detail"), 42)->properties.value(QStringLiteral("taskId")), 42);
    EXPECT_EQ(resolveRoute(QStringLiteral("/task-detail"))->properties.value(QStringLiteral("taskId")), 0);
    EXPECT_EQ(
        resolveRoute(QStringLiteral("/module-detail"), qint64(9))->properties.value(QStringLiteral("moduleItemId")), 9);
}

TEST(AppRoutes, TheModuleRouteNeedsAWorkModule)
{
    const std::optional<RouteTarget> meeting = resolveRoute(QStringLiteral("/module"), QStringLiteral("meeting"));
    ASSERT_TRUE(meeting);
    EXPECT_EQ(meeting->properties.value(QStringLiteral("module")), QStringLiteral("meeting"));
    EXPECT_FALSE(resolveRoute(QStringLiteral("/module"), 1));
    EXPECT_FALSE(resolveRoute(QStringLiteral("/module"), QStringLiteral("Meeting")));
    EXPECT_FALSE(resolveRoute(QStringLiteral("/module")));
}

TEST(AppNavigator, PushAndReplaceAskTheSceneOnlyForKnownRoutes)
{
    AppNavigator navigator;
    QSignalSpy pushes(&navigator, &AppNavigator::pushRequested);
    QSignalSpy replaces(&navigator, &AppNavigator::replaceAllRequested);
    EXPECT_TRUE(navigator.push(QStringLiteral("/settings")));
    EXPECT_FALSE(navigator.push(QStringLiteral("/nowhere")));
    EXPECT_TRUE(navigator.replaceAll(QStringLiteral("/")));
    EXPECT_FALSE(navigator.replaceAll(QStringLiteral("/module"), 3));
    ASSERT_EQ(pushes.count(), 1);
    ASSERT_EQ(replaces.count(), 1);
    EXPECT_EQ(replaces.at(0).at(0).toUrl().fileName(), QStringLiteral("AuthGate.qml"));
}

TEST(AppRoutes, TheKnowledgeRouteOpensTheKnowledgePage)
{
    const std::optional<RouteTarget> target = resolveRoute(QStringLiteral("/knowledge"));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->page, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/reports/knowledge/KnowledgePage.qml")));
}
