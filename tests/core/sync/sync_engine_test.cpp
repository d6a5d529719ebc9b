// One device's sync engine against the stand-in service: when it runs, what it pushes and
// when, how it retries and goes offline, and how the ticker and the change signal start passes.
#include "sync_device.h"

#include "core/platform/json_text.h"
#include "core/rules/work_categories.h"
#include "core/sync/seed_rows.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_ws_channel.h"

#include <QFileInfo>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace {

const QString kUser = QStringLiteral("clerk");
const QString kPassword = QStringLiteral("secret1");
const QString kTasks = QStringLiteral("work_tasks_data");
const QString kDataPath = QStringLiteral("/api/data");
const QString kDepartments = QStringLiteral("departments");

class SyncEngineTest : public ::testing::Test
{
protected:
    SyncEngineTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        service.seedAccount(kUser, kPassword);
        device = std::make_unique<SyncDevice>(service, QDateTime::currentDateTime().addSecs(-600));
    }

    SyncEngine &engine() { return *device->engine; }
    SyncStatus status() const { return device->status.state(); }

    qint64 addTask(const QString &name)
    {
        const QDateTime deadline(QDate(2026, 12, 31), QTime(23, 59, 59));
        return waitFor(device->dao().insertTask(TasksCompanion::insert(name, TaskSource::other, deadline, deadline,
                                                                       TaskStatus::progress, TaskPriority::mid)));
    }

    int count(const QByteArray &method)
    {
        int n = 0;
        for (const auto &request : service.requestsTo(kDataPath))
            n += request.method == method ? 1 : 0;
        return n;
    }

    // Signs in, saves a first version of the departments and starts its push, which has read
    // that version and is under way when this returns.
    void pushFirstVersionOfDepartments()
    {
        device->signIn(kUser, kPassword);
        waitFor(device->dao().saveDepartments({QStringLiteral("第一版")}));
        engine().requestKvPush(kDepartments);
        device->timers.advance(SyncEngine::kPushDebounceMs);
        ASSERT_TRUE(engine().isBusy()) << "the push has read the first version";
    }

    // Lets the deliveries of the database and the service in flight arrive.
    void quiet()
    {
        ASSERT_TRUE(spinUntil([this] { return !engine().isBusy(); }));
    }

    StandInService service;
    std::unique_ptr<SyncDevice> device;
};

TEST_F(SyncEngineTest, aGuestNeverStartsTheEngineAndAnAccountDoes)
{
    waitFor(device->auth->enterAsGuest());
    drainEvents();
    EXPECT_FALSE(engine().isRunning());
    engine().requestKvPush(QStringLiteral("departments"));
    EXPECT_TRUE(engine().dirtyKeys().isEmpty());
    EXPECT_EQ(status().badgeText(), QStringLiteral("本地模式"));

    waitFor(device->auth->logout());
    device->signIn(kUser, kPassword);
    EXPECT_TRUE(engine().isRunning());
    EXPECT_EQ(status().badgeText().left(3), QStringLiteral("已同步"));
    EXPECT_EQ(count("GET"), 1) << "one pull at start";
}

