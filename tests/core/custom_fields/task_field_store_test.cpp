/*
 * Drives custom field values through a real database document and through the in-memory cache that
 * mirrors it. A save cleans the values, merges them into one shared JSON document and returns what
 * it stored; the caller hands that result to the cache, which does not learn of saves by itself
 * here. An empty result means the task has no entry in either place.
 */
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields_cache.h"
#include "support/document_database_fixture.h"
#include "support/text_fixtures.h"

#include <gtest/gtest.h>

namespace {

using TaskFieldStoreTest = DocumentDatabaseTest;

}  // namespace

TEST_F(TaskFieldStoreTest, AnAbsentDocumentReadsAsNoValues)
{
    EXPECT_TRUE(waitFor(getTaskFieldsOnce(*db)).isEmpty());
}

TEST_F(TaskFieldStoreTest, SavingStoresTheCleanedValuesAndGivesThemBack)
{
    const TaskFieldValues saved =
        waitFor(saveTaskCustomFields(*db, qs("3"), texts({{"参会人员", " 张三 "}, {"会议地点", " "}})));
    EXPECT_EQ(saved, texts({{"参会人员", "张三"}}));
    EXPECT_EQ(setting(kTaskFieldsSettingKey), qs("{\"v\":1,\"tasks\":{\"3\":{\"参会人员\":\"张三\"}}}"));
    EXPECT_EQ(waitFor(getTaskFieldsOnce(*db)).value(qs("3")), saved);
}

TEST_F(TaskFieldStoreTest, SavingOnlyBlankValuesRemovesTheTaskAndTheCacheThenGivesNothing)
{
    TaskFieldsCacheNotifier cache;
    waitFor(saveTaskCustomFields(*db, qs("3"), texts({{"文号", "12号"}})));
    waitFor(saveTaskCustomFields(*db, qs("4"), texts({{"文号", "13号"}})));
    cache.setState(waitFor(getTaskFieldsOnce(*db)));
    EXPECT_EQ(cache.values(qs("3")), texts({{"文号", "12号"}}));

    // The save returns an empty set for blank input, and setTask takes that as removal, so the
    // document and the cache both drop task 3 and keep task 4.
    cache.setTask(qs("3"), waitFor(saveTaskCustomFields(*db, qs("3"), texts({{"文号", "  "}}))));

    EXPECT_EQ(waitFor(getTaskFieldsOnce(*db)).keys(), QStringList{qs("4")});
    EXPECT_TRUE(cache.values(qs("3")).isEmpty());
    EXPECT_EQ(cache.state().keys(), QStringList{qs("4")});
}

TEST_F(TaskFieldStoreTest, OverlappingSavesFiredWithoutWaitingAllSurvive)
{
    QFuture<TaskFieldValues> last;
    // Every save changes the same document, so one that started from a stale copy would wipe out
    // its neighbours' tasks.
    for (int i = 0; i < 20; ++i)
        last = saveTaskCustomFields(*db, QString::number(i), texts({{"文号", "号"}}));
    waitFor(last);
    const TaskFieldsMap stored = waitFor(getTaskFieldsOnce(*db));
    ASSERT_EQ(stored.size(), 20);
    // Keys keep the order of saving: 10 follows 9, where sorting as text would put it after 1.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(stored.keys()[i], QString::number(i));
}

TEST(TaskFieldsCache, SetTaskReplacesOneTasksValuesAndSignalsEveryChange)
{
    TaskFieldsCacheNotifier cache;
    int changes = 0;
    QObject::connect(&cache, &TaskFieldsCacheNotifier::stateChanged, [&changes] { ++changes; });
    cache.setTask(qs("1"), texts({{"a", "1"}}));
    cache.setTask(qs("2"), texts({{"b", "2"}}));
    cache.setTask(qs("1"), texts({{"c", "3"}}));
    // Replacing the values of task 1 keeps its place ahead of task 2.
    EXPECT_EQ(cache.state().keys(), QStringList({qs("1"), qs("2")}));
    EXPECT_EQ(cache.values(qs("1")), texts({{"c", "3"}}));
    cache.setTask(qs("1"), {});
    EXPECT_EQ(cache.state().keys(), QStringList{qs("2")});
    // Three sets and one removal make four signals.
    EXPECT_EQ(changes, 4);
}
