// The data settings states without a window: the bulk cleanup's cutoffs and typed word, the
// installer space with a deletion that fails, and the sync status sheet over a running sync
// engine.
#include "pages/settings/settings_fixture.h"
#include "support/utf8_text.h"

#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_status.h"
#include "pages/settings/data/data_cleanup_state.h"
#include "pages/settings/data/pkg_space_state.h"
#include "pages/settings/data/sync_status_sheet_state.h"
#include "providers/composition_root.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

using CleanupTest = ContainerTest;

}  // namespace

TEST_F(CleanupTest, eachScopeCountsTasksDueAtOrBeforeItsCutoffAndTheWordArmsTheCleanup)
{
    const qint64 week = 7LL * 86400;
    addTask(u8("正好一周前"), kNow.addSecs(-week), u8("会议"));
    addTask(u8("一周前晚一秒"), kNow.addSecs(-week + 1), u8("会议"));
    addTask(u8("一月前"), kNow.addDays(-30), u8("公文"));
    addTask(u8("一年前"), kNow.addDays(-365), u8("公文"));
    addTask(u8("明天"), kNow.addDays(1), u8("会议"));
    addTask(u8("没列出的类目"), kNow.addDays(-400), u8("私事"));

    DataCleanupState cleanup;
    cleanup.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return cleanup.count() > 0; }));
    EXPECT_EQ(cleanup.selectedCategories(), container->tasks().categoryOptionsProvider().value())
        << "all offered start selected";

    const struct
    {
        int scope;
        int count;
    } cases[] = {{0, 5}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto &c : cases) {
        cleanup.chooseScope(c.scope);
        EXPECT_EQ(cleanup.count(), c.count) << "scope " << c.scope;
    }
    EXPECT_EQ(cleanupCutoffFrom(CleanupTimeScope::overWeek, kNow), kNow.addSecs(-week));
    EXPECT_EQ(cleanupCutoffFrom(CleanupTimeScope::all, kNow), std::nullopt);

    cleanup.toggleCategory(u8("公文"));
    EXPECT_EQ(cleanup.count(), 1) << "overWeek, only 会议: the one a second later is not counted";
    EXPECT_EQ(cleanup.countText(), u8("将清空 1 项任务（软删进回收站，30 天内可恢复）"));

    cleanup.next();
    ASSERT_TRUE(cleanup.confirmStep());
    const struct
    {
        const char *typed;
        bool armed;
    } words[] = {{"", false}, {"清", false}, {"清空清空", false}, {" 清空  ", true}};
    for (const auto &w : words) {
        cleanup.setConfirmText(u8(w.typed));
        EXPECT_EQ(cleanup.executeEnabled(), w.armed) << w.typed;
    }
    cleanup.back();
    EXPECT_FALSE(cleanup.confirmStep());
    cleanup.next();
    EXPECT_EQ(cleanup.confirmText(), u8(" 清空  ")) << "the word survives going back";

    QSignalSpy toasts(&cleanup, &DataCleanupState::toast);
    QSignalSpy closed(&cleanup, &DataCleanupState::closeRequested);
    cleanup.execute();
    cleanup.execute();  // busy: nothing more
    ASSERT_TRUE(spinUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(toastTexts(toasts), QStringList{u8("已将 1 项任务移入回收站，30 天内可在回收站恢复")});
    QStringList names;
    for (const Task &task : waitFor(db.taskDao().getAllTasks())) {
        if (task.deletedAt())
            names << task.name();
    }
    EXPECT_EQ(names, QStringList{u8("正好一周前")});
}

TEST_F(CleanupTest, nothingMatchesWithEveryCategoryDeselected)
{
    addTask(u8("甲"), kNow.addDays(-2));
    DataCleanupState cleanup;
    cleanup.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return cleanup.count() == 1; }));
    for (const QString &name : container->tasks().categoryOptionsProvider().value())
        cleanup.toggleCategory(name);
    EXPECT_EQ(cleanup.count(), 0);
    EXPECT_EQ(cleanup.countText(), u8("当前范围内没有可清空的任务"));
    cleanup.next();
    EXPECT_FALSE(cleanup.confirmStep());
}

namespace {

// The installer space over a folder of its own in the test's home.
class PkgSpaceTest : public ContainerTest
{
protected:
    QString put(const QString &name, qint64 size, int minutesAgo)
    {
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'z'));
        file.flush();
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60LL * minutesAgo),
                                     QFileDevice::FileModificationTime));
        file.close();
        return file.fileName();
    }

    std::unique_ptr<PkgSpaceState> section()
    {
        auto state = std::make_unique<PkgSpaceState>();
        const QString where = folder;
        state->attach(*container, [where] { return where; });
        EXPECT_TRUE(spinUntil([&] { return !state->scanning(); }));
        return state;
    }

    QString folder = home.filePath(QStringLiteral("temp"));
};

}  // namespace

