/*
 * Checks how a log entry gets its time, whether left to the default or given, and how it reads
 * back from the table and as JSON.
 */
#include "core/db/task_logs_table.h"
#include "tables_fixture.h"

TEST_F(TablesTest, ALogEntryTakesTheCurrentSecondOrItsGivenTimeWithoutMilliseconds)
{
    // Opened before the insert, so the default timestamp must fall inside it.
    const SecondsWindow window;
    insertRow(db, TaskLogsCompanion::insert(404, LogType::did, QStringLiteral("联系了对方")));
    auto dated = TaskLogsCompanion::insert(404, LogType::plan, QStringLiteral("下周跟进"));
    // The trailing 450 milliseconds are cut off: the row reads back as 1709602200 seconds, and the
    // JSON gives 1709602200000.
    dated.timestamp = QDateTime::fromMSecsSinceEpoch(1709602200450);
    insertRow(db, dated);

    // The task 404 does not exist: entries are plain rows, not tied to a task.
    const auto logs = selectRows<TaskLogsTable>(db, QStringLiteral("WHERE task_id = ? ORDER BY id"), {qint64(404)});
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_TRUE(window.contains(logs[0].timestamp()));
    EXPECT_EQ(logs[0].type(), LogType::did);
    EXPECT_EQ(logs[1].timestamp(), QDateTime::fromSecsSinceEpoch(1709602200));
    EXPECT_EQ(logs[1].toJson().dump(), "{\"id\":2,\"taskId\":404,\"timestamp\":1709602200000,\"type\":\"plan\","
                                       "\"content\":\"下周跟进\"}");
}
