/*
 * Runs the overdue scan and the full local wipe of AppDatabase against a database file in a
 * temporary home, with the clock held at 10:00 on 15 May 2024. The tests seed and read raw rows
 * through job, which hands a body to the database and waits for it, so one step is finished before
 * the next begins. The scan tests compare task statuses after one pass and check that a watcher
 * receives the change. The wipe tests start from filled tables plus files inside and outside the
 * application's directories, and cover both a completed wipe and one refused by the database.
 */
#include "core/db/app_database.h"
#include "core/db/schema.h"
#include "core/db/sql_error.h"
#include "core/platform/app_paths.h"
#include "support/settle.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"
#include "support/test_file.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QDateTime kMaintenanceNow(QDate(2024, 5, 15), QTime(10, 0));
// Local midnight that opens the fixed day, in seconds. It is the boundary of the scan: kToday - 1
// is 23:59:59 of the day before and counts as overdue, while kToday itself does not.
const qint64 kToday = QDateTime(QDate(2024, 5, 15), QTime(0, 0)).toSecsSinceEpoch();
constexpr qint64 kDay = 24 * 3600;
// Far from the fixed clock, so a scan that stamped the rows it touches would be noticed.
constexpr qint64 kUpdated = 1'000;

class MaintenanceTest : public ::testing::Test
{
protected:
    template<class F>
    auto job(F body)
    {
        return waitFor(db.run(std::move(body)));
    }

    // The order of these members matters: db is built from the path in home and from clock, so
    // both must exist first. Destruction runs in reverse, so the database goes before its
    // directory does.
    TempHome home;
    FixedClock clock{kMaintenanceNow};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("m.sqlite3"))), clock};
};

struct OverdueCase
{
    const char *name;
    const char *status;
    qint64 deadline;
    // When true the row gets a deleted_at two days before kToday, and the scan must leave its
    // status alone in either direction.
    bool inRecycleBin;
    const char *expected;
};

// The position in this array becomes the row id, counted from 1, and the results are matched back
// by position, so cases can be added anywhere as long as both loops go through the same array.
const OverdueCase kOverdueCases[] = {
    {"due yesterday becomes overdue", "progress", kToday - kDay + 3600, false, "overdue"},
    {"due a second before midnight becomes overdue", "progress", kToday - 1, false, "overdue"},
    {"due today at midnight stays in progress", "progress", kToday, false, "progress"},
    {"overdue moved to tomorrow is back in progress", "overdue", kToday + kDay, false, "progress"},
    {"overdue moved to today midnight is back in progress", "overdue", kToday, false, "progress"},
    {"overdue still past stays overdue", "overdue", kToday - kDay, false, "overdue"},
    {"done last year stays done", "done", kToday - 365 * kDay, false, "done"},
    {"an unknown status reads as progress and becomes overdue", "", kToday - kDay, false, "overdue"},
    {"in the recycle bin, due yesterday, stays in progress", "progress", kToday - kDay, true, "progress"},
    {"in the recycle bin, overdue moved ahead, stays overdue", "overdue", kToday + kDay, true, "overdue"},
};

}  // namespace

TEST_F(MaintenanceTest, ScanOverdueMovesLiveTasksAcrossTodaysMidnightAndStampsNothing)
{
    job([](SqlConnection &c) {
        qint64 id = 1;
        for (const OverdueCase &task : kOverdueCases) {
            c.execute(QStringLiteral("INSERT INTO tasks (id, name, source, assign_date, deadline, status, priority, "
                                     "deleted_at, updated_at) VALUES (?, ?, 'oral', 0, ?, ?, 'mid', ?, ?)"),
                      {id++, QString::fromUtf8(task.name), task.deadline, QString::fromUtf8(task.status),
                       task.inRecycleBin ? SqlValue(kToday - 2 * kDay) : SqlValue(nullptr), kUpdated});
        }
    });

    waitFor(db.scanOverdue());

    job([](SqlConnection &c) {
        const auto rows = c.select(QStringLiteral("SELECT name, status, updated_at FROM tasks ORDER BY id"));
        // ASSERT_EQ returns from this lambda when the sizes differ, which keeps the indexing below
        // within both sequences.
        ASSERT_EQ(rows.size(), std::size(kOverdueCases));
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text(QStringLiteral("status")), QString::fromUtf8(kOverdueCases[i].expected))
                << kOverdueCases[i].name;
            EXPECT_EQ(rows[i].integer(QStringLiteral("updated_at")), kUpdated) << kOverdueCases[i].name;
        }
    });
}

TEST_F(MaintenanceTest, ScanOverdueWakesTheWatchersOfTasks)
{
    job([](SqlConnection &c) {
        c.execute(QStringLiteral("INSERT INTO tasks (name, source, assign_date, deadline, status, priority) "
                                 "VALUES ('late', 'oral', 0, ?, 'progress', 'mid')"),
                  {kToday - kDay});
    });
    // The query dereferences selectOne without a test, so the task has to be inserted before the
    // watch starts.
    StreamRecorder<QString> status(db.watch(QSet<QString>{QStringLiteral("tasks")}, [](SqlConnection &c) {
        return c.selectOne(QStringLiteral("SELECT status FROM tasks"))->text(QStringLiteral("status"));
    }));
    // The value from before the scan must have arrived first; otherwise the watcher could read the
    // table for the first time after the scan and never report progress.
    status.waitForValues(1);
    EXPECT_EQ(status.last(), QStringLiteral("progress"));

    waitFor(db.scanOverdue());
    status.waitForValues(2);
    EXPECT_EQ(status.last(), QStringLiteral("overdue"));
}

