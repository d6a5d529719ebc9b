/*
 * Checks that opening a database file creates the current schema or upgrades an older file to it
 * without losing rows. A test first shapes the file through a plain SqlConnection, then opens it
 * through AppDatabase, whose first job triggers creation or upgrade, and inspects the outcome
 * inside that job. The parameterised suites repeat this for the older versions, for an attachments
 * rebuild left half done, and for upgrades that fail midway. The two ways of opening share nothing
 * but the file path, so what a test sees has really been written to disk.
 */
#include "core/db/app_database.h"
#include "core/db/schema.h"
#include "core/db/sql_error.h"
#include "support/legacy_database.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kMigrationNow(QDate(2024, 5, 15), QTime(10, 0));
// Base for created_at. Adding the row id gives each attachment its own value, so a timestamp
// copied from the wrong row shows up: row 3 gets 1700000003.
constexpr qint64 kCreated = 1'700'000'000;

// Turns column names into a set, so the schema comparison ignores column order; ALTER TABLE
// appends columns at the end, where a new file may have them elsewhere.
QSet<QString> setOf(const QStringList &names)
{
    return QSet<QString>(names.begin(), names.end());
}

class MigrationTest : public ::testing::Test
{
protected:
    // Builds the file by hand before the database object first opens it.
    void prepare(const std::function<void(SqlConnection &)> &build)
    {
        // The connection is local, so it is closed again before the test goes on to open the file
        // through AppDatabase.
        SqlConnection connection(path);
        build(connection);
    }

    // Opens the file through the database object (creation or upgrade), then runs query.
    template<class F>
    auto openAndRun(F query)
    {
        AppDatabase db(std::make_unique<DatabaseExecutor>(path), clock);
        // Waiting here keeps db alive until the query has finished and its result has arrived. A
        // failed upgrade comes out of this call as an exception.
        return waitFor(db.run(std::move(query)));
    }

    // Compares version, tables and columns with the schema list the application itself uses. It
    // has to return void because ASSERT_TRUE leaves the function with a plain return; that ends
    // this check but not the calling test.
    void expectCurrentSchema(SqlConnection &c)
    {
        EXPECT_EQ(c.userVersion(), AppDatabase::kSchemaVersion);
        for (const TableSchema *table : allTableSchemas()) {
            ASSERT_TRUE(c.tableExists(table->name)) << table->name.toStdString();
            EXPECT_EQ(c.columnNames(table->name), setOf(table->columnNames())) << table->name.toStdString();
        }
        // attachments_v4 is the name the old table carries during the rebuild, so finding it
        // afterwards would mean the rebuild never completed.
        EXPECT_FALSE(c.tableExists(QStringLiteral("attachments_v4")));
    }

    // Gives an empty string when there is no root row, which lets a caller test for its absence
    // with the same comparison.
    static QString rootName(SqlConnection &c)
    {
        const auto root = c.selectOne(QStringLiteral("SELECT name FROM folders WHERE id = 'cabinet-root'"));
        return root ? root->text(QStringLiteral("name")) : QString();
    }

    // home must be declared before path, whose initialiser asks it for the file name.
    TempHome home;
    FixedClock clock{kMigrationNow};
    QString path = home.filePath(QStringLiteral("upgrade.sqlite3"));
};

// Names just columns that the tasks table has from version 1 on, so the same insert works for
// every old version tested.
void insertOldTask(SqlConnection &c, qint64 id)
{
    c.execute(QStringLiteral("INSERT INTO tasks (id, name, source, assign_date, deadline, status, priority) "
                             "VALUES (?, 'old task', 'oral', 1, 2, 'progress', 'mid')"),
              {id});
}

// Needs a file of version 2 or later, as version 1 has no attachments table. Without a task id the
// row stores NULL, which makes it a candidate for the cabinet.
void insertOldAttachment(SqlConnection &c, qint64 id, std::optional<qint64> taskId)
{
    c.execute(QStringLiteral("INSERT INTO attachments (id, task_id, name, path, created_at) "
                             "VALUES (?, ?, 'scan.pdf', '/nowhere/scan.pdf', ?)"),
              {id, taskId ? SqlValue(*taskId) : SqlValue(nullptr), kCreated + id});
}

}  // namespace

