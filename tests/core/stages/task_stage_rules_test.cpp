#include "core/stages/task_stage_rules.h"
#include "stage_fixtures.h"

#include <gtest/gtest.h>

namespace {

ChecklistItem row(const char *id, bool done, std::optional<QString> stageId = std::nullopt)
{
    return ChecklistItem(qs(id), qs("事项") + qs(id), done, std::nullopt, {}, std::move(stageId));
}

Task taskWithOwnValues()
{
    return taskRow({.partners = qs("[\"财政局\",{\"name\":\"人社局\",\"contact\":\"李四\"}]"),
                    .remark = qs("任务备注"),
                    .workSummary = qs("任务小结")});
}

// st1 and st3 have values of their own, st2 has none.
TaskStageRecord recordWithValues()
{
    return TaskStageRecord(threeStages().list(), texts({{"st1", "首段小结"}, {"st3", "末段小结"}}),
                           StageNoticesMap{{qs("st1"), {unit("审计局")}}, {qs("st3"), {unit("统计局")}}}, {},
                           texts({{"st1", "首段备注"}, {"st3", "末段备注"}}));
}

}  // namespace

TEST(TaskStageReading, TheFirstStageFallsBackToTheTaskAndLaterStagesToNothing)
{
    const Task task = taskWithOwnValues();
    const QList<PartnerUnit> taskUnits = PartnerUnit::listFromJson(task.partners());
    const TaskStageRecord bare = threeStages();
    struct Case
    {
        const char *what;
        std::optional<TaskStageRecord> record;
        std::optional<QString> stageId;
        QString remark;
        QString summary;
        QList<PartnerUnit> notices;
    };
    const Case cases[] = {
        {"single-stage task", std::nullopt, qs("st1"), qs("任务备注"), qs("任务小结"), taskUnits},
        {"no stage asked for", bare, std::nullopt, qs("任务备注"), qs("任务小结"), taskUnits},
        {"first stage without values", bare, qs("st1"), qs("任务备注"), qs("任务小结"), taskUnits},
        {"later stage without values", bare, qs("st2"), QString(), QString(), {}},
        {"stage the record lacks", bare, qs("st9"), QString(), QString(), {}},
        {"first stage with values", recordWithValues(), qs("st1"), qs("首段备注"), qs("首段小结"), {unit("审计局")}},
        {"later stage with values", recordWithValues(), qs("st3"), qs("末段备注"), qs("末段小结"), {unit("统计局")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(effectiveStageRemark(c.record, task, c.stageId), c.remark) << c.what;
        EXPECT_EQ(effectiveStageSummary(c.record, task, c.stageId), c.summary) << c.what;
        EXPECT_EQ(effectiveStageNotices(c.record, task, c.stageId), c.notices) << c.what;
    }
}

TEST(TaskStageReading, ClearingTheFirstStagesRemarkShowsTheTasksRemarkAgain)
{
    const Task task = taskWithOwnValues();
    const TaskStageRecord cleared = recordWithValues().copyWith({.remark = texts({{"st3", "末段备注"}})});
    EXPECT_EQ(effectiveStageRemark(cleared, task, qs("st1")), qs("任务备注"));
}

TEST(TaskStageReading, AttachmentsWithoutAValidBindingBelongToTheFirstStage)
{
    const TaskStageRecord record = threeStages().copyWith({.att = texts({{"5", "st3"}, {"6", "stGone"}})});
    EXPECT_EQ(effectiveAttachmentStageId(record, 5), qs("st3"));
    EXPECT_EQ(effectiveAttachmentStageId(record, 6), qs("st1"));
    EXPECT_EQ(effectiveAttachmentStageId(record, 7), qs("st1"));
    EXPECT_EQ(effectiveAttachmentStageId(TaskStageRecord({}), 5), std::nullopt);
}

TEST(TaskStageReading, ChecklistRowsWithoutAValidStageBelongToTheFirstStage)
{
    const QList<TaskStage> stages = threeStages().list();
    EXPECT_EQ(effectiveChecklistStageId(row("a", false, qs("st2")), stages), qs("st2"));
    EXPECT_EQ(effectiveChecklistStageId(row("a", false, qs("stGone")), stages), qs("st1"));
    EXPECT_EQ(effectiveChecklistStageId(row("a", false), stages), qs("st1"));
    EXPECT_EQ(effectiveChecklistStageId(row("a", false, qs("st2")), {}), std::nullopt);
}

TEST(TaskStageProgress, IsTheRoundedShareOfDoneRowsOfTheStage)
{
    const QList<TaskStage> stages = threeStages().list();
    struct Case
    {
        const char *what;
        QList<ChecklistItem> items;
        const char *stageId;
        int percent;
    };
    const Case cases[] = {
        {"no rows", {}, "st2", 0},
        {"rows of other stages only", {row("a", true, qs("st1"))}, "st2", 0},
        {"one of three",
         {row("a", true, qs("st2")), row("b", false, qs("st2")), row("c", false, qs("st2"))},
         "st2",
         33},
        {"two of three", {row("a", true, qs("st2")), row("b", true, qs("st2")), row("c", false, qs("st2"))}, "st2", 67},
        {"a half rounds up",
         {row("a", true, qs("st3")), row("b", false, qs("st3")), row("c", false, qs("st3")), row("d", false, qs("st3")),
          row("e", false, qs("st3")), row("f", false, qs("st3")), row("g", false, qs("st3")),
          row("h", false, qs("st3"))},
         "st3",
         13},
        {"rows without a valid stage count for the first stage",
         {row("a", true), row("b", true, qs("stGone")), row("c", false, qs("st1")), row("d", true, qs("st2"))},
         "st1",
         67},
        {"all done", {row("a", true, qs("st2"))}, "st2", 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stageProgressPercent(c.items, stages, qs(c.stageId)), c.percent) << c.what;
}

TEST(TaskStageContent, OnlyContentOfALaterStageCounts)
{
    const TaskStageRecord stages = threeStages();
    struct Case
    {
        const char *what;
        TaskStageRecord record;
        QList<ChecklistItem> items;
        QSet<QString> existing;
        bool expected;
    };
    const Case cases[] = {
        {"nothing anywhere", stages, {}, {}, false},
        {"a single stage has no later stage",
         TaskStageRecord({stage("st1", "一")}, texts({{"st1", "x"}})),
         {row("a", false, qs("st1"))},
         {},
         false},
        {"content of the first stage only",
         TaskStageRecord(stages.list(), texts({{"st1", "x"}}), StageNoticesMap{{qs("st1"), {unit("财政局")}}},
                         texts({{"5", "st1"}}), texts({{"st1", "y"}})),
         {row("a", false, qs("st1")), row("b", false)},
         {},
         false},
        {"a checklist row of a later stage", stages, {row("a", false, qs("st3"))}, {}, true},
        {"a checklist row of a stage the record lacks", stages, {row("a", false, qs("st9"))}, {}, false},
        {"a binding to a later stage, no ids known", stages.copyWith({.att = texts({{"5", "st2"}})}), {}, {}, true},
        {"a binding to a later stage of an existing attachment",
         stages.copyWith({.att = texts({{"5", "st2"}})}),
         {},
         {qs("5"), qs("6")},
         true},
        {"a binding to a later stage of a removed attachment",
         stages.copyWith({.att = texts({{"5", "st2"}})}),
         {},
         {qs("6")},
         false},
        {"units of a later stage",
         stages.copyWith({.notices = StageNoticesMap{{qs("st2"), {unit("财政局")}}}}),
         {},
         {},
         true},
        {"a summary of a later stage", stages.copyWith({.sum = texts({{"st3", "小结"}})}), {}, {}, true},
        {"a blank summary of a later stage", stages.copyWith({.sum = texts({{"st3", " \n "}})}), {}, {}, false},
        {"a remark of a later stage", stages.copyWith({.remark = texts({{"st2", "备注"}})}), {}, {}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasContentBeyondFirstStage(c.record, c.items, c.existing), c.expected) << c.what;
}

TEST(TaskStageFold, WritesOnlyWhatDiffersFromTheTask)
{
    const Task task = taskRow({.partners = qs("[\"财政局\"]"),
                               .checklist = ChecklistItem::listToJson({row("a", false, qs("st2")), row("b", true)}),
                               .remark = qs("备注"),
                               .workSummary = qs("小结")});
    const TaskStageRecord stages = threeStages();
    struct Case
    {
        const char *what;
        TaskStageRecord record;
        std::optional<TasksCompanion> expected;
    };
    const Case cases[] = {
        {"the first stage has nothing of its own", stages, std::nullopt},
        {"values equal to the task's once trimmed",
         TaskStageRecord(stages.list(), texts({{"st1", " 小结 "}}), StageNoticesMap{{qs("st1"), {unit("财政局")}}}, {},
                         texts({{"st1", "备注 "}})),
         std::nullopt},
        {"values of later stages are not folded",
         TaskStageRecord(stages.list(), texts({{"st2", "别的"}}), {}, {}, texts({{"st3", "别的"}})), std::nullopt},
        {"a different summary", stages.copyWith({.sum = texts({{"st1", "新小结"}})}),
         TasksCompanion{.workSummary = qs("新小结")}},
        {"different units", stages.copyWith({.notices = StageNoticesMap{{qs("st1"), {unit("财政局", "张三")}}}}),
         TasksCompanion{.partners = PartnerUnit::listToJson({unit("财政局", "张三")})}},
        {"a different remark", stages.copyWith({.remark = texts({{"st1", "新备注"}})}),
         TasksCompanion{.remark = qs("新备注")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firstStageFold(c.record, task), c.expected) << c.what;
}

TEST(TaskStageFold, ChecklistRowsOfTheFirstStageLoseTheirStage)
{
    const QList<ChecklistItem> items{row("a", true, qs("st1")), row("b", false, qs("st2")), row("c", false)};
    const Task task = taskRow({.checklist = ChecklistItem::listToJson(items)});
    const std::optional<TasksCompanion> fold = firstStageFold(threeStages(), task);
    ASSERT_TRUE(fold);
    EXPECT_EQ(fold->checklist.value(),
              ChecklistItem::listToJson({row("a", true), row("b", false, qs("st2")), row("c", false)}));
    EXPECT_FALSE(fold->remark.present());
    EXPECT_FALSE(fold->updatedAt.present());
}

TEST(TaskStageFold, ChecklistMovesLeaveOtherRowsAndReportWhenNothingMoved)
{
    const QList<ChecklistItem> items{row("a", true, qs("st1")), row("b", false, qs("st2"))};
    EXPECT_EQ(checklistWithStageMoved(items, qs("st2"), qs("st1")),
              QList<ChecklistItem>({row("a", true, qs("st1")), row("b", false, qs("st1"))}));
    EXPECT_EQ(checklistWithStageMoved(items, qs("st3"), qs("st1")), std::nullopt);
}
