#include "core/stages/task_stage_store.h"
#include "core/utils/iso_time.h"
#include "core/models/checklist_item.h"
#include "support/document_database_fixture.h"
#include "stage_fixtures.h"

#include <gtest/gtest.h>

namespace {

class TaskStageStoreTest : public DocumentDatabaseTest
{
protected:
    TaskStagesMap stored() { return decodeTaskStagesKv(setting(kTaskStagesSettingKey).value_or(QString())); }
    void store(const TaskStagesMap &records) { writeSetting(kTaskStagesSettingKey, encodeTaskStagesKv(records)); }

    std::optional<TaskStageRecord> storedRecord(const QString &taskId)
    {
        const TaskStagesMap records = stored();
        const TaskStageRecord *found = records.find(taskId);
        return found ? std::optional(*found) : std::nullopt;
    }

    QDateTime now() const { return clock.now(); }
};

ChecklistItem stageRow(const char *id, std::optional<QString> stageId)
{
    return ChecklistItem(qs(id), qs("事项") + qs(id), false, std::nullopt, {}, std::move(stageId));
}

}  // namespace

TEST_F(TaskStageStoreTest, AnAbsentDocumentReadsAsNoRecords)
{
    EXPECT_TRUE(waitFor(getTaskStagesOnce(*db)).isEmpty());
}

TEST_F(TaskStageStoreTest, EnablingTwiceKeepsTheFirstRecordAndItsStage)
{
    const std::optional<TaskStageRecord> first = waitFor(enableMultiStages(*db, qs("4")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->list(), QList<TaskStage>{TaskStage(newStageId(clock.nowMicros()), qs("阶段1"))});
    clock.advanceMillis(5);
    EXPECT_EQ(waitFor(enableMultiStages(*db, qs("4"))), first);
    EXPECT_EQ(storedRecord(qs("4")), first);
}

TEST_F(TaskStageStoreTest, EachChangeGivesAndStoresTheTasksNewRecord)
{
    waitFor(enableMultiStages(*db, qs("4")));
    const AddedStage added = waitFor(addStage(*db, qs("4"), qs(" 复核 ")));
    EXPECT_EQ(added.record.list().last(), TaskStage(added.stageId, qs("复核")));
    waitFor(renameStage(*db, qs("4"), added.stageId, qs("终审")));
    waitFor(setStageRemark(*db, qs("4"), added.stageId, qs(" 待签字 ")));
    waitFor(setStageSummary(*db, qs("4"), added.stageId, qs("已办")));
    waitFor(setStageNotices(*db, qs("4"), added.stageId, {unit("财政局")}));
    const std::optional<TaskStageRecord> last = waitFor(setAttachmentStage(*db, qs("4"), 31, added.stageId));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->list().last().name(), qs("终审"));
    EXPECT_EQ(last->remark(), StageTextMap({{added.stageId, qs("待签字")}}));
    EXPECT_EQ(last->sum(), StageTextMap({{added.stageId, qs("已办")}}));
    EXPECT_EQ(last->sumAt(), StageTextMap({{added.stageId, isoLocalText(IsoTime(now()))}}));
    EXPECT_EQ(last->notices().value(added.stageId), QList<PartnerUnit>{unit("财政局")});
    EXPECT_EQ(last->att(), StageTextMap({{qs("31"), added.stageId}}));
    EXPECT_EQ(storedRecord(qs("4")), last);
}

TEST_F(TaskStageStoreTest, AddingABlankNameGivesTheDefaultName)
{
    waitFor(enableMultiStages(*db, qs("4")));
    EXPECT_EQ(waitFor(addStage(*db, qs("4"), qs("  "))).record.list().last().name(), qs("阶段2"));
    EXPECT_EQ(waitFor(addStage(*db, qs("5"), QString())).record.list().last().name(), qs("阶段1"));
}

TEST_F(TaskStageStoreTest, ChangesToASingleStageTaskStoreNothingForIt)
{
    EXPECT_EQ(waitFor(setStageRemark(*db, qs("4"), qs("st1"), qs("备注"))), std::nullopt);
    EXPECT_EQ(setting(kTaskStagesSettingKey), qs("{\"v\":1,\"tasks\":{}}"));
}

