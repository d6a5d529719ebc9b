/*
 * Checks live queries: db.watch gives a stream that runs its query when listened to and again
 * after committed writes to the tables it names. Writes made through a TableSchema count, raw SQL
 * does not. Jobs and queries run on a worker while results reach the listener later, so tests use
 * waitFor for a job, the recorder or spinUntil for a delivery, and settle before claiming that
 * nothing more arrived. The second fixture adds a patch that updates the previous result from the
 * changed row ids, and counts how often a full read was needed instead.
 */
#include "core/db/app_database.h"
#include "core/db/sql_error.h"
#include "support/settle.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// Both test tables get the same shape; only the name differs, which is what a watch goes by.
TableSchema describedTable(const QString &name)
{
    return TableSchema{name,
                       {ColumnDef::integer(QStringLiteral("id")).asKey(true),
                        ColumnDef::text(QStringLiteral("body")).withDefault(QStringLiteral("''"))},
                       {}};
}

class WatchTest : public ::testing::Test
{
protected:
    // The tables must exist before anything listens, because the first run of a watch already
    // selects from notes.
    void SetUp() override
    {
        waitFor(db.run([this](SqlConnection &c) {
            c.execute(notes.createSql());
            c.execute(other.createSql());
        }));
    }

    // Counts the rows of "notes", and how often the query ran.
    Stream<qint64> noteCount()
    {
        // The query captures the shared counter and not the fixture, as it runs on the worker at a
        // time the test does not control.
        auto runs = queryRuns;
        return db.watch(QSet<QString>{notes.name}, [runs](SqlConnection &c) {
            ++*runs;
            return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM notes"))->integer(QStringLiteral("n"));
        });
    }

    QFuture<void> addNote(const TableSchema &table)
    {
        // The table is captured by value, since the job may run after this function has returned.
        // Callers may drop the future if they do not need to wait.
        return db.run(
            [table](SqlConnection &c) { c.insert(table, SqlRow({QStringLiteral("body")}, {QStringLiteral("x")})); });
    }

    // Declared before db, whose initializer uses the path and the clock. Members are destroyed in
    // reverse order, so both outlive the database.
    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("watch.sqlite3"))), clock};
    TableSchema notes = describedTable(QStringLiteral("notes"));
    TableSchema other = describedTable(QStringLiteral("other"));
    // Destroyed before db, being declared after it. A query still running then keeps the counter
    // alive through its own copy of the pointer.
    std::shared_ptr<std::atomic<int>> queryRuns = std::make_shared<std::atomic<int>>(0);
};

}  // namespace

TEST_F(WatchTest, ListeningDeliversTheCurrentResult)
{
    // Written before anyone listens, so the first value must be 1: listening reads the present
    // state and does not wait for a change.
    waitFor(addNote(notes));
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);
    EXPECT_EQ(recorder.last(), 1);
}

TEST_F(WatchTest, ACommittedDescribedWriteRunsTheQueryAgain)
{
    StreamRecorder<qint64> recorder(noteCount());
    // Waiting for the first result keeps the two runs apart. Otherwise the first query might
    // already count the new row, and 0 would never be seen.
    recorder.waitForValues(1);
    waitFor(addNote(notes));
    recorder.waitForValues(2);
    EXPECT_EQ(recorder.values(), (std::vector<qint64>{0, 1}));
}

TEST_F(WatchTest, WritesThatDoNotCountWakeNoWatcher)
{
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);

    // Raw SQL, a described write to another table, and a described write rolled back.
    waitFor(db.run([](SqlConnection &c) { c.execute(QStringLiteral("INSERT INTO notes (body) VALUES ('raw')")); }));
    waitFor(addNote(other));
    // The exception leaves the transaction, which undoes the insert, and then comes out of the
    // future in waitFor.
    EXPECT_THROW(waitFor(db.run([this](SqlConnection &c) {
                     c.transaction([&] {
                         c.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("gone")}));
                         throw SqlError(QStringLiteral("abandoned"));
                     });
                 })),
                 SqlError);
    // Absence can only be checked once pending work is finished; without this the test could pass
    // merely by looking too early.
    settle(db);
    EXPECT_EQ(recorder.values(), (std::vector<qint64>{0}));

    // The next described write shows the raw row too.
    waitFor(addNote(notes));
    recorder.waitForValues(2);
    // Two rows: the raw one, which was committed without waking anyone, and the new one. The row
    // rolled back is not counted.
    EXPECT_EQ(recorder.last(), 2);
}