TEST_F(MigrationTest, ANewFileGetsEveryTableTheCabinetRootAndTheCurrentVersion)
{
    openAndRun([this](SqlConnection &c) {
        expectCurrentSchema(c);
        const auto root = c.selectOne(QStringLiteral("SELECT * FROM folders"));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->text(QStringLiteral("id")), QStringLiteral("cabinet-root"));
        EXPECT_EQ(root->text(QStringLiteral("name")), QStringLiteral("文件柜"));
        EXPECT_TRUE(root->isNull(QStringLiteral("parent_id")));
        // The clock is fixed, so the root's timestamps can be compared exactly with the time the
        // schema was created.
        EXPECT_EQ(root->integer(QStringLiteral("created_at")), clock.nowMillis());
        EXPECT_EQ(root->integer(QStringLiteral("updated_at")), clock.nowMillis());
        EXPECT_EQ(c.select(QStringLiteral("SELECT * FROM tasks")).size(), 0u);
    });
}

// Every older version: the rows stay, the shape becomes the current one.
class UpgradeFromVersion : public MigrationTest, public ::testing::WithParamInterface<int>
{};

TEST_P(UpgradeFromVersion, KeepsEveryRowAndEndsInTheCurrentShape)
{
    const int version = GetParam();
    prepare([version](SqlConnection &c) {
        LegacyDatabase::create(c, version);
        insertOldTask(c, 7);
        // Three kinds of attachment are set up: row 3 belongs to a task, row 5 to a module record
        // from version 6 on, and row 8 to nothing.
        if (version >= 2) {
            insertOldAttachment(c, 3, 7);
            insertOldAttachment(c, 5, std::nullopt);
        }
        // module_item_id exists from version 6. In older files row 5 stays without an owner, just
        // like row 8.
        if (version >= 6)
            c.execute(QStringLiteral("UPDATE attachments SET module_item_id = 11 WHERE id = 5"));
        if (version >= 2)
            insertOldAttachment(c, 8, std::nullopt);
    });

    openAndRun([&](SqlConnection &c) {
        expectCurrentSchema(c);
        const auto task = c.selectOne(QStringLiteral("SELECT * FROM tasks WHERE id = 7"));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->text(QStringLiteral("name")), QStringLiteral("old task"));
        EXPECT_TRUE(task->isNull(QStringLiteral("repeat_rule")));
        EXPECT_TRUE(task->isNull(QStringLiteral("repeat_count")));

        const auto attachments = c.select(QStringLiteral("SELECT * FROM attachments ORDER BY id"));
        if (version < 2) {
            EXPECT_TRUE(attachments.empty());
        } else {
            ASSERT_EQ(attachments.size(), 3u);
            std::vector<qint64> ids;
            for (const SqlRow &row : attachments) {
                ids.push_back(row.integer(QStringLiteral("id")));
                // Files older than version 5 had neither remote_url nor updated_at. The upgrade
                // leaves the first NULL and fills the second from created_at.
                if (version < 5) {
                    EXPECT_TRUE(row.isNull(QStringLiteral("remote_url")));
                    EXPECT_EQ(row.integer(QStringLiteral("updated_at")), row.integer(QStringLiteral("created_at")));
                }
            }
            EXPECT_EQ(ids, (std::vector<qint64>{3, 5, 8}));
            EXPECT_EQ(attachments[0].integer(QStringLiteral("created_at")), kCreated + 3);
            // Files of a task or of a module record stay outside the cabinet; since
            // version 9 the cabinet's folders are no longer filled in by the upgrade.
            const bool filed = version < 9;
            const bool moduleOwned = version >= 6;
            EXPECT_TRUE(attachments[0].isNull(QStringLiteral("folder_id")));
            // Row 5 lands in the cabinet only if it has no module owner and the upgrade still
            // files rows. From version 4 both hold, so folder_id is set; from 7 the module owns
            // it, and from 9 nothing is filed, so it is NULL.
            EXPECT_EQ(attachments[1].isNull(QStringLiteral("folder_id")), moduleOwned || !filed);
            EXPECT_EQ(attachments[2].optText(QStringLiteral("folder_id")),
                      filed ? std::optional<QString>(QStringLiteral("cabinet-root")) : std::nullopt);
        }
        // A version 9 file gets no root row from the upgrade, unlike a brand new file, which is
        // created with one.
        EXPECT_EQ(rootName(c), version < 9 ? QStringLiteral("文件柜") : QString());
    });
}