TEST_F(SyncEngineTest, signingOutStopsTheEngineAndShowsLocalMode)
{
    device->signIn(kUser, kPassword);
    waitFor(device->dao().saveDepartments({QStringLiteral("办公室")}));
    engine().requestKvPush(QStringLiteral("departments"));
    ASSERT_FALSE(engine().dirtyKeys().isEmpty());
    waitFor(device->auth->logout());
    EXPECT_FALSE(engine().isRunning());
    EXPECT_TRUE(engine().dirtyKeys().isEmpty());
    EXPECT_FALSE(engine().wsConnected());
    EXPECT_EQ(status(), SyncStatus::initial());
    device->timers.advance(120'000);
    drainEvents();
    EXPECT_EQ(count("POST"), 0) << "nothing fires after stop";
}

TEST_F(SyncEngineTest, anEngineDestroyedWhileItsDatabaseWorkRunsGetsNothingOfIt)
{
    device->signIn(kUser, kPassword);
    waitFor(device->dao().saveDepartments({QStringLiteral("办公室")}));
    // The worker is held up at a gate; the engine queues a read whose continuation is its own,
    // and is destroyed while the read still waits. Its destruction does not wait for the
    // worker, and the read's result, once it comes, reaches nothing of the engine.
    QSemaphore gate;
    device->db.run([&gate](SqlConnection &) { gate.acquire(); });
    const QFuture<void> flushed = engine().flushPending();
    const QFuture<void> queuedAfter = device->db.run([](SqlConnection &) {});
    device->engine.reset();
    EXPECT_FALSE(queuedAfter.isFinished());
    gate.release();
    settle(device->db);
    EXPECT_TRUE(queuedAfter.isFinished());
    EXPECT_TRUE(flushed.isCanceled()) << "the read's continuation ran for the destroyed engine";
}

TEST_F(SyncEngineTest, wsConnectedFollowsTheSocketAsItDropsAndComesBack)
{
    device->signIn(kUser, kPassword);
    ASSERT_TRUE(engine().wsConnected());
    std::vector<bool> seen;
    QObject::connect(&engine(), &SyncEngine::wsConnectedChanged, [&] { seen.push_back(engine().wsConnected()); });

    service.dropSockets(kUser);
    ASSERT_TRUE(spinUntil([&] { return !engine().wsConnected(); })) << "the drop is noticed";
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(engine().isRunning()) << "the engine keeps running on its ticker";

    device->timers.advance(SyncWsChannel::reconnectDelayMs(0));
    ASSERT_TRUE(spinUntil([&] { return engine().wsConnected(); })) << "the reconnect is noticed";
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    waitFor(device->auth->logout());
    EXPECT_FALSE(engine().wsConnected());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(SyncEngineTest, signingInAgainDuringAPassStartsAFreshPass)
{
    device->signIn(kUser, kPassword);
    engine().pullThenPush();
    ASSERT_TRUE(engine().isBusy());
    waitFor(device->auth->logout());
    const int pulls = count("GET");
    device->signIn(kUser, kPassword);
    EXPECT_GT(count("GET"), pulls) << "the new session pulls without waiting for the old pass";
    EXPECT_EQ(status().phase, SyncPhase::synced);
}

TEST_F(SyncEngineTest, editsInQuickSuccessionGiveOnePushHalfASecondAfterTheLast)
{
    device->signIn(kUser, kPassword);
    // Registered after the engine's own watch, so it hears of each change after the engine.
    size_t seen = 0;
    const Subscription probe = device->dao().watchAllIncludingDeleted().listen(
        &device->db, [&seen](const std::vector<Task> &rows) { seen = rows.size(); });
    const int postsBefore = count("POST");
    addTask(QStringLiteral("第一条"));
    ASSERT_TRUE(spinUntil([&] { return seen == 1 && engine().dirtyKeys().contains(kTasks); }));
    device->timers.advance(200);
    addTask(QStringLiteral("第二条"));
    ASSERT_TRUE(spinUntil([&] { return seen == 2; }));
    drainEvents();
    device->timers.advance(SyncEngine::kPushDebounceMs - 1);
    drainEvents();
    EXPECT_EQ(count("POST"), postsBefore) << "the debounce restarted with the second edit";
    device->timers.advance(1);
    quiet();
    ASSERT_EQ(count("POST"), postsBefore + 1);
    const QString sent = service.documents(kUser).value(kTasks);
    EXPECT_TRUE(sent.contains(QStringLiteral("第一条")) && sent.contains(QStringLiteral("第二条")))
        << sent.toStdString();
}

TEST_F(SyncEngineTest, aDocumentChangedAgainWhileItIsBeingPushedGoesOutAgain)
{
    ASSERT_NO_FATAL_FAILURE(pushFirstVersionOfDepartments());
    waitFor(device->dao().saveDepartments({QStringLiteral("第二版")}));
    engine().requestKvPush(kDepartments);
    ASSERT_TRUE(device->settle());
    EXPECT_TRUE(service.documents(kUser).value(kDepartments).contains(QStringLiteral("第二版")));
}

TEST_F(SyncEngineTest, aChangeCommittedDuringAPushIsSentBeforeTheStatusSaysSynced)
{
    // Told: the change was noticed while the push was under way. Not told: committed, but the
    // engine has not heard of it yet (as when a large table's watch is still reading it).
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "told" : "not told");
        service.putDocument(kUser, kDepartments, QStringLiteral(R"({"items":[]})"));
        device = std::make_unique<SyncDevice>(service, QDateTime::currentDateTime().addSecs(-600));
        // Whether the service held the second version each time the status said synced.
        QList<bool> syncedWithSecond;
        const QObject listening;
        QObject::connect(&device->status, &SyncStatusNotifier::changed, &listening, [&] {
            if (status().phase == SyncPhase::synced)
                syncedWithSecond << service.documents(kUser).value(kDepartments).contains(QStringLiteral("第二版"));
        });
        ASSERT_NO_FATAL_FAILURE(pushFirstVersionOfDepartments());
        syncedWithSecond.clear();
        waitFor(device->dao().saveDepartments({QStringLiteral("第二版")}));
        if (told)
            engine().requestKvPush(kDepartments);
        ASSERT_TRUE(device->settle());
        EXPECT_TRUE(service.documents(kUser).value(kDepartments).contains(QStringLiteral("第二版")));
        ASSERT_FALSE(syncedWithSecond.isEmpty());
        EXPECT_FALSE(syncedWithSecond.contains(false));
    }
}

