/*
 * Exercises SqlConnection against a real SQLite file: binding of values, transactions and their
 * rollback, the set of touched tables, reuse of statements, reading of texts, and the note of the
 * highest row id. Each test gets a fresh file holding an empty notes table. Writes described by a
 * TableSchema mark their table as touched, and takeTouchedTables hands out the committed marks and
 * clears them, so several tests call it first just to start from an empty set. Raw SQL through
 * execute leaves no such mark, but it does count for the highest row id.
 */
#include "core/db/sql_connection.h"
#include "core/db/sql_error.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A small table with one column of each kind that the tests need: a key, a text with a default,
// and a flag with a CHECK. Returned by value, so a test can rename its copy to get a second table
// of the same columns.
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
    // Declared before the connection that opens a file in it: members are destroyed in reverse
    // order, so the database is closed before its folder goes.
    TempHome home;
    SqlConnection db{home.filePath(QStringLiteral("t.sqlite3"))};
    TableSchema notes = notesTable();

    void SetUp() override { db.execute(notes.createSql()); }
};

}  // namespace

TEST_F(SqlConnectionTest, TextIsBoundAsAValueNeverAsSql)
{
    // Spliced into a statement, this would end the literal and drop the table; bound as a value,
    // it has to come back unchanged.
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
    // Empties the set, so that the next check sees nothing but the raw insert.
    db.takeTouchedTables();
    db.execute(QStringLiteral("INSERT INTO notes (body) VALUES ('raw')"));
    EXPECT_TRUE(db.takeTouchedTables().isEmpty());

    // The exception undoes the insert and still reaches the caller. The one row counted below is
    // the raw one from before.
    EXPECT_THROW(db.transaction([&] {
        db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("a")}));
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db.takeTouchedTables().isEmpty());
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM notes")).size(), 1u);

    db.transaction([&] {
        db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("b")}));
        // A failed inner step rolls back alone.
        EXPECT_THROW(db.transaction([&] {
            // Pinning succeeds here and is then undone, which is why no pinned row is found after
            // the outer commit.
            db.update(notes, SqlRow({QStringLiteral("pinned")}, {qint64(1)}), {});
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        // Still inside the outer transaction, so nothing is handed out yet. Asking early must not
        // lose the pending mark either: the set taken after the commit holds notes.
        EXPECT_TRUE(db.takeTouchedTables().isEmpty());
    });
    EXPECT_EQ(db.takeTouchedTables(), QSet<QString>{QStringLiteral("notes")});
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM notes WHERE pinned = 1")).size(), 0u);
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM notes")).size(), 2u);
}

// A table counts as touched when a row really changed, not when a statement ran.
TEST_F(SqlConnectionTest, WritesThatChangeNoRowLeaveTheTableUntouched)
{
    const qint64 id = db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("x")}));
    db.takeTouchedTables();
    // No row has id + 1, so the statement runs and reports zero rows.
    EXPECT_EQ(db.update(notes, SqlRow({QStringLiteral("pinned")}, {qint64(1)}), QStringLiteral("id = ?"), {id + 1}), 0);
    EXPECT_EQ(db.remove(notes, QStringLiteral("id = ?"), {id + 1}), 0);
    // The id is taken, so the conflict rule drops this row without an error, and the table must
    // stay unmarked.
    db.insert(notes, SqlRow({QStringLiteral("id"), QStringLiteral("body")}, {id, QStringLiteral("dup")}),
              SqlConnection::OnConflict::Ignore);
    EXPECT_TRUE(db.takeTouchedTables().isEmpty());

    EXPECT_EQ(db.update(notes, SqlRow({QStringLiteral("pinned")}, {qint64(1)}), QStringLiteral("id = ?"), {id}), 1);
    EXPECT_EQ(db.takeTouchedTables(), QSet<QString>{QStringLiteral("notes")});
    EXPECT_EQ(db.remove(notes, QStringLiteral("id = ?"), {id}), 1);
    EXPECT_EQ(db.takeTouchedTables(), QSet<QString>{QStringLiteral("notes")});
}

