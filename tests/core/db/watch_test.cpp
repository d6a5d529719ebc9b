#include "core/db/app_database.h"
#include "core/db/sql_error.h"
#include "support/settle.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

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
        auto runs = queryRuns;
        return db.watch(QSet<QString>{notes.name}, [runs](SqlConnection &c) {
            ++*runs;
            return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM notes"))->integer(QStringLiteral("n"));
        });
    }

    QFuture<void> addNote(const TableSchema &table)
    {
        return db.run([table](SqlConnection &c) { c.insert(table, SqlRow({QStringLiteral("body")}, {QStringLiteral("x")})); });
    }

    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("watch.sqlite3"))), clock};
    TableSchema notes = describedTable(QStringLiteral("notes"));
    TableSchema other = describedTable(QStringLiteral("other"));
    std::shared_ptr<std::atomic<int>> queryRuns = std::make_shared<std::atomic<int>>(0);
};

}  // namespace

TEST_F(WatchTest, ListeningDeliversTheCurrentResult)
{
    waitFor(addNote(notes));
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);
    EXPECT_EQ(recorder.last(), 1);
}

TEST_F(WatchTest, ACommittedDescribedWriteRunsTheQueryAgain)
{
    StreamRecorder<qint64> recorder(noteCount());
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
    EXPECT_THROW(waitFor(db.run([this](SqlConnection &c) {
                     c.transaction([&] {
                         c.insert(notes, SqlRow({QStringLiteral("body")}, {QStringLiteral("gone")}));
                         throw SqlError(QStringLiteral("abandoned"));
                     });
                 })),
                 SqlError);
    settle(db);
    EXPECT_EQ(recorder.values(), (std::vector<qint64>{0}));

    // The next described write shows the raw row too.
    waitFor(addNote(notes));
    recorder.waitForValues(2);
    EXPECT_EQ(recorder.last(), 2);
}

TEST_F(WatchTest, ADescribedWriteBeforeAFailureInTheSameJobStillWakes)
{
    StreamRecorder<qint64> recorder(noteCount());
    recorder.waitForValues(1);
    EXPECT_THROW(waitFor(db.run([this](SqlConnection &c) {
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
    for (int i = 0; i < 20; ++i)
        addNote(notes);
    ASSERT_TRUE(spinUntil([&] { return recorder.last() == 20; }));
    settle(db);
    EXPECT_EQ(recorder.last(), 20);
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
    EXPECT_EQ(*queryRuns, 1);
}

TEST_F(WatchTest, NothingIsDeliveredInsideListenOrAfterAnEarlyUnsubscribe)
{
    std::vector<qint64> seen;
    QObject screen;
    // Repeated: whether the worker is done before listen() returns varies from run to run.
    for (int i = 0; i < 20; ++i) {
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
    auto broken = std::make_shared<std::atomic<bool>>(true);
    StreamRecorder<qint64> recorder(db.watch(QSet<QString>{notes.name}, [broken](SqlConnection &c) -> qint64 {
        if (*broken)
            throw SqlError(QStringLiteral("not yet"));
        return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM notes"))->integer(QStringLiteral("n"));
    }));
    recorder.waitForErrors(1);
    EXPECT_THROW(std::rethrow_exception(recorder.errors().front()), SqlError);

    *broken = false;
    waitFor(addNote(notes));
    recorder.waitForValues(1);
    EXPECT_EQ(recorder.last(), 1);
}

TEST_F(WatchTest, EachListenerOfOneStreamIsServedOnItsOwn)
{
    const Stream<qint64> stream = noteCount();
    StreamRecorder<qint64> first(stream);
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