TEST_F(SyncEngineTest, pushesCarryTheConnectionIdOfTheChangeSignal)
{
    device->signIn(kUser, kPassword);
    ASSERT_TRUE(spinUntil([&] { return service.socketCount(kUser) == 1; }));
    addTask(QStringLiteral("带连接号"));
    ASSERT_TRUE(device->push(kTasks));
    const auto posts = service.requestsTo(kDataPath);
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(QString::fromUtf8(posts.back().header("x-ws-conn")), engine().connectionId());
    EXPECT_EQ(service.socketConnectionIds(kUser), QStringList{engine().connectionId()});
    EXPECT_TRUE(engine().connectionId().startsWith(QLatin1Char('c')));
}

TEST_F(SyncEngineTest, aFailingPushRetriesAfterOneThreeAndTenSecondsThenGoesOfflineAndRetriesEveryTwenty)
{
    device->signIn(kUser, kPassword);
    for (int i = 0; i < 5; ++i)
        service.answerOnce(kDataPath, 503, OrderedJson{{"ok", false}});
    waitFor(device->dao().saveDepartments({QStringLiteral("办公室")}));
    engine().requestKvPush(QStringLiteral("departments"));
    device->timers.advance(SyncEngine::kPushDebounceMs);

    for (const int delay : {1'000, 3'000, 10'000}) {
        quiet();
        EXPECT_EQ(status().phase, SyncPhase::pushing) << delay;
        EXPECT_EQ(status().lastError, QStringLiteral("推送失败，即将重试")) << delay;
        device->timers.advance(delay);
    }
    quiet();
    EXPECT_EQ(status().phase, SyncPhase::offline);
    EXPECT_EQ(status().badgeText(), QStringLiteral("离线待同步 1 条"));
    EXPECT_EQ(status().lastError, QStringLiteral("网络不可用"));
    EXPECT_EQ(count("POST"), 0);
    EXPECT_EQ(engine().dirtyKeys(), QStringList{QStringLiteral("departments")});

    // The offline retry starts over at attempt 0: it fails once more, and its first retry
    // goes through.
    device->timers.advance(SyncEngine::kOfflineRetryMs);
    quiet();
    EXPECT_EQ(status().lastError, QStringLiteral("推送失败，即将重试"));
    EXPECT_EQ(count("POST"), 0);
    device->timers.advance(1'000);
    quiet();
    EXPECT_EQ(status().phase, SyncPhase::synced);
    EXPECT_EQ(count("POST"), 1);
    EXPECT_TRUE(engine().dirtyKeys().isEmpty());
}

TEST_F(SyncEngineTest, anExpiredSignInStopsTheEngineWithoutRetrying)
{
    device->signIn(kUser, kPassword);
    service.revokeTokens(kUser);
    waitFor(device->dao().saveDepartments({QStringLiteral("办公室")}));
    engine().requestKvPush(QStringLiteral("departments"));
    device->timers.advance(SyncEngine::kPushDebounceMs);
    ASSERT_TRUE(spinUntil([&] { return !engine().isRunning(); }));
    quiet();
    EXPECT_TRUE(device->auth->expired());
    EXPECT_EQ(status().phase, SyncPhase::idle);
    EXPECT_EQ(status().badgeText(), QStringLiteral("本地模式"));
    const int requests = service.requestsTo(kDataPath).size();
    device->timers.advance(120'000);
    drainEvents();
    EXPECT_EQ(service.requestsTo(kDataPath).size(), requests) << "no retry after 401";
}

TEST_F(SyncEngineTest, aLocalTombstoneStaysUntilAPostSucceeds)
{
    device->signIn(kUser, kPassword);
    const qint64 id = addTask(QStringLiteral("将被删除"));
    ASSERT_TRUE(device->push(kTasks));
    waitFor(device->dao().deleteTask(id));
    service.answerOnce(kDataPath, 500, OrderedJson{{"ok", false}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return engine().dirtyKeys().contains(kTasks); }));
    device->timers.advance(SyncEngine::kPushDebounceMs);
    quiet();
    EXPECT_EQ(status().lastError, QStringLiteral("推送失败，即将重试"));
    EXPECT_EQ(waitFor(device->dao().pendingDeletes()).size(), 1u) << "kept after the failed POST";

    device->timers.advance(1'000);
    quiet();
    EXPECT_EQ(status().phase, SyncPhase::synced);
    EXPECT_TRUE(waitFor(device->dao().pendingDeletes()).empty());
    EXPECT_EQ(service.documents(kUser).value(kTasks), QStringLiteral("[]"));
}

TEST_F(SyncEngineTest, aTombstoneWaitsForItsOwnDocumentToBePushed)
{
    device->signIn(kUser, kPassword);
    waitFor(device->dao().deleteAttachment(77));
    waitFor(device->dao().saveDepartments({QStringLiteral("办公室")}));
    engine().requestKvPush(QStringLiteral("departments"));
    ASSERT_TRUE(device->settle());
    EXPECT_FALSE(service.documents(kUser).contains(QStringLiteral("deleted_log_v1")));
    EXPECT_EQ(waitFor(device->dao().pendingDeletes()).size(), 1u);
}

TEST_F(SyncEngineTest, aPullAnsweredNotOkGoesOffline)
{
    device->signIn(kUser, kPassword);
    service.answerOnce(kDataPath, 200, OrderedJson{{"ok", false}});
    waitFor(engine().pullThenPush());
    EXPECT_EQ(status().phase, SyncPhase::offline);
    EXPECT_EQ(status().lastError, QStringLiteral("网络不可用"));
}

TEST_F(SyncEngineTest, theTickerPullsEveryMinuteOnlyInTheForeground)
{
    device->signIn(kUser, kPassword);
    const int pulls = count("GET");
    device->timers.advance(SyncEngine::kForegroundTickMs);
    quiet();
    EXPECT_EQ(count("GET"), pulls + 1);

    engine().onApplicationStateChanged(Qt::ApplicationInactive);
    device->timers.advance(SyncEngine::kForegroundTickMs);
    quiet();
    EXPECT_EQ(count("GET"), pulls + 1) << "skipped in the background";

    engine().onApplicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(spinUntil([&] { return count("GET") == pulls + 2; })) << "a pass on resume";
    quiet();
}

TEST_F(SyncEngineTest, aBurstOfChangeSignalsGivesOnePass)
{
    device->signIn(kUser, kPassword);
    ASSERT_TRUE(spinUntil([&] { return service.socketCount(kUser) == 1; }));
    const int pulls = count("GET");
    for (int i = 0; i < 5; ++i)
        service.sendFrame(kUser, QStringLiteral(R"({"type":"changed"})"));
    service.sendFrame(kUser, QStringLiteral(R"({"type":"sync"})"));
    ASSERT_TRUE(spinUntil([&] { return engine().signalPending(); }));
    drainEvents();
    device->timers.advance(SyncEngine::kSignalDebounceMs);
    quiet();
    EXPECT_EQ(count("GET"), pulls + 1);
}

TEST_F(SyncEngineTest, theFirstPushOfATaskTableMergesWithRecordsOtherDevicesAdded)
{
    // Another device's task 900 is on the service; this device has never pulled it.
    service.putDocument(kUser, kTasks,
                        QStringLiteral(R"([{"id":900,"name":"别处的任务","deadline":"2026-12-31T23:59:59.000",)"
                                       R"("updatedAt":"2026-01-01T08:00:00.000"}])"));
    addTask(QStringLiteral("本机任务"));
    device->signIn(kUser, kPassword);
    const QString sent = service.documents(kUser).value(kTasks);
    EXPECT_TRUE(sent.contains(QStringLiteral("别处的任务")) && sent.contains(QStringLiteral("本机任务")))
        << sent.toStdString();
    waitFor(engine().pullThenPush());
    EXPECT_EQ(device->tasks().size(), 2u) << "the next pull brings task 900";
}

TEST_F(SyncEngineTest, theStagesDocumentIsSentWhenTheServiceHasNone)
{
    waitFor(
        writeSettingRow(device->db, QStringLiteral("sync_kv_task_stages"), QStringLiteral(R"({"v":1,"tasks":{}})")));
    device->signIn(kUser, kPassword);
    EXPECT_EQ(service.documents(kUser).value(QStringLiteral("task_stages")), QStringLiteral(R"({"v":1,"tasks":{}})"));
}

TEST_F(SyncEngineTest, aStagesDocumentThatCannotBeReadLeavesTheStagesAsTheyWereAndIsReplaced)
{
    waitFor(writeSettingRow(device->db, QStringLiteral("sync_kv_task_stages"),
                            QStringLiteral(R"({"v":1,"tasks":{"7":{"list":[{"id":"st1","name":"阶段1"}]}}})")));
    waitFor(device->stagesCache.ensureLoaded(device->db));
    ASSERT_TRUE(device->stagesCache.record(QStringLiteral("7")));
    // A readable document from the service is taken as it is.
    const QString pulled = QStringLiteral(R"({"v":1,"tasks":{"8":{"list":[{"id":"st2","name":"筹备"}]}}})");
    service.putDocument(kUser, QStringLiteral("task_stages"), pulled);
    device->signIn(kUser, kPassword);
    quiet();
    ASSERT_TRUE(device->stagesCache.record(QStringLiteral("8")));
    EXPECT_FALSE(device->stagesCache.record(QStringLiteral("7")));

    for (const QString &unreadable :
         {QStringLiteral("{\"v\":1,\"tasks\":"), QStringLiteral("[1,2]"), QStringLiteral("{\"v\":1,\"tasks\":[]}")}) {
        service.putDocument(kUser, QStringLiteral("task_stages"), unreadable);
        waitFor(engine().pullThenPush());
        quiet();
        EXPECT_TRUE(device->stagesCache.record(QStringLiteral("8"))) << unreadable.toStdString();
        EXPECT_EQ(waitFor(readSettingRow(device->db, QStringLiteral("sync_kv_task_stages"))), pulled)
            << unreadable.toStdString();
        ASSERT_TRUE(spinUntil([&] {
            device->timers.advance(SyncEngine::kPushDebounceMs);
            return service.documents(kUser).value(QStringLiteral("task_stages")) == pulled;
        })) << "the device's own stages go up in place of "
            << unreadable.toStdString();
    }
}

TEST_F(SyncEngineTest, untouchedDemonstrationRowsAreRemovedBeforeTheFirstPush)
{
    const qint64 demo = addTask(QStringLiteral("示例任务"));
    waitFor(writeSettingRow(device->db, QStringLiteral("seed_rows_v1"),
                            QStringLiteral(R"({"tasks":[%1],"logs":[],"modules":[]})").arg(demo)));
    device->signIn(kUser, kPassword);
    EXPECT_TRUE(device->tasks().empty());
    EXPECT_FALSE(service.documents(kUser).value(kTasks).contains(QStringLiteral("示例任务")));
}

}  // namespace

TEST_F(SyncEngineTest, aRecordThisVersionCannotReadIsSkippedOnEveryPullAndTheStatusSaysSo)
{
    // The service holds a record with a text id and one with a text progress between two
    // good ones.
    service.putDocument(
        kUser, kTasks,
        QStringLiteral(R"([{"id":901,"name":"第一","deadline":"2026-12-31T23:59:59.000"},)"
                       R"({"id":"x9","name":"坏号","deadline":"2026-12-31T23:59:59.000"},)"
                       R"({"id":902,"name":"坏进度","progress":"half","deadline":"2026-12-31T23:59:59.000"},)"
                       R"({"id":903,"name":"第三","deadline":"2026-12-31T23:59:59.000"}])"));
    device->signIn(kUser, kPassword);
    quiet();
    std::vector<QString> names;
    for (const Task &task : device->tasks())
        names.push_back(task.name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("第一"), QStringLiteral("第三")}));
    ASSERT_TRUE(spinUntil([this] { return status().phase == SyncPhase::synced; }));
    EXPECT_EQ(status().skippedRecords, 2);
    EXPECT_EQ(device->status.skippedNotice(), QStringLiteral("有 2 条云端记录无法识别，已跳过，其余数据照常同步"));
}