TEST_F(SqlConnectionTest, ChecksDefaultsUpsertAndMigrationHelpers)
{
    // The CHECK refuses 2 and leaves no row behind, so the upsert below finds a single row in the
    // table.
    EXPECT_THROW(db.insert(notes, SqlRow({QStringLiteral("pinned")}, {qint64(2)})), SqlError);
    const qint64 id = db.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("x")}));
    // The id exists, so the row is changed in place: body becomes "y", and pinned, not given,
    // stays at its default of 0.
    db.upsert(notes, SqlRow({QStringLiteral("id"), QStringLiteral("body")}, {id, QStringLiteral("y")}));
    const auto rows = db.select(QStringLiteral("SELECT * FROM notes"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("body")), QStringLiteral("y"));
    EXPECT_EQ(rows[0].integer(QStringLiteral("pinned")), 0);

    // SQLite starts a new file at user version 0.
    EXPECT_EQ(db.userVersion(), 0);
    db.setUserVersion(10);
    EXPECT_EQ(db.userVersion(), 10);
    EXPECT_EQ(db.columnNames(QStringLiteral("notes")),
              (QSet<QString>{QStringLiteral("id"), QStringLiteral("body"), QStringLiteral("pinned")}));
    EXPECT_FALSE(db.tableExists(QStringLiteral("missing")));
    // One placeholder and no value. SQLite would take an unbound parameter as NULL and quietly
    // find nothing, so the count has to be checked before the query runs.
    EXPECT_THROW(db.select(QStringLiteral("SELECT * FROM notes WHERE id = ?"), {}), SqlError);
}

// Runs the same set of writes three times, so that later rounds can reuse the statements of
// earlier ones, with values that differ by round. A statement picked for the wrong table, columns
// or conflict rule would show in the final rows.
TEST_F(SqlConnectionTest, RepeatedWritesOfEveryShapeWriteWhatTheyAreGiven)
{
    // A second table of the same columns: a reused statement must be the one of its table.
    TableSchema archive = notesTable();
    archive.name = QStringLiteral("archive");
    db.execute(archive.createSql());
    const QString body = QStringLiteral("body");
    const QString pinned = QStringLiteral("pinned");
    const QString id = QStringLiteral("id");
    // Each shape twice or more, interleaved with the others, inside and outside a transaction.
    for (int round = 0; round < 3; ++round) {
        db.transaction([&] {
            db.insert(notes, SqlRow({body}, {QStringLiteral("n%1").arg(round)}));
            // The same two columns as the "q" insert but in the other order: a statement reused
            // for the column set alone would bind the text to pinned.
            db.insert(notes, SqlRow({pinned, body}, {qint64(1), QStringLiteral("p%1").arg(round)}));
            db.insert(archive, SqlRow({body}, {QStringLiteral("a%1").arg(round)}));
            db.insert(notes, SqlRow({body, pinned}, {QStringLiteral("q%1").arg(round), qint64(0)}));
        });
        // In round 0 the id belongs to "a0", so this is ignored; in round 1 it goes in, and in
        // round 2 it meets itself and is ignored again.
        db.insert(archive, SqlRow({id, body}, {qint64(1), QStringLiteral("kept")}), SqlConnection::OnConflict::Ignore);
        db.insert(archive, SqlRow({id, body}, {qint64(2), QStringLiteral("r%1").arg(round)}),
                  SqlConnection::OnConflict::Replace);
        // Lists pinned as the column to change on a conflict, so row 1 becomes pinned but keeps
        // the body "n0" instead of taking "u0".
        db.upsert(notes, SqlRow({id, body, pinned}, {qint64(1), QStringLiteral("u%1").arg(round), qint64(1)}),
                  {pinned});
        // Without a list the given body is overwritten, from "p0" to "v2" by the last round, while
        // pinned, not given, stays 1.
        db.upsert(notes, SqlRow({id, body}, {qint64(2), QStringLiteral("v%1").arg(round)}));
        // Row 3 is the "q0" of round 0. Renamed to "w0" here, it is missed by the next update and
        // stays unpinned, whereas "q1" and "q2" do get pinned.
        db.update(notes, SqlRow({body}, {QStringLiteral("w%1").arg(round)}), QStringLiteral("id = ?"), {qint64(3)});
        db.update(notes, SqlRow({pinned}, {qint64(1)}), QStringLiteral("body = ?"), {QStringLiteral("q%1").arg(round)});
        db.remove(archive, QStringLiteral("body = ?"), {QStringLiteral("a%1").arg(round)});
    }
    // One line per row as id, body and pinned, so "1 n0 1" is row 1 with body "n0", pinned.
    const auto texts = [this](const QString &sql) {
        QStringList lines;
        for (const SqlRow &row : db.select(sql))
            lines << QStringLiteral("%1 %2 %3")
                         .arg(row.integer(QStringLiteral("id")))
                         .arg(row.text(QStringLiteral("body")))
                         .arg(row.integer(QStringLiteral("pinned")));
        return lines;
    };
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM notes ORDER BY id")),
              (QStringList{"1 n0 1", "2 v2 1", "3 w2 0", "4 n1 0", "5 p1 1", "6 q1 1", "7 n2 0", "8 p2 1", "9 q2 1"}));
    // "kept" goes in once the first round's removal has freed id 1.
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM archive ORDER BY id")), (QStringList{"1 kept 0", "2 r2 0"}));

    // Marked again after each hand-out, however often the same table is written.
    db.takeTouchedTables();
    // The second pass matters: the table was already marked once and handed out, and the next
    // write has to mark it anew.
    for (int i = 0; i < 2; ++i) {
        db.insert(archive, SqlRow({body}, {QStringLiteral("again")}));
        EXPECT_EQ(db.takeTouchedTables(), QSet<QString>{archive.name});
    }
}

