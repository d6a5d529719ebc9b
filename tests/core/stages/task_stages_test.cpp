#include "core/stages/task_stages.h"
#include "stage_fixtures.h"
#include "support/golden.h"

#include <gtest/gtest.h>

namespace {

TaskStagesMap twoTasks()
{
    TaskStagesMap records;
    records.set(qs("12"),
                TaskStageRecord(
                    {stage("st1", "阶段1"), stage("st2", "复核")}, texts({{"st1", "已完成初稿"}}),
                    StageNoticesMap{{qs("st2"), {PartnerUnit(qs("财政局"), qs("张三"), {}, 2, true, {}, qs("收到"))}}},
                    texts({{"5", "st2"}}), texts({{"st1", "先送审"}})));
    records.set(qs("3"), TaskStageRecord({stage("stx", "阶段1")}));
    return records;
}

}  // namespace

TEST(TaskStagesDocument, IsWrittenCompactWithKeysAndTasksInTheirOrder)
{
    EXPECT_TRUE(matchesGolden(encodeTaskStagesKv(twoTasks()), "core/stages/golden/task_stages_two_tasks.json"));
    EXPECT_TRUE(matchesGolden(encodeTaskStagesKv({}), "core/stages/golden/task_stages_empty.json"));
}

TEST(TaskStagesDocument, AWrittenDocumentReadsBackToTheSameRecordsInTheSameOrder)
{
    const TaskStagesMap decoded = decodeTaskStagesKv(encodeTaskStagesKv(twoTasks()));
    EXPECT_EQ(decoded, twoTasks());
    EXPECT_EQ(decoded.keys(), QStringList({qs("12"), qs("3")}));
}

// The times of the stages' summaries follow the remarks, only in a record that has any: a
// document without them is written as before, and one with them reads back whole.
TEST(TaskStagesDocument, SummaryTimesFollowTheRemarksWhereARecordHasAny)
{
    TaskStagesMap records = twoTasks();
    records.set(qs("7"), TaskStageRecord({stage("st1", "一")}, texts({{"st1", "小结"}}), {}, {}, {},
                                         texts({{"st1", "2026-03-04T09:30:00.000"}})));
    const QString text = encodeTaskStagesKv(records);
    EXPECT_TRUE(text.endsWith(qs(",\"remark\":{},\"sumAt\":{\"st1\":\"2026-03-04T09:30:00.000\"}}}}")))
        << text.toStdString();
    EXPECT_EQ(text.count(qs("sumAt")), 1);
    EXPECT_EQ(decodeTaskStagesKv(text), records);
}

TEST(TaskStagesDocument, ATaskThatGetsItsFirstRecordIsAppendedAndAReplacedOneKeepsItsPlace)
{
    TaskStagesMap records = decodeTaskStagesKv(encodeTaskStagesKv(twoTasks()));
    records.set(qs("1"), TaskStageRecord({stage("sta", "阶段1")}));
    records.set(qs("12"), TaskStageRecord({stage("stb", "阶段1")}));
    EXPECT_EQ(decodeTaskStagesKv(encodeTaskStagesKv(records)).keys(), QStringList({qs("12"), qs("3"), qs("1")}));
}

TEST(TaskStagesDocument, DamagedDocumentsReadAsNoRecords)
{
    const char *damaged[] = {
        "",
        "  \n",
        "not json",
        "{\"v\":1,\"tasks\":{\"1\":{\"list\":[{\"id\":\"s\",\"name\":\"a\"}]}",
        "[]",
        "{}",
        "{\"v\":1,\"tasks\":[]}",
        "{\"v\":1,\"tasks\":\"x\"}",
        "{\"v\":1,\"tasks\":null}",
    };
    for (const char *text : damaged)
        EXPECT_TRUE(decodeTaskStagesKv(qs(text)).isEmpty()) << text;
}

