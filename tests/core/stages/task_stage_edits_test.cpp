#include "core/stages/task_stage_edits.h"
#include "stage_fixtures.h"

#include <gtest/gtest.h>

TEST(TaskStageEdits, EnablingKeepsAnExistingRecordAndOtherwiseMakesStageOne)
{
    const TaskStageRecord created = enabledStageRecord(std::nullopt, qs("stnew"));
    EXPECT_EQ(created, TaskStageRecord({stage("stnew", "阶段1")}));
    EXPECT_EQ(enabledStageRecord(created, qs("stother")), created);
}

TEST(TaskStageEdits, AddingAppendsAStageAndStartsARecordWhenThereIsNone)
{
    EXPECT_EQ(recordWithAddedStage(std::nullopt, stage("st9", "复核")), TaskStageRecord({stage("st9", "复核")}));
    const TaskStageRecord record(threeStages().list(), texts({{"st1", "小结"}}));
    const TaskStageRecord added = recordWithAddedStage(record, stage("st4", "归档"));
    EXPECT_EQ(added.list().last(), stage("st4", "归档"));
    EXPECT_EQ(added.list().size(), 4);
    EXPECT_EQ(added.sum(), record.sum());
}

TEST(TaskStageEdits, RenamingTrimsTheNameAndIgnoresABlankOne)
{
    EXPECT_EQ(recordWithRenamedStage(threeStages(), qs("st2"), qs("  实施 "))->list()[1], stage("st2", "实施"));
    EXPECT_EQ(recordWithRenamedStage(threeStages(), qs("st2"), qs("   ")), threeStages());
    EXPECT_EQ(recordWithRenamedStage(std::nullopt, qs("st2"), qs("实施")), std::nullopt);
}

