#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "support/document_database_fixture.h"
#include "stage_fixtures.h"

#include <QSemaphore>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TaskStagesCacheTest : public DocumentDatabaseTest
{
protected:
    TaskStagesCacheNotifier cache;
    int changes = 0;

    void SetUp() override
    {
        QObject::connect(&cache, &TaskStagesCacheNotifier::stateChanged, [this] { ++changes; });
        TaskStagesMap records;
        records.set(qs("1"), TaskStageRecord({stage("sta", "一")}));
        records.set(qs("2"), TaskStageRecord({stage("stb", "二")}));
        writeSetting(kTaskStagesSettingKey, encodeTaskStagesKv(records));
    }

    // Holds the database worker until the returned gate is released, so that loads asked for
    // meanwhile are still reading when the test changes the cache.
    std::shared_ptr<QSemaphore> holdWorker()
    {
        auto gate = std::make_shared<QSemaphore>();
        db->run([gate](SqlConnection &) { gate->acquire(); });
        return gate;
    }
};

}  // namespace

TEST_F(TaskStagesCacheTest, StartsEmptyAndLoadsTheStoredDocument)
{
    EXPECT_TRUE(cache.state().isEmpty());
    waitFor(cache.ensureLoaded(*db));
    EXPECT_EQ(cache.state().keys(), QStringList({qs("1"), qs("2")}));
    EXPECT_EQ(cache.record(qs("2")), TaskStageRecord({stage("stb", "二")}));
    EXPECT_EQ(cache.record(qs("3")), std::nullopt);
    EXPECT_EQ(changes, 1);
}

TEST_F(TaskStagesCacheTest, SetTaskReplacesOrRemovesOneRecord)
{
    waitFor(cache.ensureLoaded(*db));
    cache.setTask(qs("1"), TaskStageRecord({stage("stc", "三")}));
    cache.setTask(qs("9"), TaskStageRecord({stage("std", "四")}));
    cache.setTask(qs("2"), std::nullopt);
    EXPECT_EQ(cache.state().keys(), QStringList({qs("1"), qs("9")}));
    EXPECT_EQ(cache.record(qs("1")), TaskStageRecord({stage("stc", "三")}));
    EXPECT_EQ(changes, 4);
}

TEST_F(TaskStagesCacheTest, ALoadOvertakenByAChangeIsDropped)
{
    const auto gate = holdWorker();
    QFuture<void> load = cache.ensureLoaded(*db);
    cache.setTask(qs("5"), TaskStageRecord({stage("ste", "五")}));
    gate->release();
    waitFor(load);
    EXPECT_EQ(cache.state().keys(), QStringList{qs("5")});
}

TEST_F(TaskStagesCacheTest, ALoadOvertakenByASyncReplacementIsDropped)
{
    const auto gate = holdWorker();
    QFuture<void> load = cache.ensureLoaded(*db);
    TaskStagesMap pulled;
    pulled.set(qs("8"), TaskStageRecord({stage("stf", "拉取")}));
    cache.replaceAll(pulled);
    gate->release();
    waitFor(load);
    EXPECT_EQ(cache.state(), pulled);
}

TEST_F(TaskStagesCacheTest, OnlyTheNewestOfTwoLoadsIsTaken)
{
    const auto gate = holdWorker();
    QFuture<void> older = cache.ensureLoaded(*db);
    TaskStagesMap rewritten;
    rewritten.set(qs("3"), TaskStageRecord({stage("stg", "三")}));
    db->run([text = encodeTaskStagesKv(rewritten)](SqlConnection &c) {
        writeSettingValue(c, qs(kTaskStagesSettingKey), text);
    });
    QFuture<void> newer = cache.ensureLoaded(*db);
    gate->release();
    waitFor(older);
    waitFor(newer);
    EXPECT_EQ(cache.state(), rewritten);
    EXPECT_EQ(changes, 1);
}

TEST_F(TaskStagesCacheTest, TheRecordAStageChangeReturnsIsWhatTheCacheShows)
{
    waitFor(cache.ensureLoaded(*db));
    cache.setTask(qs("1"), waitFor(setStageRemark(*db, qs("1"), qs("sta"), qs("备注"))));
    waitFor(cache.ensureLoaded(*db));
    EXPECT_EQ(cache.record(qs("1"))->remark(), texts({{"sta", "备注"}}));
}