TEST_F(PkgSpaceTest, theListShowsPackagesNewestFirstAndAFailedDeletionFreesNothing)
{
    const QString older = put(QStringLiteral("ombrel-update-v2.2.40-b100.zip"), 2048, 30);
    const QString newer = put(QStringLiteral("Ombrel-Update-v2.3.0-b120.zip"), 3072, 10);
    put(QStringLiteral("ombrel-update-v2.4.0-b130.zip.part"), 1024, 1);
    put(QStringLiteral("OtherApp-setup.exe"), 5000, 5);

    auto space = section();
    const QVariantList packages = space->packages();
    ASSERT_EQ(packages.size(), 3);
    EXPECT_TRUE(packages[0].toMap().value("partial").toBool());
    EXPECT_EQ(packages[1].toMap().value("name").toString(), QStringLiteral("Ombrel-Update-v2.3.0-b120.zip"));
    EXPECT_TRUE(packages[1].toMap().value("detail").toString().startsWith(u8("v2.3.0 (b120) · 3.0KB · ")));
    EXPECT_EQ(space->summaryValue(), u8("6.0KB · 3 个文件"));
    EXPECT_EQ(space->versionValue(), u8("v2.3.0 (b120)")) << "no running version; the unfinished one is not the newest";
    EXPECT_EQ(space->cleanValue(), u8("释放 6.0KB"));
    EXPECT_EQ(
        space->cleanAllMessage(),
        u8("将删除 3 个安装包文件（共 6.0KB）。\n\n仅删除下载的安装包缓存（需要时可重新下载），不影响任何任务数据。"));

    // One package cannot be deleted any more (a folder stands where it was).
    ASSERT_TRUE(QFile::remove(newer));
    ASSERT_TRUE(QDir().mkpath(newer + QStringLiteral("/inside")));
    QSignalSpy toasts(space.get(), &PkgSpaceState::toast);
    space->deleteOne(newer);
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 1; }));
    EXPECT_EQ(toasts[0][0].toString(), u8("删除失败（文件可能已被移除）"));

    ASSERT_TRUE(spinUntil([&] { return !space->busy(); }));
    space->deleteAll();
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1][0].toString(), u8("已清理 2 个安装包，释放 3.0KB")) << "only what was really deleted";
    ASSERT_TRUE(spinUntil([&] { return space->packages().isEmpty(); }));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/OtherApp-setup.exe")));
    EXPECT_EQ(space->summaryValue(), u8("无安装包缓存"));
    EXPECT_EQ(space->cleanValue(), u8("无可清理"));
}

TEST_F(PkgSpaceTest, withoutARunningVersionOnlyUnfinishedPackagesShowADash)
{
    put(QStringLiteral("ombrel-update-v2.4.0-b130.zip.part"), 10, 1);
    auto space = section();
    EXPECT_EQ(space->versionValue(), u8("—"));
    space->deleteAll();
    drainEvents();
}

namespace {

// A container with the program's sync engine against the stand-in service.
class SyncSheetTest : public SettingsContainerTest
{
protected:
    void wire(ProviderServices &s) override
    {
        s.service->apiOrigin = service.origin();
        s.appVersion = QStringLiteral("2.2.46+106");
        s.syncEngine = programSyncEngine();
    }

    SyncEngine *engine() { return container->sync().syncEngineProvider()->engine(); }

    // Lets the engine finish its passes and pushes, moving its timers on by the push delay
    // while something is still to be pushed.
    bool settle()
    {
        for (int round = 0; round < 40; ++round) {
            if (!spinUntil([this] { return engine() && engine()->wsConnected() && !engine()->isBusy(); }))
                return false;
            drainEvents();
            if (!engine()->isBusy() && container->sync().syncStatusProvider()->state().phase == SyncPhase::synced)
                return true;
            timers.advance(SyncEngine::kPushDebounceMs);
        }
        return false;
    }