TEST(TaskStageEdits, StageTextsAreTrimmedAndABlankTextRemovesTheEntry)
{
    using Edit =
        std::optional<TaskStageRecord> (*)(const std::optional<TaskStageRecord> &, const QString &, const QString &);
    using Map = const StageTextMap &(TaskStageRecord::*)() const;
    const std::pair<Edit, Map> edits[] = {
        {recordWithStageRemark, &TaskStageRecord::remark},
        {[](const std::optional<TaskStageRecord> &current, const QString &stageId, const QString &text) {
             return recordWithStageSummary(current, stageId, text, QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
         },
         &TaskStageRecord::sum}};
    for (const auto &[edit, map] : edits) {
        const std::optional<TaskStageRecord> set = edit(threeStages(), qs("st2"), qs(" 已联系 "));
        EXPECT_EQ(((*set).*map)(), texts({{"st2", "已联系"}}));
        EXPECT_EQ(((*edit(set, qs("st2"), qs(" \n"))).*map)(), StageTextMap());
        EXPECT_EQ(edit(std::nullopt, qs("st2"), qs("x")), std::nullopt);
    }
}

// A stage's summary notes when it was written, so that the stage shows its own time; the time
// goes with the summary, and a deleted stage's summary brings the later time to its neighbour.
TEST(TaskStageEdits, AStagesSummaryKeepsTheTimeItWasWritten)
{
    const QDateTime morning(QDate(2026, 3, 4), QTime(9, 30));
    const QDateTime noon(QDate(2026, 3, 4), QTime(12, 5, 7));
    std::optional<TaskStageRecord> record = recordWithStageSummary(threeStages(), qs("st2"), qs("已联系"), morning);
    record = recordWithStageSummary(record, qs("st3"), qs("已验收"), noon);
    EXPECT_EQ(record->sumAt(), texts({{"st2", "2026-03-04T09:30:00.000"}, {"st3", "2026-03-04T12:05:07.000"}}));
    // Rewritten: the new time.
    record = recordWithStageSummary(record, qs("st2"), qs("已联系两次"), noon);
    EXPECT_EQ(record->sumAt().value(qs("st2")), qs("2026-03-04T12:05:07.000"));
    // Cleared: no time either.
    EXPECT_FALSE(recordWithStageSummary(record, qs("st2"), qs("  "), noon)->sumAt().contains(qs("st2")));

    struct Case
    {
        const char *what;
        const char *deleted;
        StageTextMap times;
    };
    const std::optional<TaskStageRecord> older = recordWithStageSummary(
        recordWithStageSummary(threeStages(), qs("st1"), qs("起草"), noon), qs("st2"), qs("执行"), morning);
    const Case cases[] = {
        {"an older time leaves the neighbour's", "st2", texts({{"st1", "2026-03-04T12:05:07.000"}})},
        {"a later time replaces the neighbour's", "st1", texts({{"st2", "2026-03-04T12:05:07.000"}})},
        {"a stage without a summary moves no time", "st3",
         texts({{"st1", "2026-03-04T12:05:07.000"}, {"st2", "2026-03-04T09:30:00.000"}})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recordWithoutStage(*older, qs(c.deleted))->record.sumAt(), c.times) << c.what;
}

TEST(TaskStageEdits, NoticesAreStoredAsGivenAndAnEmptyListRemovesThem)
{
    const QList<PartnerUnit> units{unit(" 财政局 ", "张三"), unit("人社局")};
    const std::optional<TaskStageRecord> set = recordWithStageNotices(threeStages(), qs("st3"), units);
    EXPECT_EQ(set->notices().value(qs("st3")), units);
    EXPECT_FALSE(recordWithStageNotices(set, qs("st3"), {})->notices().contains(qs("st3")));
}

TEST(TaskStageEdits, AttachmentBindingsAreSetAndRemoved)
{
    const std::optional<TaskStageRecord> bound = recordWithAttachmentStage(threeStages(), 42, qs("st2"));
    EXPECT_EQ(bound->att(), texts({{"42", "st2"}}));
    EXPECT_EQ(recordWithoutAttachmentBinding(bound, 42)->att(), StageTextMap());
    EXPECT_EQ(recordWithoutAttachmentBinding(bound, 43), std::nullopt);
    EXPECT_EQ(recordWithoutAttachmentBinding(std::nullopt, 42), std::nullopt);
    EXPECT_EQ(recordWithAttachmentStage(std::nullopt, 42, qs("st2")), std::nullopt);
}

namespace {

// Every kind of content on every one of the three stages.
TaskStageRecord fullRecord()
{
    return TaskStageRecord(threeStages().list(), texts({{"st1", "起草"}, {"st2", "  "}, {"st3", "验收小结"}}),
                           StageNoticesMap{{qs("st1"), {unit("财政局"), unit("人社局")}},
                                           {qs("st2"), {unit("人社局", "李四"), unit("审计局")}}},
                           texts({{"10", "st1"}, {"11", "st2"}, {"12", "st3"}, {"13", "st1"}}),
                           texts({{"st1", "首段备注"}, {"st3", "末段备注"}}));
}

}  // namespace

TEST(TaskStageDeletion, MovesTheDeletedStagesContentToItsNeighbour)
{
    struct Case
    {
        const char *what;
        const char *deleted;
        const char *target;
        QList<TaskStage> list;
        StageTextMap sum;
        StageNoticesMap notices;
        StageTextMap att;
        StageTextMap remark;
    };
    const Case cases[] = {
        {"the first stage goes to the second, which becomes the first",
         "st1",
         "st2",
         {stage("st2", "执行"), stage("st3", "验收")},
         texts({{"st2", "起草"}, {"st3", "验收小结"}}),
         StageNoticesMap{{qs("st2"), {unit("人社局", "李四"), unit("审计局"), unit("财政局")}}},
         texts({{"10", "st2"}, {"11", "st2"}, {"12", "st3"}, {"13", "st2"}}),
         texts({{"st3", "末段备注"}, {"st2", "首段备注"}})},
        {"a middle stage goes to the stage before it; its blank summary moves nothing",
         "st2",
         "st1",
         {stage("st1", "立项"), stage("st3", "验收")},
         texts({{"st1", "起草"}, {"st3", "验收小结"}}),
         StageNoticesMap{{qs("st1"), {unit("财政局"), unit("人社局"), unit("审计局")}}},
         texts({{"10", "st1"}, {"11", "st1"}, {"12", "st3"}, {"13", "st1"}}),
         texts({{"st1", "首段备注"}, {"st3", "末段备注"}})},
        {"the last stage goes to the one before it, texts joined on a new line",
         "st3",
         "st2",
         {stage("st1", "立项"), stage("st2", "执行")},
         texts({{"st1", "起草"}, {"st2", "验收小结"}}),
         StageNoticesMap{{qs("st1"), {unit("财政局"), unit("人社局")}},
                         {qs("st2"), {unit("人社局", "李四"), unit("审计局")}}},
         texts({{"10", "st1"}, {"11", "st2"}, {"12", "st2"}, {"13", "st1"}}),
         texts({{"st1", "首段备注"}, {"st2", "末段备注"}})},
    };
    for (const Case &c : cases) {
        const std::optional<StageDeletion> deletion = recordWithoutStage(fullRecord(), qs(c.deleted));
        ASSERT_TRUE(deletion) << c.what;
        EXPECT_EQ(deletion->targetStageId, qs(c.target)) << c.what;
        EXPECT_EQ(deletion->record, TaskStageRecord(c.list, c.sum, c.notices, c.att, c.remark)) << c.what;
    }
}

TEST(TaskStageDeletion, TextsAreJoinedWithALineBreakAfterTheTargetsOwn)
{
    const TaskStageRecord record(threeStages().list(), texts({{"st1", " 甲 "}, {"st2", " 乙 "}}), {}, {},
                                 texts({{"st2", "丙"}}));
    const std::optional<StageDeletion> deletion = recordWithoutStage(record, qs("st2"));
    EXPECT_EQ(deletion->record.sum(), texts({{"st1", "甲\n乙"}}));
    EXPECT_EQ(deletion->record.remark(), texts({{"st1", "丙"}}));
}

TEST(TaskStageDeletion, RefusesTheLastStageAndAStageTheRecordLacks)
{
    EXPECT_FALSE(recordWithoutStage(TaskStageRecord({stage("st1", "一")}), qs("st1")));
    EXPECT_FALSE(recordWithoutStage(threeStages(), qs("st9")));
}