TEST_F(WatchTest, ADescribedWriteBeforeAFailureInTheSameJobStillWakes)
{
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);
    EXPECT_THROW(waitFor(db.run([this](SqlConnection &c) {
                     // No transaction surrounds this insert, so it is committed by itself and the
                     // later throw cannot undo it. The watcher must hear of it although the job
                     // fails.
                     c.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("kept")}));
                     throw SqlError(QStringLiteral("later step failed"));
                 })),
                 SqlError);
    recorder.waitForValues(2);
    EXPECT_EQ(recorder.last(), 1);
}

TEST_F(WatchTest, ManyWritesEndWithTheLastState)
{
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);
    // The futures are dropped on purpose, so that writes can pile up while a query is running.
    for (int i = 0; i < 20; ++i)
        addNote(notes);
    ASSERT_TRUE(spinUntil([&] { return recorder.last() == 20; }));
    settle(db);
    EXPECT_EQ(recorder.last(), 20);
    // At most one value for the start and one per write, 1 + 20 = 21. Fewer are fine, since
    // several writes may be answered by one run.
    EXPECT_LE(recorder.values().size(), 21u);
}

TEST_F(WatchTest, NothingArrivesAfterTheSubscriptionIsGone)
{
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);
    recorder.subscription().cancel();
    waitFor(addNote(notes));
    settle(db);
    EXPECT_EQ(recorder.values().size(), 1u);
    // Stays at 1: a cancelled watch stops querying as well, and does not just discard the result.
    EXPECT_EQ(*queryRuns, 1);
}

TEST_F(WatchTest, NothingIsDeliveredInsideListenOrAfterAnEarlyUnsubscribe)
{
    std::vector<qint64> seen;
    QObject screen;
    // Repeated: whether the worker is done before listen() returns varies from run to run.
    for (int i = 0; i < 20; ++i) {
        // The subscription ends with each round of the loop, before control returns to the event
        // loop, so even a result that is already computed must be dropped.
        Subscription subscription = noteCount().listen(&screen, [&seen](const qint64 &n) { seen.push_back(n); });
        EXPECT_TRUE(seen.empty());
    }
    settle(db);
    EXPECT_TRUE(seen.empty());
}

TEST_F(WatchTest, NothingArrivesAfterTheContextIsGoneAndTheWatchStops)
{
    std::vector<qint64> seen;
    auto screen = std::make_unique<QObject>();
    // The subscription is kept for the whole test, so only the end of the context object can stop
    // the watch.
    Subscription subscription = noteCount().listen(screen.get(), [&seen](const qint64 &n) { seen.push_back(n); });
    ASSERT_TRUE(spinUntil([&] { return !seen.empty(); }));

    screen.reset();
    waitFor(addNote(notes));
    settle(db);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(subscription.isActive());
    EXPECT_EQ(*queryRuns, 1);
}

TEST_F(WatchTest, AFailingQueryReportsItsErrorAndRecoversAfterTheNextWrite)
{
    // Shared and atomic because the query reads it on the worker while the test changes it.
    auto broken = std::make_shared<std::atomic<bool>>(true);
    StreamRecorder<qint64> recorder(db.watch(QSet<QString>{notes.name}, [broken](SqlConnection &c) -> qint64 {
        if (*broken)
            throw SqlError(QStringLiteral("not yet"));
        return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM notes"))->integer(QStringLiteral("n"));
    }));
    recorder.waitForErrors(1);
    EXPECT_THROW(std::rethrow_exception(recorder.errors().front()), SqlError);

    *broken = false;
    // Clearing the flag does not rerun the query; it takes a write to notes. The error must not
    // have ended the watch.
    waitFor(addNote(notes));
    recorder.waitForValues(1);
    EXPECT_EQ(recorder.last(), 1);
}

TEST_F(WatchTest, EachListenerOfOneStreamIsServedOnItsOwn)
{
    const Stream<qint64> stream = noteCount();
    StreamRecorder<qint64> first(stream);
    // The same stream is listened to twice, and each listener gets its own first result.
    // Cancelling the first must not silence the second.
    StreamRecorder<qint64> second(stream);
    first.waitForValues(1);
    second.waitForValues(1);
    first.subscription().cancel();
    waitFor(addNote(notes));
    second.waitForValues(2);
    settle(db);
    EXPECT_EQ(first.values().size(), 1u);
    EXPECT_EQ(second.last(), 1);
}