// Range leaves out its end, so versions 1 to 9 are run.
INSTANTIATE_TEST_SUITE_P(Versions, UpgradeFromVersion, ::testing::Range(1, 10));

TEST_F(MigrationTest, AnUpgradeFromFiveDoesNotAddTheModuleColumnTwice)
{
    prepare([](SqlConnection &c) {
        LegacyDatabase::create(c, 5);
        // The file claims version 5 but already has the column that the step to 6 adds. SQLite
        // rejects a second column of the same name, so the upgrade has to look before it adds.
        c.execute(QStringLiteral("ALTER TABLE attachments ADD COLUMN module_item_id INTEGER"));
        insertOldAttachment(c, 4, std::nullopt);
    });
    openAndRun([this](SqlConnection &c) {
        expectCurrentSchema(c);
        EXPECT_EQ(c.select(QStringLiteral("SELECT id FROM attachments")).size(), 1u);
    });
}

TEST_F(MigrationTest, ANewerVersionIsLeftAsItIsAndSetBack)
{
    // Creates a complete current file first, which is then altered to look like one from a later
    // release.
    openAndRun([](SqlConnection &) {});
    prepare([](SqlConnection &c) {
        c.execute(QStringLiteral("CREATE TABLE later_feature (x INTEGER)"));
        c.execute(QStringLiteral("ALTER TABLE tasks DROP COLUMN repeat_count"));
        c.setUserVersion(11);
    });
    openAndRun([](SqlConnection &c) {
        EXPECT_EQ(c.userVersion(), AppDatabase::kSchemaVersion);
        EXPECT_TRUE(c.tableExists(QStringLiteral("later_feature")));
        // The dropped column stays missing: for a newer file only the version number is reset,
        // with no step run and no table repaired. That is why expectCurrentSchema is not used
        // here.
        EXPECT_FALSE(c.columnNames(QStringLiteral("tasks")).contains(QStringLiteral("repeat_count")));
    });
}

// A rebuild of "attachments" interrupted by an earlier run, between its statements.
struct Leftover
{
    // Also serves as the test name suffix, so it may hold only letters, digits and underscores.
    const char *name;
    // Rows of the new table that the interrupted run had written already; none when it
    // had not created the table.
    std::optional<std::vector<qint64>> copied;
};

// GoogleTest finds this overload by argument type and prints the name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const Leftover &leftover, std::ostream *out)
{
    *out << leftover.name;
}

class LeftoverRebuild : public MigrationTest, public ::testing::WithParamInterface<Leftover>
{};

TEST_P(LeftoverRebuild, IsFinishedWithoutLosingARow)
{
    const Leftover leftover = GetParam();
    prepare([&leftover](SqlConnection &c) {
        LegacyDatabase::create(c, 4);
        for (qint64 id : {1, 2, 3})
            insertOldAttachment(c, id, std::nullopt);
        // From here the three rows exist only under attachments_v4. An upgrade that took the
        // missing attachments table for a fresh start would lose them.
        c.execute(QStringLiteral("ALTER TABLE attachments RENAME TO attachments_v4"));
        if (leftover.copied) {
            // Index 2 must remain the attachments table in the schema list, because the inserts
            // below write to the table this creates.
            c.execute(allTableSchemas()[2]->createSql());
            for (qint64 id : *leftover.copied) {
                c.execute(QStringLiteral("INSERT INTO attachments (id, name, path, created_at, updated_at) "
                                         "SELECT id, name, path, created_at, created_at FROM attachments_v4 "
                                         "WHERE id = ?"),
                          {id});
            }
        }
    });
    openAndRun([this](SqlConnection &c) {
        expectCurrentSchema(c);
        std::vector<qint64> ids;
        for (const SqlRow &row : c.select(QStringLiteral("SELECT id, updated_at, created_at FROM attachments "
                                                         "ORDER BY id"))) {
            ids.push_back(row.integer(QStringLiteral("id")));
            EXPECT_EQ(row.integer(QStringLiteral("updated_at")), row.integer(QStringLiteral("created_at")));
        }
        // Each id must appear exactly once. With PartlyCopied, row 1 is already in the new table,
        // so the upgrade has to bring over 2 and 3 without copying 1 again or stumbling over it.
        EXPECT_EQ(ids, (std::vector<qint64>{1, 2, 3}));
    });
}

