#include "core/sync/sync_status.h"

#include <gtest/gtest.h>

namespace {

TEST(SyncStatus, badgeTextsFollowThePhase)
{
    const QDateTime nineOhFive(QDate(2026, 3, 2), QTime(9, 5, 41));
    struct Case
    {
        SyncStatus status;
        QString expected;
    };
    const Case cases[] = {
        {SyncStatus::initial(), QStringLiteral("本地模式")},
        {{SyncPhase::pulling, 2, std::nullopt, std::nullopt}, QStringLiteral("正在同步…")},
        {{SyncPhase::pushing, 0, std::nullopt, QStringLiteral("推送失败，即将重试")}, QStringLiteral("正在同步…")},
        {{SyncPhase::synced, 0, std::nullopt, std::nullopt}, QStringLiteral("已同步")},
        {{SyncPhase::synced, 0, nineOhFive, std::nullopt}, QStringLiteral("已同步 09:05")},
        {{SyncPhase::offline, 1, std::nullopt, QStringLiteral("网络不可用")}, QStringLiteral("离线待同步 1 条")},
        {{SyncPhase::offline, 12, std::nullopt, QStringLiteral("网络不可用")}, QStringLiteral("离线待同步 12 条")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.status.badgeText(), c.expected);
}

TEST(SyncStatusNotifier, announcesOnlyRealChanges)
{
    SyncStatusNotifier notifier;
    int changes = 0;
    QObject::connect(&notifier, &SyncStatusNotifier::changed, [&] { ++changes; });
    notifier.setState(SyncStatus::initial());
    EXPECT_EQ(changes, 0);
    notifier.setState({SyncPhase::offline, 3, std::nullopt, QStringLiteral("网络不可用")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notifier.badgeText(), QStringLiteral("离线待同步 3 条"));
    EXPECT_EQ(notifier.lastError(), QStringLiteral("网络不可用"));
    EXPECT_FALSE(notifier.busy());
}

}  // namespace
