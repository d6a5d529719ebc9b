// Records of this device that the account's document holds the ids of for other records move to
// new ids, unless the device's bookkeeping says it pushed that document to the account before
// (an upgraded device whose records and the account's are one set already).
#include "core/sync/keep_apart.h"

#include "core/db/app_database.h"
#include "core/db/settings_row.h"
#include "core/db/task_dao.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_meta_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kMine(QDate(2026, 3, 2), QTime(9, 0));

TEST(KeepApartTest, aRecordTheAccountHoldsTheIdOfMovesUnlessTheDeviceHadPushedTheDocumentBefore)
{
    // The account's tasks 1 and 2, created at another time than this device's task 1.
    const OrderedJson account = *JsonText::parse(QStringLiteral(
        R"([{"id":1,"name":"账号的","deadline":"2030-12-31T18:00:00.000","createdAt":"2025-01-01T08:00:00.000"},)"
        R"({"id":2,"name":"账号的二","deadline":"2030-12-31T18:00:00.000","createdAt":"2025-01-01T08:00:00.000"}])"));
    for (const bool pushedBefore : {false, true}) {
        SCOPED_TRACE(pushedBefore ? "pushed to the account before" : "never in step with the account");
        TempHome home;
        FixedClock clock(kMine);
        AppDatabase db(std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("apart.sqlite3"))), clock);
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("本机的"), TaskSource::oral, kMine, kMine,
                                                     TaskStatus::progress, TaskPriority::mid);
        task.id = 1;
        waitFor(db.taskDao().insertTask(task));
        // This device's task 2, removed before it met the account.
        task.id = 2;
        waitFor(db.taskDao().insertTask(task));
        waitFor(db.taskDao().deleteTask(2));
        if (pushedBefore) {
            waitFor(db.run([](SqlConnection &c) {
                writeSettingValue(c, SyncMetaStore::metaRowKeyOf(QStringLiteral("clerk")),
                                  QStringLiteral(R"({"work_tasks_data":{"t":"2025-01-01T08:00:00.000",)"
                                                 R"("p":"2025-01-01T08:00:00.000"}})"));
            }));
        }

        const int moved = waitFor(db.run([&account](SqlConnection &c) {
            return KeepApart::moveApartIn(c, QStringLiteral("clerk"), QStringLiteral("work_tasks_data"), account);
        }));
        const std::vector<Task> tasks = waitFor(db.taskDao().getAllTasks());
        ASSERT_EQ(tasks.size(), 1u);
        const std::vector<DeletedRecord> removals = waitFor(db.taskDao().pendingDeletes());
        EXPECT_EQ(moved, pushedBefore ? 0 : 1);
        EXPECT_EQ(tasks.front().id() == 1, pushedBefore);
        EXPECT_EQ(removals.size(), pushedBefore ? 1u : 0u) << "a removal of the account's task 2 only when in step";
        const bool unchecked = waitFor(db.run([](SqlConnection &c) {
            return KeepApart::uncheckedIn(c, QStringLiteral("clerk"), QStringLiteral("work_tasks_data"));
        }));
        EXPECT_EQ(unchecked, !pushedBefore);
    }
}

}  // namespace