TEST_F(TaskStageStoreTest, SwitchingBackFoldsTheFirstStageIntoTheTaskAndRemovesTheRecord)
{
    const QList<ChecklistItem> items{stageRow("a", qs("st1")), stageRow("b", qs("st2")), stageRow("c", std::nullopt)};
    const qint64 id = insertTask({.partners = qs("[]"),
                                  .checklist = ChecklistItem::listToJson(items),
                                  .remark = qs("旧备注"),
                                  .workSummary = qs("旧小结")});
    const QString taskId = QString::number(id);
    TaskStagesMap records;
    records.set(qs("99"), TaskStageRecord({stage("stz", "别的任务")}));
    records.set(taskId,
                TaskStageRecord({stage("st1", "一"), stage("st2", "二")}, texts({{"st1", "新小结"}}),
                                StageNoticesMap{{qs("st1"), {unit("财政局")}}}, {}, texts({{"st1", "新备注"}})));
    store(records);

    EXPECT_EQ(waitFor(disableMultiStages(*db, taskId)), std::nullopt);

    const Task task = readTask(id);
    EXPECT_EQ(task.workSummary(), qs("新小结"));
    EXPECT_EQ(task.remark(), qs("新备注"));
    EXPECT_EQ(PartnerUnit::listFromJson(task.partners()), QList<PartnerUnit>{unit("财政局")});
    EXPECT_EQ(
        ChecklistItem::listFromJson(task.checklist()),
        QList<ChecklistItem>({stageRow("a", std::nullopt), stageRow("b", qs("st2")), stageRow("c", std::nullopt)}));
    EXPECT_EQ(task.updatedAt().toSecsSinceEpoch(), now().toSecsSinceEpoch());
    EXPECT_EQ(stored().keys(), QStringList{qs("99")});
}