// Fills the tables with at least one row of each kind used here and puts real files behind three
// attachments, so that a wipe has something to remove in each place it must reach.
class DeleteAllTest : public MaintenanceTest
{
protected:
    void SetUp() override
    {
        job([this](SqlConnection &c) {
            // The root folder already exists in a new database. Changing its name and creation
            // time lets the tests tell a recreated root from one that was merely spared.
            c.execute(QStringLiteral("UPDATE folders SET name = '旧的柜子', created_at = 1 WHERE id = 'cabinet-root'"));
            c.execute(
                QStringLiteral("INSERT INTO folders (id, name, created_at, updated_at) VALUES ('fl-1', 'a', 1, 1)"));
            c.execute(QStringLiteral("INSERT INTO tasks (name, source, assign_date, deadline, status, priority) "
                                     "VALUES ('t', 'oral', 0, 0, 'progress', 'mid')"));
            // Task id 1 is the task inserted just above, the first row of a new table.
            c.execute(QStringLiteral("INSERT INTO task_logs (task_id, type, content) VALUES (1, 'did', 'x')"));
            c.execute(QStringLiteral("INSERT INTO cabinet_tags (name) VALUES ('tag')"));
            c.execute(QStringLiteral("INSERT INTO module_items (module, title, date, status) "
                                     "VALUES ('meeting', 'm', 0, 'progress')"));
            c.execute(QStringLiteral("INSERT INTO deleted_records (kind, remote_id) VALUES ('task', 9)"));
            c.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('k', 'v')"));
            // The fourth attachment has a null QString for its path, so the wipe also meets a row
            // with no file behind it.
            for (const QString &path : {documentFile, tempFile, outsideFile, QString()})
                c.execute(QStringLiteral("INSERT INTO attachments (name, path) VALUES ('f', ?)"), {path});
        });
    }

    bool allFilesThere() const
    {
        return QFile::exists(documentFile) && QFile::exists(tempFile) && QFile::exists(outsideFile);
    }

    // These initializers run after the base class is built, so home is ready, and before SetUp,
    // which stores the paths in attachments.
    QString documentFile = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/a1.pdf"));
    QString tempFile = writeTestFile(AppPaths::tempDir() + QStringLiteral("/share_attachments/b.png"));
    // Registered as an attachment but outside the documents and temporary directories, so the wipe
    // must drop its row and keep the file.
    QString outsideFile = writeTestFile(home.filePath(QStringLiteral("elsewhere/keep.txt")));
};

TEST_F(DeleteAllTest, LeavesOnlyAFreshCabinetRootAndDeletesTheApplicationsFiles)
{
    StreamRecorder<qint64> taskCount(db.watch(QSet<QString>{QStringLiteral("tasks")}, [](SqlConnection &c) {
        return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM tasks"))->integer(QStringLiteral("n"));
    }));
    taskCount.waitForValues(1);

    waitFor(db.deleteAllLocalData());

    job([this](SqlConnection &c) {
        // Going through the schema list instead of naming tables means that a table added to the
        // list later is checked too.
        for (const TableSchema *table : allTableSchemas()) {
            const auto count = c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table->name));
            EXPECT_EQ(count->integer(QStringLiteral("n")), table->name == QStringLiteral("folders") ? 1 : 0)
                << table->name.toStdString();
        }
        const auto root = c.selectOne(QStringLiteral("SELECT * FROM folders"));
        EXPECT_EQ(root->text(QStringLiteral("id")), QStringLiteral("cabinet-root"));
        EXPECT_EQ(root->text(QStringLiteral("name")), QStringLiteral("文件柜"));
        // The seeded value was 1, so a match with the fixed clock in milliseconds shows that the
        // root was created anew.
        EXPECT_EQ(root->integer(QStringLiteral("created_at")), clock.nowMillis());
    });
    EXPECT_FALSE(QFile::exists(documentFile));
    EXPECT_FALSE(QFile::exists(tempFile));
    EXPECT_TRUE(QFile::exists(outsideFile));

    // The wipe must wake watchers as an ordinary write does: the first value was 1 task, the
    // second is 0.
    taskCount.waitForValues(2);
    EXPECT_EQ(taskCount.last(), 0);
}

TEST_F(DeleteAllTest, AFailedTransactionKeepsEveryRowAndEveryFile)
{
    job([](SqlConnection &c) {
        // The trigger makes the DELETE on folders fail, at whatever point of the wipe it comes.
        // Rows already deleted from other tables must then return with the rollback.
        c.execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON folders BEGIN SELECT RAISE(ABORT, 'no'); END"));
    });

    EXPECT_THROW(waitFor(db.deleteAllLocalData()), SqlError);

    // A rollback cannot bring back a deleted file, so files may go only once the transaction has
    // succeeded.
    EXPECT_TRUE(allFilesThere());
    job([](SqlConnection &c) {
        EXPECT_EQ(c.select(QStringLiteral("SELECT id FROM tasks")).size(), 1u);
        EXPECT_EQ(c.select(QStringLiteral("SELECT id FROM attachments")).size(), 4u);
        EXPECT_EQ(c.selectOne(QStringLiteral("SELECT name FROM folders WHERE id = 'cabinet-root'"))
                      ->text(QStringLiteral("name")),
                  QStringLiteral("旧的柜子"));
    });
}
