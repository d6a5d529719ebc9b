#include "core/db/app_database.h"
#include "core/db/sql_error.h"
#include "support/temp_home.h"
#include "support/settle.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A failure of a kind of its own, to see that a future keeps the exception's type.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AppDatabaseTest : public ::testing::Test
{
protected:
    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    QString path = home.filePath(QStringLiteral("test.sqlite3"));
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(std::make_unique<DatabaseExecutor>(path), clock);
};

}  // namespace

TEST_F(AppDatabaseTest, ConstructingDoesNotOpenTheFile)
{
    db.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AppDatabaseTest, AJobRunsOnTheWorkerAndItsResultArrives)
{
    const qint64 version = waitFor(db->run([](SqlConnection &c) { return qint64(c.userVersion()); }));
    EXPECT_EQ(version, AppDatabase::kSchemaVersion);

    QThread *ui = QThread::currentThread();
    QThread *worker = waitFor(db->run<QThread *>([](SqlConnection &) { return QThread::currentThread(); }));
    EXPECT_NE(worker, ui);
}

TEST_F(AppDatabaseTest, JobsRunOneAtATimeInTheOrderTheyWerePosted)
{
    // Touched by the worker only; read after the last future, which orders the reads after it.
    auto order = std::make_shared<std::vector<int>>();
    auto threads = std::make_shared<QSet<QThread *>>();
    QFuture<void> last;
    for (int i = 0; i < 50; ++i) {
        last = db->run([order, threads, i](SqlConnection &) {
            order->push_back(i);
            threads->insert(QThread::currentThread());
        });
    }
    waitFor(last);
    ASSERT_EQ(order->size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ((*order)[size_t(i)], i);
    EXPECT_EQ(threads->size(), 1);
}

TEST_F(AppDatabaseTest, AFailingJobFailsItsFutureWithTheSameExceptionType)
{
    QObject screen;
    QString caught;
    waitFor(db->run<int>([](SqlConnection &) -> int { throw Refusal("kept as it was"); })
                .then(&screen, [](int) { return QStringLiteral("no failure"); })
                .onFailed(&screen, [](const SqlError &) { return QStringLiteral("wrong type"); })
                .onFailed(&screen, [](const Refusal &e) { return QString::fromUtf8(e.what()); })
                .then(&screen, [&caught](const QString &text) { caught = text; }));
    EXPECT_EQ(caught, QStringLiteral("kept as it was"));

    EXPECT_THROW(waitFor(db->run([](SqlConnection &c) { c.execute(QStringLiteral("SELECT * FROM nowhere")); })),
                 SqlError);
    // The worker goes on after a failure.
    EXPECT_EQ(waitFor(db->run([](SqlConnection &) { return 7; })), 7);
}

TEST_F(AppDatabaseTest, AContinuationNeverRunsAfterItsContextIsGone)
{
    QSemaphore release;
    auto screen = std::make_unique<QObject>();
    bool ran = false;
    db->run([&release](SqlConnection &) {
          release.acquire();
          return 1;
      }).then(screen.get(), [&ran](int) { ran = true; });
    screen.reset();
    release.release();
    settle(*db);
    EXPECT_FALSE(ran);
}

TEST_F(AppDatabaseTest, AFailedOpenFailsTheJobAndTheNextJobOpensAgain)
{
    const QString folder = home.filePath(QStringLiteral("later"));
    AppDatabase later(std::make_unique<DatabaseExecutor>(folder + QStringLiteral("/test.sqlite3")), clock);

    EXPECT_THROW(waitFor(later.run([](SqlConnection &) { return 1; })), SqlError);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(waitFor(later.run([](SqlConnection &c) { return c.userVersion(); })), AppDatabase::kSchemaVersion);
}

TEST_F(AppDatabaseTest, TheApplicationDatabaseLivesInTheSupportFolder)
{
    AppDatabase app(openAppDatabaseConnection(), clock);
    const QString opened = waitFor(app.run([](SqlConnection &c) { return c.path(); }));
    EXPECT_EQ(opened, home.filePath(QStringLiteral("support/ledra.sqlite3")));
    EXPECT_TRUE(QFile::exists(opened));
}