namespace {

// A watch of the ids in "notes" (ascending) that patches its list from the changed rows, and
// keeps count of its full reads and of the ids each patch was given.
class PatchedWatchTest : public WatchTest
{
protected:
    // The where text is pasted between the table and ORDER BY, so it must be empty or a full WHERE
    // clause, with its values in params. Static, so that queries can call it without holding the
    // fixture.
    static std::vector<qint64> noteIdsIn(SqlConnection &c, const QString &where = {}, const SqlParams &params = {})
    {
        std::vector<qint64> ids;
        c.forEachRow(QStringLiteral("SELECT id FROM notes ") + where + QStringLiteral(" ORDER BY id"), params,
                     [&ids](const SqlResultRow &row) { ids.push_back(row.integer(0)); });
        return ids;
    }

    // Builds a watch with two ways to its result: the full read, counted in queryRuns, and the
    // patch for changes to notes. A change of more than maxRows rows goes to the full read.
    Stream<std::vector<qint64>> patchedNoteIds(QSet<QString> tables = {QStringLiteral("notes")}, qsizetype maxRows = 3)
    {
        auto runs = queryRuns;
        auto given = patchedIds;
        auto failing = patchFails;
        return db.watch<std::vector<qint64>>(
            std::move(tables),
            [runs](SqlConnection &c) {
                ++*runs;
                return noteIdsIn(c);
            },
            WatchPatch<std::vector<qint64>>{QStringLiteral("notes"),
                                            [given, failing](SqlConnection &c, const std::vector<qint64> &previous,
                                                             const QSet<qint64> &ids, std::optional<QSet<qint64>> &) {
                                                // Recorded before the possible failure, so a patch
                                                // that throws is listed too.
                                                given->push_back(ids);
                                                // Reads and clears the flag in one step, so just one
                                                // patch fails for each time it is set.
                                                if (failing->exchange(false))
                                                    throw SqlError(QStringLiteral("patch failed"));
                                                std::vector<qint64> next;
                                                // Changed ids are first dropped and then added again
                                                // if the row still exists, which handles inserts,
                                                // updates and removals alike. With {1, 2} before and
                                                // 1 changed, {2} is left; an update brings 1 back, a
                                                // removal does not.
                                                for (qint64 id : previous) {
                                                    if (!ids.contains(id))
                                                        next.push_back(id);
                                                }
                                                for (qint64 id : ids) {
                                                    if (!noteIdsIn(c, QStringLiteral("WHERE id = ?"), {id}).empty())
                                                        next.push_back(id);
                                                }
                                                // Ids found again were appended at the end, and a
                                                // QSet has no fixed order. Sorting makes the list
                                                // equal to what the full read returns.
                                                std::sort(next.begin(), next.end());
                                                return next;
                                            },
                                            maxRows});
    }

    // Reads the table afresh, past the watch, as the truth to hold the watched list against.
    std::vector<qint64> idsNow()
    {
        return waitFor(db.run([](SqlConnection &c) { return noteIdsIn(c); }));
    }

    // A plain vector filled by the worker without a lock, so look at it only after settle.
    std::shared_ptr<std::vector<QSet<qint64>>> patchedIds = std::make_shared<std::vector<QSet<qint64>>>();
    std::shared_ptr<std::atomic<bool>> patchFails = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

TEST_F(PatchedWatchTest, AWriteThatNamesItsRowsIsPatchedWithExactlyThoseRows)
{
    waitFor(addNote(notes));
    settle(db);
    StreamRecorder<std::vector<qint64>> recorder(patchedNoteIds());
    recorder.waitForValues(1);
    EXPECT_EQ(*queryRuns, 1);

    // An insert, an update, a removal: each patched with the one row it changed.
    const qint64 added = waitFor(db.run(
        [this](SqlConnection &c) { return c.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("b")})); }));
    // Settling after each write keeps the changes apart; folded together, they would reach the
    // patch as one set.
    settle(db);
    waitFor(db.run([this](SqlConnection &c) {
        c.update(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("c")}), QStringLiteral("id = 1"));
    }));
    settle(db);
    waitFor(db.run([this](SqlConnection &c) { c.remove(notes, QStringLiteral("id = 1")); }));
    settle(db);
    EXPECT_EQ(*queryRuns, 1);
    // The update and the removal both touch row 1, the first one inserted, so each hands over {1}.
    // The full read count stays at 1 throughout.
    EXPECT_EQ(*patchedIds, (std::vector<QSet<qint64>>{{added}, {1}, {1}}));
    EXPECT_EQ(recorder.last(), (std::vector<qint64>{added}));
}