INSTANTIATE_TEST_SUITE_P(States, LeftoverRebuild,
                         ::testing::Values(Leftover{"RenamedOnly", std::nullopt},
                                           Leftover{"NewTableEmpty", std::vector<qint64>{}},
                                           Leftover{"PartlyCopied", std::vector<qint64>{1}},
                                           Leftover{"FullyCopied", std::vector<qint64>{1, 2, 3}}),
                         [](const auto &info) { return std::string(info.param.name); });

// An object in the way makes one upgrade statement fail part-way.
struct Obstacle
{
    const char *name;
    const char *create;
    // Undoes create, so that the second attempt meets the same file without the obstacle.
    const char *remove;
};

void PrintTo(const Obstacle &obstacle, std::ostream *out)
{
    *out << obstacle.name;
}

class InterruptedUpgrade : public MigrationTest, public ::testing::WithParamInterface<Obstacle>
{};

// A failed upgrade must behave as one unit: whatever ran before the failing statement is rolled
// back, and the next attempt starts again from version 3.
TEST_P(InterruptedUpgrade, LeavesTheOldFileWholeAndARerunSucceeds)
{
    const Obstacle obstacle = GetParam();
    prepare([&obstacle](SqlConnection &c) {
        LegacyDatabase::create(c, 3);
        insertOldTask(c, 1);
        for (qint64 id : {1, 2})
            insertOldAttachment(c, id, std::nullopt);
        c.execute(QString::fromUtf8(obstacle.create));
    });

    AppDatabase db(std::make_unique<DatabaseExecutor>(path), clock);
    // The job itself is empty; the exception comes from the upgrade that opening the file sets
    // off.
    EXPECT_THROW(waitFor(db.run([](SqlConnection &) {})), SqlError);

    // Looks at the file through a second connection while db still exists. Dropping the obstacle
    // needs SQLite's write lock, so the failed attempt must not have left a transaction open.
    prepare([&obstacle](SqlConnection &c) {
        EXPECT_EQ(c.userVersion(), 3);
        EXPECT_FALSE(c.tableExists(QStringLiteral("attachments_v4")));
        EXPECT_FALSE(c.columnNames(QStringLiteral("tasks")).contains(QStringLiteral("checklist")));
        // This matters most for AfterTheRebuild, where the new attachments table with updated_at
        // had already been built and must be gone again.
        EXPECT_FALSE(c.columnNames(QStringLiteral("attachments")).contains(QStringLiteral("updated_at")));
        EXPECT_EQ(c.select(QStringLiteral("SELECT id FROM attachments")).size(), 2u);
        c.execute(QString::fromUtf8(obstacle.remove));
    });

    // Uses the same db object on purpose: after a failed open, its next job opens the file and
    // runs the upgrade anew.
    waitFor(db.run([this](SqlConnection &c) {
        expectCurrentSchema(c);
        // Both attachments have no owner, so a completed upgrade from version 3 files them under
        // the cabinet root.
        EXPECT_EQ(c.select(QStringLiteral("SELECT id FROM attachments WHERE folder_id = 'cabinet-root'")).size(), 2u);
    }));
}

// Tables, indexes and views share one set of names in SQLite, so an index or a view can occupy a
// name the upgrade needs for a table.
INSTANTIATE_TEST_SUITE_P(Obstacles, InterruptedUpgrade,
                         ::testing::Values(
                             // The rename of the attachments rebuild fails.
                             Obstacle{"BeforeTheRebuild", "CREATE INDEX attachments_v4 ON tasks (name)",
                                      "DROP INDEX attachments_v4"},
                             // The cabinet root cannot be written, after the rebuild is done.
                             Obstacle{"AfterTheRebuild", "CREATE VIEW folders AS SELECT 1 AS id", "DROP VIEW folders"}),
                         [](const auto &info) { return std::string(info.param.name); });