TEST_F(TaskStageStoreTest, AFailedFoldKeepsTheRecord)
{
    const qint64 id = insertTask({.remark = qs("旧备注")});
    const QString taskId = QString::number(id);
    TaskStagesMap records;
    records.set(taskId, TaskStageRecord({stage("st1", "一")}, {}, {}, {}, texts({{"st1", "新备注"}})));
    store(records);
    waitFor(db->run([](SqlConnection &c) {
        c.execute(
            qs("CREATE TRIGGER refuse_task_update BEFORE UPDATE ON tasks BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));

    EXPECT_ANY_THROW(waitFor(disableMultiStages(*db, taskId)));
    EXPECT_EQ(stored(), records);
    EXPECT_EQ(readTask(id).remark(), qs("旧备注"));

    waitFor(db->run([](SqlConnection &c) { c.execute(qs("DROP TRIGGER refuse_task_update")); }));
    waitFor(disableMultiStages(*db, taskId));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(readTask(id).remark(), qs("新备注"));
}

TEST_F(TaskStageStoreTest, SwitchingBackAMissingTaskStillRemovesTheRecord)
{
    TaskStagesMap records;
    records.set(qs("404"), TaskStageRecord({stage("st1", "一")}, texts({{"st1", "小结"}})));
    records.set(qs("abc"), TaskStageRecord({stage("st1", "一")}, texts({{"st1", "小结"}})));
    store(records);
    waitFor(disableMultiStages(*db, qs("404")));
    waitFor(disableMultiStages(*db, qs("abc")));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(TaskStageStoreTest, DeletingAStageMovesTheTasksChecklistRowsToTheTarget)
{
    const QList<ChecklistItem> items{stageRow("a", qs("st1")), stageRow("b", qs("st2")), stageRow("c", qs("st3"))};
    const qint64 id = insertTask({.checklist = ChecklistItem::listToJson(items)});
    const QString taskId = QString::number(id);
    TaskStagesMap records;
    records.set(taskId, threeStages().copyWith({.remark = texts({{"st1", "首段"}})}));
    store(records);

    const std::optional<TaskStageRecord> after = waitFor(deleteStage(*db, taskId, qs("st1")));

    EXPECT_EQ(after->list(), QList<TaskStage>({stage("st2", "执行"), stage("st3", "验收")}));
    EXPECT_EQ(after->remark(), texts({{"st2", "首段"}}));
    EXPECT_EQ(storedRecord(taskId), after);
    const Task task = readTask(id);
    EXPECT_EQ(ChecklistItem::listFromJson(task.checklist()),
              QList<ChecklistItem>({stageRow("a", qs("st2")), stageRow("b", qs("st2")), stageRow("c", qs("st3"))}));
    EXPECT_EQ(task.updatedAt().toSecsSinceEpoch(), now().toSecsSinceEpoch());
}

TEST_F(TaskStageStoreTest, RefusedChangesLeaveTheStoredTextAlone)
{
    // Written by hand with spaces: any rewrite would make it compact.
    const QString text = qs("{\"v\": 1, \"tasks\": {\"4\": {\"list\": [{\"id\": \"st1\", \"name\": \"一\"}], "
                            "\"att\": {\"8\": \"st1\"}}}}");
    writeSetting(kTaskStagesSettingKey, text);
    const std::optional<TaskStageRecord> record = storedRecord(qs("4"));

    EXPECT_EQ(waitFor(deleteStage(*db, qs("4"), qs("st1"))), record);
    EXPECT_EQ(waitFor(deleteStage(*db, qs("4"), qs("st9"))), record);
    EXPECT_EQ(waitFor(deleteStage(*db, qs("5"), qs("st1"))), std::nullopt);
    EXPECT_EQ(waitFor(removeAttachmentBinding(*db, qs("4"), 9)), record);
    EXPECT_EQ(waitFor(removeAttachmentBinding(*db, qs("5"), 8)), std::nullopt);
    EXPECT_EQ(setting(kTaskStagesSettingKey), text);

    EXPECT_EQ(waitFor(removeAttachmentBinding(*db, qs("4"), 8))->att(), StageTextMap());
    EXPECT_EQ(storedRecord(qs("4"))->att(), StageTextMap());
}

TEST_F(TaskStageStoreTest, OverlappingChangesFiredWithoutWaitingAllSurvive)
{
    waitFor(enableMultiStages(*db, qs("1")));
    waitFor(enableMultiStages(*db, qs("2")));
    const QString secondTaskStage = storedRecord(qs("2"))->firstStageId();
    QList<QFuture<AddedStage>> adds;
    QFuture<std::optional<TaskStageRecord>> lastBinding;
    for (int i = 0; i < 20; ++i) {
        adds.append(addStage(*db, qs("1"), qs("第%1段").arg(i)));
        lastBinding = setAttachmentStage(*db, qs("2"), 100 + i, secondTaskStage);
    }
    QStringList ids;
    for (QFuture<AddedStage> &future : adds)
        ids << waitFor(future).stageId;
    waitFor(lastBinding);

    const TaskStageRecord first = *storedRecord(qs("1"));
    ASSERT_EQ(first.list().size(), 21);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(first.list()[i + 1], TaskStage(ids[i], qs("第%1段").arg(i)));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 20);
    EXPECT_EQ(storedRecord(qs("2"))->att().size(), 20);
}

TEST_F(TaskStageStoreTest, AChangeAfterAnotherWriterBuildsOnWhatThatWriterStored)
{
    waitFor(enableMultiStages(*db, qs("1")));
    const QString stageId = storedRecord(qs("1"))->firstStageId();
    TaskStagesMap pulled = stored();
    pulled.set(qs("7"), TaskStageRecord({stage("stp", "拉取")}));

    const auto before = setStageRemark(*db, qs("1"), stageId, qs("之前"));
    const auto pull = db->run([text = encodeTaskStagesKv(pulled)](SqlConnection &c) {
        c.transaction([&] { writeSettingValue(c, qs(kTaskStagesSettingKey), text); });
    });
    const auto after = setStageSummary(*db, qs("1"), stageId, qs("之后"));
    waitFor(before);
    waitFor(pull);
    waitFor(after);

    EXPECT_EQ(stored().keys(), QStringList({qs("1"), qs("7")}));
    EXPECT_EQ(storedRecord(qs("1"))->sum(), texts({{stageId.toUtf8().constData(), "之后"}}));
}