TEST_F(PatchedWatchTest, WritesThatDoNotSayWhichRowsReadEverythingAgain)
{
    for (int i = 0; i < 5; ++i)
        waitFor(addNote(notes));
    settle(db);
    // Watches both tables, though the patch only knows notes. The limit stays at the default of
    // three rows.
    StreamRecorder<std::vector<qint64>> recorder(patchedNoteIds({QStringLiteral("notes"), QStringLiteral("other")}));
    recorder.waitForValues(1);

    struct Case
    {
        const char *what;
        std::function<void(SqlConnection &)> write;
    };
    const std::vector<Case> cases{
        {"more rows than the patch takes",
         [this](SqlConnection &c) {
             // Rows 2 to 5 match, which is four and one more than the limit.
             c.update(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("all")}), QStringLiteral("id > 1"));
         }},
        {"a table emptied at once", [this](SqlConnection &c) { c.remove(notes); }},
        {"a row replaced on conflict",
         [this](SqlConnection &c) {
             // The table was emptied by the case before, so nothing conflicts here; the Replace
             // mode alone is enough to cause a full read.
             c.insert(notes, SqlRow({QStringLiteral("id"), QStringLiteral("body")}, {qint64(7), QStringLiteral("r")}),
                      SqlConnection::OnConflict::Replace);
         }},
        {"another table the watch reads",
         [this](SqlConnection &c) { c.insert(other, SqlRow({QStringLiteral("body")}, {QStringLiteral("o")})); }},
    };
    int runs = *queryRuns;
    for (const Case &write : cases) {
        SCOPED_TRACE(write.what);
        waitFor(db.run(write.write));
        settle(db);
        // Each case must add exactly one full read, and the patch must not be called at all.
        EXPECT_EQ(*queryRuns, ++runs);
        EXPECT_EQ(recorder.last(), idsNow());
    }
    EXPECT_TRUE(patchedIds->empty());
}

TEST_F(PatchedWatchTest, AFailedPatchIsFollowedByAFullRead)
{
    StreamRecorder<std::vector<qint64>> recorder(patchedNoteIds());
    recorder.waitForValues(1);
    *patchFails = true;
    waitFor(addNote(notes));
    recorder.waitForErrors(1);
    // The row of the failed patch is not lost: the next write reads everything.
    waitFor(db.run([this](SqlConnection &c) {
        c.insert(notes, SqlRow({QStringLiteral("id"), QStringLiteral("body")}, {qint64(40), QStringLiteral("x")}));
    }));
    settle(db);
    // One read at the start and one after the failure. A patch here would have been given only row
    // 40 and the list would lack the row of the failed patch.
    EXPECT_EQ(*queryRuns, 2);
    EXPECT_EQ(recorder.last(), idsNow());
    EXPECT_EQ(recorder.last().size(), 2u);
}

TEST_F(PatchedWatchTest, RowsChangedWhileARunIsUnderWayAreOwedToTheNext)
{
    // The limit of 100 is far above the ten writes, so even if all fold into one run it can still
    // be a patch.
    StreamRecorder<std::vector<qint64>> recorder(patchedNoteIds({QStringLiteral("notes")}, 100));
    recorder.waitForValues(1);
    // Posted without waiting: wakes fold into runs while one is under way.
    for (int i = 0; i < 10; ++i) {
        db.run([this, i](SqlConnection &c) {
            // In posting order, i = 2 removes the row inserted at i = 1, while ids 5 and 8 do not
            // exist yet when asked for and match nothing.
            if (i % 3 == 2)
                c.remove(notes, QStringLiteral("id = ?"), {qint64(i)});
            else
                c.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("n")}));
        });
    }
    settle(db);
    EXPECT_EQ(recorder.last(), idsNow());
    // Everything after the start came through patches, so an id dropped between two runs would
    // have shown as a wrong list above.
    EXPECT_EQ(*queryRuns, 1);
}