// A job holds its own copy of a table's schema, and the next job's copy of another table can
// lie at the same address: each write still goes to the table it names.
TEST_F(SqlConnectionTest, ASchemaCopyWhereAnotherTablesCopyLayWritesItsOwnTable)
{
    TableSchema archive = notesTable();
    archive.name = QStringLiteral("archive");
    db.execute(archive.createSql());
    // An optional keeps its value inside itself, so each emplace builds the new schema at the
    // address of the old one. Anything remembered by that address alone would then belong to the
    // wrong table.
    std::optional<TableSchema> copy;
    copy.emplace(archive);
    db.insert(*copy, SqlRow({QStringLiteral("body")}, {QStringLiteral("filed")}));
    db.update(*copy, SqlRow({QStringLiteral("pinned")}, {qint64(1)}), QStringLiteral("body = ?"),
              {QStringLiteral("filed")});
    copy.emplace(notes);
    // Drops the mark left by the archive writes, so that the set below shows where the next two
    // writes went.
    db.takeTouchedTables();
    db.insert(*copy, SqlRow({QStringLiteral("body")}, {QStringLiteral("noted")}));
    db.update(*copy, SqlRow({QStringLiteral("pinned")}, {qint64(1)}), QStringLiteral("body = ?"),
              {QStringLiteral("noted")});
    EXPECT_EQ(db.takeTouchedTables(), QSet<QString>{notes.name});
    copy.reset();

    // Joins body and pinned, so "noted1" proves that both the insert and the update reached this
    // table. The table name is put into the SQL because a placeholder can't stand for one.
    const auto bodies = [this](const QString &table) {
        QStringList found;
        for (const SqlRow &row : db.select(QStringLiteral("SELECT body, pinned FROM %1 ORDER BY id").arg(table)))
            found << row.text(QStringLiteral("body")) + QString::number(row.integer(QStringLiteral("pinned")));
        return found;
    };
    EXPECT_EQ(bodies(QStringLiteral("notes")), QStringList{QStringLiteral("noted1")});
    EXPECT_EQ(bodies(QStringLiteral("archive")), QStringList{QStringLiteral("filed1")});
}