TEST_F(SyncEngineTest, aTombstoneDatedInTheFutureNeitherHidesLaterDeletionsNorLetsItsTaskComeBack)
{
    const qint64 now = device->clock.nowMillis();
    const QString tasks = QStringLiteral(
        R"([{"id":901,"name":"甲","deadline":"2026-12-31T23:59:59.000","updatedAt":"2020-01-01T08:00:00.000"},)"
        R"({"id":902,"name":"乙","deadline":"2026-12-31T23:59:59.000","updatedAt":"2020-01-01T08:00:00.000"}])");
    const auto log = [](const std::vector<std::pair<qint64, qint64>> &entries) {
        QStringList items;
        for (const auto &[id, at] : entries)
            items << QStringLiteral(R"({"kind":"task","id":%1,"at":%2})").arg(id).arg(at);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    // A device whose clock runs a day fast deleted task 901.
    const qint64 fast = now + 24 * 3600 * 1000LL;
    service.putDocument(kUser, kTasks, tasks);
    service.putDocument(kUser, QStringLiteral("deleted_log_v1"), log({{901, fast}}));
    device->signIn(kUser, kPassword);
    quiet();
    const auto ids = [this] {
        std::vector<qint64> out;
        for (const Task &task : device->tasks())
            out.push_back(task.id());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids(), std::vector<qint64>{902});

    // A minute later a device with a right clock deletes task 902; the service's tasks
    // document still holds 901 from a merge.
    service.putDocument(kUser, kTasks, tasks);
    service.putDocument(kUser, QStringLiteral("deleted_log_v1"), log({{901, fast}, {902, now + 60'000}}));
    waitFor(engine().pullThenPush());
    quiet();
    EXPECT_EQ(ids(), std::vector<qint64>{});
    waitFor(engine().pullThenPush());
    quiet();
    EXPECT_EQ(ids(), std::vector<qint64>{}) << "neither task comes back";
}

TEST_F(SyncEngineTest, aRecordWithValuesThisVersionDoesNotKnowGoesBackUnchangedWhenNotEditedHere)
{
    const QString odd = QStringLiteral(R"({"id":7,"name":"归档的任务","status":"archived","priority":"critical",)"
                                       R"("deadline":"2026-12-31T23:59:59.000","updatedAt":"2026-01-01T08:00:00.000",)"
                                       R"("futureField":"keep me"})");
    const QString plain = QStringLiteral(R"({"id":8,"name":"普通任务","deadline":"2026-12-31T23:59:59.000",)"
                                         R"("updatedAt":"2026-01-01T08:00:00.000"})");
    service.putDocument(kUser, kTasks, QLatin1Char('[') + odd + QLatin1Char(',') + plain + QLatin1Char(']'));
    device->signIn(kUser, kPassword);
    quiet();
    ASSERT_EQ(device->tasks().size(), 2u);

    // An unrelated rename on this device pushes the tasks document.
    device->clock.advanceMillis(60'000);
    ASSERT_TRUE(waitFor(device->dao().updateTaskFields(
        8, TasksCompanion{.name = QStringLiteral("改名的任务"), .updatedAt = device->clock.now()})));
    ASSERT_TRUE(device->push(kTasks));
    ASSERT_TRUE(service.documents(kUser).value(kTasks).contains(QStringLiteral("改名的任务")));
    const QString sent = service.documents(kUser).value(kTasks);
    EXPECT_TRUE(sent.contains(odd)) << sent.toStdString();
}

namespace {

// A tasks document of `count` records with ids from 1000, as another device left it.
QString pulledTaskDocument(int count)
{
    QStringList records;
    for (int i = 0; i < count; ++i) {
        records << QStringLiteral(R"({"id":%1,"name":"任务 %1","deadline":"2026-12-31T23:59:59.000",)"
                                  R"("updatedAt":"2026-01-01T08:00:00.000"})")
                       .arg(1000 + i);
    }
    return QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The number of task rows each time the status turns "synced", read right then.
class SyncedTaskCounts
{
public:
    explicit SyncedTaskCounts(SyncDevice &device)
    {
        QObject::connect(&device.status, &SyncStatusNotifier::changed, &m_context, [this, &device] {
            if (device.status.state().phase == SyncPhase::synced)
                m_counts.append(
                    device.dao().getAllTasks().then([](const std::vector<Task> &rows) { return rows.size(); }));
        });
    }

    std::vector<size_t> counts()
    {
        std::vector<size_t> out;
        for (const QFuture<size_t> &count : m_counts)
            out.push_back(waitFor(count));
        return out;
    }

private:
    QObject m_context;
    QList<QFuture<size_t>> m_counts;
};

}  // namespace

TEST_F(SyncEngineTest, aFirstPullCutShortIsFinishedByTheNextStartBeforeTheStatusSaysSynced)
{
    const int total = 3 * kApplyBatchSize + 7;
    // What a program killed during its first pull leaves: the batches written so far and,
    // when its watch saw them, the tasks document marked as changed here.
    for (const bool marked : {false, true}) {
        const QString user = marked ? QStringLiteral("marked") : QStringLiteral("unmarked");
        service.seedAccount(user, kPassword);
        service.putDocument(user, kTasks, pulledTaskDocument(total));
        SyncDevice cut(service, QDateTime::currentDateTime().addSecs(-600));
        waitFor(applyTaskRecords(cut.db, pulledTaskDocument(2 * kApplyBatchSize), cut.clock.now(), {}));
        if (marked)
            waitFor(SyncMetaStore(cut.db, user, cut.clock).markWrite(kTasks));

        SyncedTaskCounts synced(cut);
        cut.signIn(user, kPassword);
        EXPECT_EQ(cut.tasks().size(), size_t(total)) << user.toStdString();
        const std::vector<size_t> counts = synced.counts();
        ASSERT_FALSE(counts.empty()) << user.toStdString();
        EXPECT_EQ(counts.front(), size_t(total)) << "never synced with records missing: " << user.toStdString();
    }
}

TEST_F(SyncEngineTest, aPullThatFailsHalfWayIsNotSyncedUntilAPullHasGoneThroughToTheEnd)
{
    const int total = 2 * kApplyBatchSize + 3;
    service.putDocument(kUser, kTasks, pulledTaskDocument(total));
    addTask(QStringLiteral("本机任务"));
    // A record of the second batch cannot be written (a full disk, say).
    waitFor(device->db.run([](SqlConnection &c) {
        c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tasks WHEN NEW.id = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      .arg(1000 + kApplyBatchSize + 1));
    }));
    SyncedTaskCounts synced(*device);
    ASSERT_FALSE(waitFor(device->auth->login(kUser, kPassword)));
    ASSERT_TRUE(spinUntil([this] { return status().phase == SyncPhase::offline; }));
    EXPECT_EQ(status().lastError, QStringLiteral("网络不可用"));
    EXPECT_EQ(device->tasks().size(), size_t(1 + kApplyBatchSize));

    // The device's own task went up meanwhile, but that is no reason to say synced. The disk
    // has room again: the next retry while offline pulls again and brings the rest.
    waitFor(device->db.run([](SqlConnection &c) { c.execute(QStringLiteral("DROP TRIGGER refuse")); }));
    device->timers.advance(SyncEngine::kOfflineRetryMs);
    ASSERT_TRUE(device->settle());
    EXPECT_EQ(device->tasks().size(), size_t(1 + total));
    EXPECT_TRUE(service.documents(kUser).value(kTasks).contains(QStringLiteral("本机任务")));
    const std::vector<size_t> counts = synced.counts();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), size_t(1 + total));
}

// After a pull the engine takes the rows it read back as the service's copy and its watch
// skips reading them again; an edit queued behind the pull's writes must still go up.
TEST_F(SyncEngineTest, anEditWrittenRightBehindAPullIsStillPushed)
{
    const int total = 8 * kApplyBatchSize;
    service.putDocument(kUser, kTasks, pulledTaskDocument(total));
    const QString file = device->home.filePath(QStringLiteral("ledra.sqlite3"));
    device->tasks();
    const qint64 emptySize = QFileInfo(file).size();
    ASSERT_FALSE(waitFor(device->auth->login(kUser, kPassword)));
    // The first batches are in the file: the edit waits behind the job that writes the rest.
    ASSERT_TRUE(spinUntil([&] { return QFileInfo(file).size() > emptySize + 100'000; }));
    const qint64 sizeAtEdit = QFileInfo(file).size();
    TasksCompanion changes;
    changes.name = QStringLiteral("本机改名");
    changes.updatedAt = QDateTime::currentDateTime();
    const QFuture<bool> edited = device->dao().updateTaskFields(1000, changes);
    ASSERT_TRUE(device->settle());
    ASSERT_TRUE(waitFor(edited));
    ASSERT_LT(sizeAtEdit, QFileInfo(file).size() / 2) << "the pull had written its rows before the edit";
    EXPECT_TRUE(service.documents(kUser).value(kTasks).contains(QStringLiteral("本机改名")));
    EXPECT_EQ(device->tasks().size(), size_t(total));
}

TEST_F(SyncEngineTest, aRecordEditedHereKeepsOnTheServiceTheValuesThisVersionCannotRead)
{
    service.putDocument(kUser, kTasks,
                        QStringLiteral(R"([{"id":7,"name":"暂停的任务","status":"paused","priority":"critical",)"
                                       R"("source":"email","deadline":"2026-12-31T23:59:59.000",)"
                                       R"("updatedAt":"2026-01-01T08:00:00.000","futureField":{"keep":[1,2]}}])"));
    device->signIn(kUser, kPassword);
    quiet();
    ASSERT_EQ(device->tasks().size(), 1u);
    const auto serviceRecord = [this] {
        const std::optional<OrderedJson> sent = JsonText::parse(service.documents(kUser).value(kTasks));
        return sent && sent->is_array() && sent->size() == 1 ? (*sent)[0] : OrderedJson();
    };

    // A rename here: the name changes on the service, nothing else it holds.
    device->clock.advanceMillis(60'000);
    ASSERT_TRUE(waitFor(device->dao().updateTaskFields(
        7, TasksCompanion{.name = QStringLiteral("改名的任务"), .updatedAt = device->clock.now()})));
    ASSERT_TRUE(device->push(kTasks));
    OrderedJson record = serviceRecord();
    EXPECT_EQ(record.value("name", ""), "改名的任务");
    EXPECT_EQ(record.value("status", ""), "paused");
    EXPECT_EQ(record.value("priority", ""), "critical");
    EXPECT_EQ(record.value("source", ""), "email");
    EXPECT_EQ(record.value("futureField", OrderedJson()), OrderedJson::parse(R"({"keep":[1,2]})"));

    // Finishing it here: the status set here goes up; the rest stays.
    device->clock.advanceMillis(60'000);
    waitFor(device->dao().updateStatus(7, TaskStatus::done, device->clock.now()));
    ASSERT_TRUE(device->push(kTasks));
    record = serviceRecord();
    EXPECT_EQ(record.value("status", ""), "done");
    EXPECT_EQ(record.value("priority", ""), "critical");
    EXPECT_EQ(record.value("futureField", OrderedJson()), OrderedJson::parse(R"({"keep":[1,2]})"));
}
