/*
 * Checks the deletion log from its JSON text to its effect on a synchronised document. The first
 * four tests feed literals to the functions and compare exact entries or text, so key order and
 * spacing count. The last one goes the whole way with a temporary SQLite database: a deleted task
 * becomes a pending delete, then a log entry, and its id filters the task list encoded beforehand.
 */
#include "core/sync/deleted_log.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_record_codec.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

TEST(DeletedLogTest, decodingSkipsEntriesWithoutKindOrNumbers)
{
    const QString text = QStringLiteral(R"([{"kind":"task","id":5,"at":100},{"kind":"","id":1,"at":1},
        {"kind":"task","id":"1","at":1},{"kind":"seal","id":3.9,"at":2.5},{"kind":7,"id":1,"at":1},
        {"kind":"task","id":1},"x"])");
    // Two of the seven elements survive; a bad one drops only itself. Fractions are cut off rather
    // than rounded, so id 3.9 becomes 3 and time 2.5 becomes 2.
    EXPECT_EQ(decodeDeletedLog(text),
              (QList<DeletedLogEntry>{{QStringLiteral("task"), 5, 100}, {QStringLiteral("seal"), 3, 2}}));
    EXPECT_TRUE(decodeDeletedLog(QStringLiteral(R"({"kind":"task","id":1,"at":1})")).isEmpty());
    EXPECT_TRUE(decodeDeletedLog(QStringLiteral("not json")).isEmpty());
}

TEST(DeletedLogTest, mergingKeepsTheLatestTimePerRecordInFirstPlace)
{
    const DeletedLogEntry early{QStringLiteral("task"), 5, 100};
    const DeletedLogEntry late{QStringLiteral("task"), 5, 200};
    const DeletedLogEntry other{QStringLiteral("attachment"), 5, 150};
    // Kind and id together name a record, so the attachment with id 5 stays separate. The task's
    // time rises from 100 to 200 but its entry keeps first place.
    EXPECT_EQ(mergeDeletedLogs(std::nullopt, {early, other, late}),
              R"([{"kind":"task","id":5,"at":200},{"kind":"attachment","id":5,"at":150}])");
    EXPECT_EQ(mergeDeletedLogs(QStringLiteral(R"([{"kind":"task","id":5,"at":200}])"), {early}),
              R"([{"kind":"task","id":5,"at":200}])");

    const DeletedLogEntry sameTimeOtherShape{QStringLiteral("task"), 5, 100};
    // Another key order and 5.0 instead of 5 do not make another record: one entry results,
    // written in the usual form.
    EXPECT_EQ(mergeDeletedLogs(QStringLiteral(R"([{"at":100,"id":5.0,"kind":"task"}])"), {sameTimeOtherShape}),
              R"([{"kind":"task","id":5,"at":100}])");
    EXPECT_EQ(mergeDeletedLogs(QStringLiteral("garbage"), {}), "[]");
}

TEST(DeletedLogTest, tombstonedRecordsAreDroppedFromADocument)
{
    EXPECT_EQ(applyTombstones(QStringLiteral(R"([{"id":2},{"id":3},{"id":4}])"), {3}), R"([{"id":2},{"id":4}])");
    // 3.0 equals id 3 as a number. Elements without an id cannot match, so they stay.
    EXPECT_EQ(applyTombstones(QStringLiteral(R"([{"id":3.0},"x",{"name":"no id"}])"), {3}),
              R"(["x",{"name":"no id"}])");
    const QString stringId = QStringLiteral(R"([{"id":"7"}, {"id":3}])");
    // One string id leaves the whole text untouched: the row with id 3 stays although 3 is
    // tombstoned.
    EXPECT_EQ(applyTombstones(stringId, {3}), stringId);
    const QString spaced = QStringLiteral(R"([ {"id":3} ])");
    EXPECT_EQ(applyTombstones(spaced, {}), spaced);
    EXPECT_EQ(applyTombstones(QStringLiteral(R"({"id":3})"), {3}), R"({"id":3})");
}

TEST(DeletedLogTest, onlyTasksAttachmentsAndSynchronisedModulesHaveADocument)
{
    EXPECT_EQ(syncKeyOfKind(QStringLiteral("task")), QStringLiteral("work_tasks_data"));
    EXPECT_EQ(syncKeyOfKind(QStringLiteral("attachment")), QStringLiteral("attachments_data"));
    EXPECT_EQ(syncKeyOfKind(QStringLiteral("supply")), QStringLiteral("work_materials_data"));
    EXPECT_EQ(syncKeyOfKind(QStringLiteral("duty")), std::nullopt);
    EXPECT_EQ(syncKeyOfKind(QStringLiteral("folder")), std::nullopt);
}

TEST(DeletedLogTest, aTaskRemovedForGoodLeavesTheTasksDocumentThroughItsTombstone)
{
    TempHome home;
    FixedClock clock(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    AppDatabase db(std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("log.sqlite3"))), clock);
    TaskDao &dao = db.taskDao();
    const QDateTime day(QDate(2024, 5, 15), QTime(9, 0));
    const auto insert = [&](const QString &name) {
        return waitFor(dao.insertTask(TasksCompanion::insert(name, TaskSource::oral, day, day.addDays(2),
                                                             TaskStatus::progress, TaskPriority::mid)));
    };
    const qint64 kept = insert(QStringLiteral("留下"));
    const qint64 removed = insert(QStringLiteral("删除"));
    // Encoded before the delete so that the text still holds both tasks; encoded afterwards, the
    // filter would have nothing to remove.
    const QString before = encodeTasks(waitFor(dao.getAllTasks()));
    waitFor(dao.deleteTask(removed));

    QList<DeletedLogEntry> additions;
    QSet<qint64> taskIds;
    for (const DeletedRecord &record : waitFor(dao.pendingDeletes())) {
        additions.append({record.kind(), record.remoteId(), record.deletedAt().toMSecsSinceEpoch()});
        if (record.kind() == QLatin1String("task"))
            taskIds.insert(record.remoteId());
    }
    const QList<DeletedLogEntry> log = decodeDeletedLog(mergeDeletedLogs(std::nullopt, additions));
    // Only the deleted task left an entry; the inserts add none.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.first().id, removed);

    const OrderedJson filtered = JsonText::parse(applyTombstones(before, taskIds)).value();
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0]["id"], kept);
}