TEST_F(SqlConnectionTest, TextsReadRowByRowComeBackAsStoredAndRepeatedShortTextsShareOneString)
{
    // Short texts that repeat (more kinds than are kept at once, CJK among them), texts longer
    // than the repeated ones, an empty text and NULL, interleaved, and a column of texts that
    // are all different: every value must come back as it was stored.
    const QStringList kinds{QStringLiteral("办公室"), QStringLiteral("综合科"), QStringLiteral("财务科"),
                            QStringLiteral("a"),      QStringLiteral("b"),      QStringLiteral("c"),
                            QStringLiteral("d"),      QStringLiteral("e"),      QStringLiteral("f"),
                            QStringLiteral("g"),      QStringLiteral("h"),      QStringLiteral("ab")};
    // 25 characters of three UTF-8 bytes each, 75 bytes in all; the row number added below makes
    // each long text different.
    const QString longText = QStringLiteral("一段比三十二个字节更长的备注文字，每次都要重新读出");
    db.execute(QStringLiteral("CREATE TABLE texts (id INTEGER PRIMARY KEY, body TEXT)"));
    std::vector<std::optional<QString>> stored;
    db.transaction([&] {
        for (int i = 0; i < 300; ++i) {
            // 7 and 12 share no factor, so the index runs through all twelve kinds before one
            // comes round again: 0, 7, 2, 9 and so on.
            std::optional<QString> body = kinds[(i * 7) % kinds.size()];
            // The first match wins: row 143, a multiple of both 11 and 13, gets the long text, and
            // 221, a multiple of 13 and 17, the empty one.
            if (i % 11 == 0)
                body = longText + QString::number(i);
            else if (i % 13 == 0)
                body = QString(QLatin1String(""));
            else if (i % 17 == 0)
                body = std::nullopt;
            stored.push_back(body);
            db.execute(QStringLiteral("INSERT INTO texts (id, body) VALUES (?, ?)"),
                       {qint64(i + 1), body ? SqlValue(*body) : SqlValue(nullptr)});
        }
    });
    std::vector<std::optional<QString>> read;
    QStringList codes;
    db.forEachRow(QStringLiteral("SELECT body, 'code-' || id AS code FROM texts ORDER BY id"), {},
                  [&](const SqlResultRow &row) {
                      // Read as an optional, so that NULL and the empty text stay apart in the
                      // comparison.
                      read.push_back(row.optText(0));
                      codes << row.text(1);
                  });
    ASSERT_EQ(read.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(read[i], stored[i]) << "row " << i + 1;
        EXPECT_EQ(codes[qsizetype(i)], QStringLiteral("code-%1").arg(i + 1));
    }

    // Three departments over many rows: the rows hold three strings, not one each.
    db.execute(QStringLiteral("DELETE FROM texts"));
    db.transaction([&] {
        for (int i = 0; i < 60; ++i)
            db.execute(QStringLiteral("INSERT INTO texts (id, body) VALUES (?, ?)"), {qint64(i + 1), kinds[i % 3]});
    });
    QStringList held;
    db.forEachRow(QStringLiteral("SELECT body FROM texts"), {}, [&](const SqlResultRow &row) { held << row.text(0); });
    // Counts distinct character buffers by address. The list keeps all its strings alive
    // meanwhile, so no buffer can be freed and its address used again, which would make the count
    // too low.
    QSet<const QChar *> storage;
    for (const QString &text : held)
        storage.insert(text.constData());
    EXPECT_EQ(held.size(), 60);
    EXPECT_EQ(storage.size(), 3);
}

// The id maker of shared records counts on this note to see every id that came into a table
// since it read the table's highest id, by whatever statement.
TEST_F(SqlConnectionTest, TheHighestRowIdWrittenSeesEveryStatementAndNeverFalls)
{
    // Empty until a row is written, which tells "nothing seen yet" from any real id.
    EXPECT_FALSE(db.highestRowIdWritten(notes.name).has_value());
    db.insert(notes, SqlRow({QStringLiteral("id")}, {qint64(10)}));
    EXPECT_EQ(db.highestRowIdWritten(notes.name), 10);
    // Raw SQL has to count here, unlike for the touched tables.
    db.execute(QStringLiteral("INSERT INTO notes (id) VALUES (40)"));
    EXPECT_EQ(db.highestRowIdWritten(notes.name), 40);
    // An id moved up, then the rows above removed: what was written stays the highest.
    db.execute(QStringLiteral("UPDATE notes SET id = 70 WHERE id = 10"));
    EXPECT_EQ(db.highestRowIdWritten(notes.name), 70);
    // Removes rows 40 and 70, the only ones left, yet the note stays at 70.
    db.execute(QStringLiteral("DELETE FROM notes WHERE id >= 40"));
    EXPECT_EQ(db.highestRowIdWritten(notes.name), 70);
    // A write rolled back counts too.
    EXPECT_THROW(db.transaction([&] {
        // The row itself is undone, but 90 remains noted; the note may run ahead of the table but
        // must not fall behind what was written.
        db.execute(QStringLiteral("INSERT INTO notes (id) VALUES (90)"));
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    EXPECT_EQ(db.highestRowIdWritten(notes.name), 90);
    // The note is kept per table name, so writes to notes say nothing about another.
    EXPECT_FALSE(db.highestRowIdWritten(QStringLiteral("other")).has_value());
}
