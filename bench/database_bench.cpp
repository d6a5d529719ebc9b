// Timings of the database object at the size of a long-used workbench: 10,000 tasks and
// 20,000 attachments. Run: build/bench/database_bench
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "support/legacy_database.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 10'000;
constexpr int kAttachments = 20'000;
const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

void insertTasks(SqlConnection &c, int count)
{
    c.transaction([&] {
        for (int i = 0; i < count; ++i) {
            insertRow(c, TasksCompanion::insert(QStringLiteral("任务 %1").arg(i), TaskSource::oral,
                                                fromUnixSeconds(1'700'000'000),
                                                fromUnixSeconds(1'700'000'000 + i * 60), TaskStatus::progress,
                                                TaskPriority::mid));
        }
    });
}

void insertAttachments(SqlConnection &c, int count, int tasks)
{
    c.transaction([&] {
        for (int i = 0; i < count; ++i) {
            AttachmentsCompanion file = AttachmentsCompanion::insert(
                QStringLiteral("附件 %1.pdf").arg(i), QStringLiteral("/documents/attachments/a%1.pdf").arg(i));
            file.taskId = i % 4 == 0 ? ColumnValue<qint64>::null() : ColumnValue<qint64>(qint64(i % tasks + 1));
            insertRow(c, file);
        }
    });
}

std::unique_ptr<AppDatabase> openDatabase(const QString &path, const Clock &clock)
{
    return std::make_unique<AppDatabase>(std::make_unique<DatabaseExecutor>(path), clock);
}

// Times one job on a fresh file, after an untimed preparing job.
void timeJobOnFreshFile(benchmark::State &state, const std::function<void(SqlConnection &)> &prepare,
                        const std::function<void(SqlConnection &)> &timed)
{
    TempHome home;
    FixedClock clock(kNow);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openDatabase(home.filePath(QStringLiteral("fresh%1.sqlite3").arg(round++)), clock);
        waitFor(db->run(prepare));
        state.ResumeTiming();
        waitFor(db->run(timed));
    }
}

void BM_InsertTenThousandTasks(benchmark::State &state)
{
    timeJobOnFreshFile(state, [](SqlConnection &) {}, [](SqlConnection &c) { insertTasks(c, kTasks); });
}
BENCHMARK(BM_InsertTenThousandTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_InsertTwentyThousandAttachments(benchmark::State &state)
{
    timeJobOnFreshFile(state, [](SqlConnection &c) { insertTasks(c, kTasks); },
                       [](SqlConnection &c) { insertAttachments(c, kAttachments, kTasks); });
}
BENCHMARK(BM_InsertTwentyThousandAttachments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// From posting one write to the delivery of the re-run result on the UI thread, with a
// watch that reads every live task (about what the task list watches).
void BM_WatchedQueryAfterOneWrite(benchmark::State &state)
{
    TempHome home;
    FixedClock clock(kNow);
    auto db = openDatabase(home.filePath(QStringLiteral("watch.sqlite3")), clock);
    waitFor(db->run([](SqlConnection &c) {
        insertTasks(c, kTasks);
        insertAttachments(c, kAttachments, kTasks);
    }));
    struct Line
    {
        qint64 id;
        QString name;
        qint64 deadline;
    };
    StreamRecorder<std::vector<Line>> recorder(
        db->watch(QSet<QString>{QStringLiteral("tasks")}, [](SqlConnection &c) {
            std::vector<Line> lines;
            for (const SqlRow &row : c.select(QStringLiteral(
                     "SELECT id, name, deadline FROM tasks WHERE deleted_at IS NULL ORDER BY deadline"))) {
                lines.push_back({row.integer(QStringLiteral("id")), row.text(QStringLiteral("name")),
                                 row.integer(QStringLiteral("deadline"))});
            }
            return lines;
        }));
    recorder.waitForValues(1);
    qint64 round = 0;
    for (auto _ : state) {
        const size_t before = recorder.values().size();
        const QString name = QStringLiteral("改名 %1").arg(++round);
        db->run([name](SqlConnection &c) {
            updateRows(c, TasksCompanion{.name = name}, QStringLiteral("id = 1"));
        });
        recorder.waitForValues(before + 1);
    }
    state.counters["rows"] = double(recorder.last().size());
}
BENCHMARK(BM_WatchedQueryAfterOneWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The write of the benchmark above alone (its commit), without a watcher.
void BM_OneDescribedWrite(benchmark::State &state)
{
    TempHome home;
    FixedClock clock(kNow);
    auto db = openDatabase(home.filePath(QStringLiteral("write.sqlite3")), clock);
    waitFor(db->run([](SqlConnection &c) { insertTasks(c, kTasks); }));
    qint64 round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("改名 %1").arg(++round);
        waitFor(db->run([name](SqlConnection &c) {
            updateRows(c, TasksCompanion{.name = name}, QStringLiteral("id = 1"));
        }));
    }
}
BENCHMARK(BM_OneDescribedWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a version-4 file of that size: the attachments rebuild and every later step.
void BM_OpenAndUpgradeVersionFourFile(benchmark::State &state)
{
    TempHome home;
    const QString original = home.filePath(QStringLiteral("v4.sqlite3"));
    {
        SqlConnection c(original);
        LegacyDatabase::create(c, 4);
        insertTasks(c, kTasks);
        c.transaction([&] {
            for (int i = 0; i < kAttachments; ++i) {
                c.execute(QStringLiteral("INSERT INTO attachments (task_id, name, path) VALUES (?, ?, ?)"),
                          {i % 4 == 0 ? SqlValue(nullptr) : SqlValue(qint64(i % kTasks + 1)),
                           QStringLiteral("附件 %1.pdf").arg(i), QStringLiteral("/a%1.pdf").arg(i)});
            }
        });
    }
    FixedClock clock(kNow);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = home.filePath(QStringLiteral("copy%1.sqlite3").arg(round++));
        QFile::copy(original, copy);
        state.ResumeTiming();
        auto db = openDatabase(copy, clock);
        const int version = waitFor(db->run([](SqlConnection &c) { return c.userVersion(); }));
        if (version != AppDatabase::kSchemaVersion)
            state.SkipWithError("the upgrade did not reach the current version");
    }
}
BENCHMARK(BM_OpenAndUpgradeVersionFourFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
