#include "core/db/sql_connection.h"
#include "core/db/sql_error.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

TableSchema notesTable()
{
    TableSchema table;
    table.name = QStringLiteral("notes");
    table.columns = {ColumnDef::integer(QStringLiteral("id")).asKey(true),
                     ColumnDef::text(QStringLiteral("body")).withDefault(QStringLiteral("''")),
                     ColumnDef::integer(QStringLiteral("pinned"))
                         .withDefault(QStringLiteral("0"))
                         .withCheck(QStringLiteral("\"pinned\" IN (0, 1)"))};
    return table;
}

class SqlConnectionTest : public ::testing::Test
{
protected:
    TempHome home;
    SqlConnection db{home.filePath(QStringLiteral("t.sqlite3"))};
    TableSchema notes = notesTable();

    void SetUp() override { db.execute(notes.createSql()); }
};

}  // namespace

TEST_F(SqlConnectionTest, TextIsBoundAsAValueNeverAsSql)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE notes; --");
    SqlRow row;
    row.set(QStringLiteral("body"), hostile);
    const qint64 id = db.insert(notes, row);
    const auto back = db.selectOne(QStringLiteral("SELECT body FROM notes WHERE id = ?"), {id});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(QStringLiteral("body")), hostile);
    EXPECT_TRUE(db.tableExists(QStringLiteral("notes")));
}

TEST_F(SqlConnectionTest, OnlyCommittedDescribedWritesCountAsTouched)
{
    db.takeTouchedTables();
    db.execute(QStringLiteral("INSERT INTO notes (body) VALUES ('raw')"));
    EXPECT_TRUE(db.takeTouchedTables().isEmpty());

    EXPECT_THROW(db.transaction([&] {
        db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("a")}));
        throw std::runtime_error("abort");
    }), std::runtime_error);
    EXPECT_TRUE(db.takeTouchedTables().isEmpty());
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM notes")).size(), 1u);

    db.transaction([&] {
        db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("b")}));
        // A failed inner step rolls back alone.
        EXPECT_THROW(db.transaction([&] {
            db.update(notes, SqlRow({QStringLiteral("pinned")}, {qint64(1)}), {});
            throw std::runtime_error("inner");
        }), std::runtime_error);
        EXPECT_TRUE(db.takeTouchedTables().isEmpty());
    });
    EXPECT_EQ(db.takeTouchedTables(), QSet<QString>{QStringLiteral("notes")});
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM notes WHERE pinned = 1")).size(), 0u);
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM notes")).size(), 2u);
}

TEST_F(SqlConnectionTest, ChecksDefaultsUpsertAndMigrationHelpers)
{
    EXPECT_THROW(db.insert(notes, SqlRow({QStringLiteral("pinned")}, {qint64(2)})), SqlError);
    const qint64 id = db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("x")}));
    db.upsert(notes, SqlRow({QStringLiteral("id"), QStringLiteral("body")}, {id, QStringLiteral("y")}));
    const auto rows = db.select(QStringLiteral("SELECT * FROM notes"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("body")), QStringLiteral("y"));
    EXPECT_EQ(rows[0].integer(QStringLiteral("pinned")), 0);

    EXPECT_EQ(db.userVersion(), 0);
    db.setUserVersion(10);
    EXPECT_EQ(db.userVersion(), 10);
    EXPECT_EQ(db.columnNames(QStringLiteral("notes")),
              (QSet<QString>{QStringLiteral("id"), QStringLiteral("body"), QStringLiteral("pinned")}));
    EXPECT_FALSE(db.tableExists(QStringLiteral("missing")));
    EXPECT_THROW(db.select(QStringLiteral("SELECT * FROM notes WHERE id = ?"), {}), SqlError);
}