    int pulls() const
    {
        int n = 0;
        for (const auto &request : service.requestsTo(QStringLiteral("/api/data")))
            n += request.method == "GET" ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(SyncSheetTexts, pushTimesReadByHowLongAgo)
{
    const QDateTime now(QDate(2026, 3, 7), QTime(18, 0));
    EXPECT_EQ(SyncStatusSheetState::pushTimeText(std::nullopt, now), u8("尚未同步"));
    EXPECT_EQ(SyncStatusSheetState::pushTimeText(QDateTime(QDate(2026, 3, 7), QTime(9, 5)), now), u8("09:05"));
    EXPECT_EQ(SyncStatusSheetState::pushTimeText(QDateTime(QDate(2026, 1, 2), QTime(7, 30)), now), u8("1月2日 07:30"));
    EXPECT_EQ(SyncStatusSheetState::pushTimeText(QDateTime(QDate(2025, 12, 30), QTime(18, 2)), now),
              u8("2025-12-30 18:02"));
}

TEST_F(SyncSheetTest, aGuestIsOfferedToSignInAndNothingMore)
{
    waitFor(auth()->enterAsGuest());
    SyncStatusSheetState sheet;
    sheet.attach(*container);
    drainEvents();
    EXPECT_FALSE(sheet.accountMode());
    EXPECT_EQ(sheet.accountText(), u8("未登录（游客数据仅存本机）"));
    EXPECT_EQ(sheet.lastPushText(), u8("尚未同步"));
    EXPECT_EQ(sheet.channelText(), u8("登录后开启"));
    EXPECT_EQ(sheet.phaseText(), u8("本地模式"));
    EXPECT_EQ(sheet.badgeText(), u8("本地模式"));
    EXPECT_TRUE(sheet.skippedNotice().isEmpty());
    SyncStatus skipped;
    skipped.skippedRecords = 3;
    container->sync().syncStatusProvider()->setState(skipped);
    EXPECT_EQ(sheet.skippedNotice(), u8("有 3 条云端记录无法识别，已跳过，其余数据照常同步"));

    QSignalSpy closed(&sheet, &SyncStatusSheetState::closeRequested);
    QSignalSpy replaced(container->shell().navigator(), &AppNavigator::replaceAllRequested);
    sheet.goSignIn();
    EXPECT_EQ(closed.size(), 1);
    ASSERT_TRUE(spinUntil([&] { return replaced.size() == 1; }));
    EXPECT_FALSE(auth()->loggedIn());
}

TEST_F(SyncSheetTest, anAccountSeesTheChannelFollowTheSocketAndSyncsOnceForTwoTaps)
{
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(settle());
    SyncStatusSheetState sheet;
    sheet.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return sheet.channelConnected(); }));
    EXPECT_EQ(sheet.accountText(), kUser);
    EXPECT_EQ(sheet.channelText(), u8("已连接"));
    EXPECT_EQ(sheet.phaseText(), u8("已同步"));
    EXPECT_EQ(sheet.lastPushText(), u8("10:00")) << "the status's last sync when nothing was pushed";

    // The latest push time that reads as a time wins; a malformed one is passed by.
    const QString metaKey =
        SyncMetaStore(db, syncNamespace(false, std::nullopt, auth()->accountBaseName())).metaRowKey();
    waitFor(db.run([metaKey](SqlConnection &c) {
        writeSettingValue(
            c, metaKey,
            QStringLiteral(R"({"departments":{"t":"2024-05-15T11:40:00.000","p":"2024-05-15T11:45:00.000"},)"
                           R"("work_categories":{"p":"昨天"}})"));
    }));
    sheet.refresh();
    ASSERT_TRUE(spinUntil([&] { return sheet.lastPushText() == u8("11:45"); })) << sheet.lastPushText().toStdString();

    service.dropSockets(kUser);
    ASSERT_TRUE(spinUntil([&] { return !engine()->wsConnected(); }));
    sheet.refresh();
    ASSERT_TRUE(spinUntil([&] { return !sheet.channelConnected(); }));
    EXPECT_EQ(sheet.channelText(), u8("未连接（定时兜底）"));

    QSignalSpy toasts(&sheet, &SyncStatusSheetState::toast);
    const int before = pulls();
    sheet.syncNow();
    sheet.syncNow();
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 1; }));
    EXPECT_EQ(pulls(), before + 1);
    EXPECT_EQ(toasts[0][0].toString(), u8("同步完成"));
    EXPECT_FALSE(sheet.syncing());

    service.answerOnce(QStringLiteral("/api/data"), 503, OrderedJson::parse(R"({"error":"维护"})"), "GET");
    sheet.syncNow();
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1][0].toString(), u8("同步失败：网络不可用，稍后会自动重试"));
    EXPECT_EQ(sheet.phaseText(), u8("离线待同步"));
}