TEST(TaskStagesDocument, UnusableEntriesAreDroppedOneByOneAndTheRestIsRead)
{
    struct Case
    {
        const char *what;
        const char *record;
        std::optional<TaskStageRecord> expected;
    };
    const Case cases[] = {
        {"a record that is not an object", "5", std::nullopt},
        {"a list that is not an array", "{\"list\":{}}", std::nullopt},
        {"a list of blank names only", "{\"list\":[{\"id\":\"st1\",\"name\":\"  \"},{\"id\":\"st2\"}]}", std::nullopt},
        {"stages trimmed, blank ones and non-objects skipped",
         "{\"list\":[{\"id\":\" st1 \",\"name\":\" 一 \"},\"st2\",{\"id\":\"\",\"name\":\"二\"},{\"id\":7,\"name\":\"三\"}]}",
         TaskStageRecord({stage("st1", "一"), stage("7", "三")})},
        {"texts trimmed and blank pairs dropped",
         "{\"list\":[{\"id\":\"st1\",\"name\":\"一\"}],\"sum\":{\" st1 \":\" 小结 \",\"st2\":\" \",\" \":\"x\"},"
         "\"att\":{\"5\":\"st1\",\"6\":3,\"7\":null},\"remark\":[\"st1\"]}",
         TaskStageRecord({stage("st1", "一")}, texts({{"st1", "小结"}}), {}, texts({{"5", "st1"}, {"6", "3"}}))},
        {"units without a name, unreadable units and empty lists dropped",
         "{\"list\":[{\"id\":\"st1\",\"name\":\"一\"}],\"notices\":{\"st1\":[{\"name\":\" \"},\"财政局\","
         "{\"name\":\"审计局\",\"headcount\":\"x\"},{\"name\":\"人社局\"}],\"st2\":[{\"name\":\"\"}],\"st3\":{}}}",
         TaskStageRecord({stage("st1", "一")}, {}, StageNoticesMap{{qs("st1"), {unit("人社局")}}})},
    };
    for (const Case &c : cases) {
        const QString text = qs("{\"v\":1,\"tasks\":{\"1\":") + qs(c.record)
                             + qs(",\"2\":{\"list\":[{\"id\":\"k\",\"name\":\"留\"}]}}}");
        const TaskStagesMap records = decodeTaskStagesKv(text);
        const TaskStageRecord *found = records.find(qs("1"));
        EXPECT_EQ(found ? std::optional(*found) : std::nullopt, c.expected) << c.what;
        EXPECT_TRUE(records.contains(qs("2"))) << c.what;
    }
}

TEST(TaskStagesDocument, TaskKeysAreKeptAsWritten)
{
    const TaskStagesMap records =
        decodeTaskStagesKv(qs("{\"tasks\":{\" 4 \":{\"list\":[{\"id\":\"a\",\"name\":\"b\"}]}}}"));
    EXPECT_EQ(records.keys(), QStringList{qs(" 4 ")});
}

TEST(TaskStageRecord, KnowsItsFirstStageAndWhichStagesItHolds)
{
    const TaskStageRecord record = threeStages();
    EXPECT_EQ(record.firstStageId(), qs("st1"));
    EXPECT_TRUE(record.containsStage(qs("st3")));
    EXPECT_FALSE(record.containsStage(qs("st9")));
    EXPECT_FALSE(record.containsStage(std::nullopt));
    EXPECT_EQ(TaskStageRecord({}).firstStageId(), QString());
}

TEST(TaskStageRecord, CopyWithReplacesOnlyTheGivenFields)
{
    const TaskStageRecord record({stage("st1", "一")}, texts({{"st1", "小结"}}), {}, texts({{"5", "st1"}}),
                                 texts({{"st1", "备注"}}));
    const TaskStageRecord copy = record.copyWith({.remark = StageTextMap()});
    EXPECT_EQ(copy.remark(), StageTextMap());
    EXPECT_EQ(copy.sum(), record.sum());
    EXPECT_EQ(copy.att(), record.att());
    EXPECT_EQ(copy.list(), record.list());
    EXPECT_EQ(record.copyWith({}), record);
}

TEST(TaskStageIds, AreStPlusTheMicrosecondsInBase36AndNeverRepeatWithinARecord)
{
    EXPECT_EQ(newStageId(36), qs("st10"));
    EXPECT_EQ(newStageId(1715734800123456), qs("st") + QString::number(1715734800123456LL, 36));
    const TaskStageRecord record({TaskStage(newStageId(100), qs("一")), TaskStage(newStageId(101), qs("二"))});
    EXPECT_EQ(freshStageId(record, 100), newStageId(102));
    EXPECT_EQ(freshStageId(record, 99), newStageId(99));
    EXPECT_EQ(freshStageId(std::nullopt, 100), newStageId(100));
}

TEST(TaskStageIds, DefaultNamesCountFromOne)
{
    EXPECT_EQ(defaultStageName(0), qs("阶段1"));
    EXPECT_EQ(defaultStageName(2), qs("阶段3"));
}

TEST(TaskStage, ReadsFromAndWritesToItsObject)
{
    EXPECT_EQ(TaskStage::tryFrom(stage("st1", "一").toJson()), stage("st1", "一"));
    EXPECT_EQ(TaskStage::tryFrom(OrderedJson::array()), std::nullopt);
    EXPECT_NE(qHash(stage("a", "b")), qHash(stage("b", "a")));
}
