// Timings of the database object at the size of a long-used workbench: 10,000 tasks and
// 20,000 attachments; and reading and inserting 10,000 tasks through the typed layer next to
// the same work done directly with SQLite's C API on the same file, with the ratio of the two
// printed after the run. Run: build/bench/database_bench
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/task_dao.h"
#include "core/db/tasks_table.h"
#include "support/legacy_database.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

namespace {

constexpr int kTasks = 10'000;
constexpr int kAttachments = 20'000;
const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

void insertTasks(SqlConnection &c, int count)
{
    c.transaction([&] {
        for (int i = 0; i < count; ++i) {
            insertRow(c, TasksCompanion::insert(QStringLiteral("任务 %1").arg(i), TaskSource::oral,
                                                fromUnixSeconds(1'700'000'000), fromUnixSeconds(1'700'000'000 + i * 60),
                                                TaskStatus::progress, TaskPriority::mid));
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
    timeJobOnFreshFile(
        state, [](SqlConnection &) {}, [](SqlConnection &c) { insertTasks(c, kTasks); });
}
BENCHMARK(BM_InsertTenThousandTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_InsertTwentyThousandAttachments(benchmark::State &state)
{
    timeJobOnFreshFile(
        state, [](SqlConnection &c) { insertTasks(c, kTasks); },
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
    StreamRecorder<std::vector<Line>> recorder(db->watch(QSet<QString>{QStringLiteral("tasks")}, [](SqlConnection &c) {
        std::vector<Line> lines;
        for (const SqlRow &row : c.select(
                 QStringLiteral("SELECT id, name, deadline FROM tasks WHERE deleted_at IS NULL ORDER BY deadline"))) {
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
            updateRows(c, TasksCompanion{.name = name}, QStringLiteral("id = (SELECT min(id) FROM tasks)"));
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
            updateRows(c, TasksCompanion{.name = name}, QStringLiteral("id = (SELECT min(id) FROM tasks)"));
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

// ---- The typed layer against the raw C API ------------------------------------------------

// A task with every column filled as a clerk's would be: texts, JSON lists, five dates.
TasksCompanion filledTask(int i)
{
    const qint64 base = 1'700'000'000 + qint64(i) * 3'617;
    TasksCompanion task = TasksCompanion::insert(QStringLiteral("关于第 %1 批材料的报送").arg(i), TaskSource::oral,
                                                 fromUnixSeconds(base), fromUnixSeconds(base + 86'400 * (i % 40)),
                                                 i % 5 == 0 ? TaskStatus::done : TaskStatus::progress,
                                                 i % 3 == 0 ? TaskPriority::high : TaskPriority::mid);
    task.category = QStringLiteral("任务");
    task.assigner = QStringLiteral("办公室");
    task.partners = QStringLiteral(R"([{"name":"财务科","done":false}])");
    task.checklist = QStringLiteral(R"([{"text":"核对","done":true}])");
    task.remark = QStringLiteral("备注 %1").arg(i);
    task.code = QStringLiteral("T-%1").arg(i);
    task.department = QStringLiteral("综合科");
    task.createdAt = fromUnixSeconds(base - 600);
    task.updatedAt = fromUnixSeconds(base + 1'200);
    if (i % 5 == 0)
        task.completedAt = fromUnixSeconds(base + 7'200);
    return task;
}

// One file with kTasks filled tasks, made once for every read benchmark.
const QString &filledFile()
{
    static TempHome home;
    static const QString path = [] {
        const QString file = home.filePath(QStringLiteral("filled.sqlite3"));
        FixedClock clock(kNow);
        auto db = openDatabase(file, clock);
        waitFor(db->run([](SqlConnection &c) {
            c.transaction([&] {
                for (int i = 0; i < kTasks; ++i)
                    insertRow(c, filledTask(i));
            });
        }));
        return file;
    }();
    return path;
}

// What TaskDao::watchAll selects.
const char kLiveTasksClauses[] = "WHERE deleted_at IS NULL ORDER BY deadline ASC";

// What a hand-written reader keeps of a row: texts as QString, dates as stored seconds.
struct RawTask
{
    qint64 id = 0;
    QString name, category, source;
    qint64 assignDate = 0, deadline = 0;
    QString assigner, partners, stages, checklist, status, priority, remark, workSummary;
    qint64 progress = 0;
    QString code, department;
    qint64 deletedAt = 0, createdAt = 0, updatedAt = 0, completedAt = 0;
    QString repeatRule;
    qint64 repeatCount = 0;
};

QString rawText(sqlite3_stmt *s, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

// The live tasks read with the C API alone, on a connection of its own.
std::vector<RawTask> readRaw(sqlite3 *db)
{
    const QByteArray sql = selectSql<TasksTable>(QString::fromLatin1(kLiveTasksClauses)).toUtf8();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr);
    std::vector<RawTask> rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        RawTask t;
        t.id = sqlite3_column_int64(s, 0);
        t.name = rawText(s, 1);
        t.category = rawText(s, 2);
        t.source = rawText(s, 3);
        t.assignDate = sqlite3_column_int64(s, 4);
        t.deadline = sqlite3_column_int64(s, 5);
        t.assigner = rawText(s, 6);
        t.partners = rawText(s, 7);
        t.stages = rawText(s, 8);
        t.checklist = rawText(s, 9);
        t.status = rawText(s, 10);
        t.priority = rawText(s, 11);
        t.remark = rawText(s, 12);
        t.workSummary = rawText(s, 13);
        t.progress = sqlite3_column_int64(s, 14);
        t.code = rawText(s, 15);
        t.department = rawText(s, 16);
        t.deletedAt = sqlite3_column_int64(s, 17);
        t.createdAt = sqlite3_column_int64(s, 18);
        t.updatedAt = sqlite3_column_int64(s, 19);
        t.completedAt = sqlite3_column_int64(s, 20);
        t.repeatRule = rawText(s, 21);
        t.repeatCount = sqlite3_column_int64(s, 22);
        rows.push_back(std::move(t));
    }
    sqlite3_finalize(s);
    return rows;
}

// The live tasks as the task list gets them: TaskDao's watch, its query on the database
// worker, the result handed to the listener on this thread.
void BM_ReadTenThousandTasksTyped(benchmark::State &state)
{
    FixedClock clock(kNow);
    auto db = openDatabase(filledFile(), clock);
    waitFor(db->run([](SqlConnection &) {}));  // opens the file
    QObject listener;
    size_t rows = 0;
    for (auto _ : state) {
        bool delivered = false;
        const Subscription watch = db->taskDao().watchAll().listen(&listener, [&](std::vector<Task> tasks) {
            rows = tasks.size();
            delivered = true;
        });
        if (!spinUntil([&delivered] { return delivered; }))
            state.SkipWithError("the watch did not deliver");
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadTenThousandTasksTyped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTenThousandTasksRaw(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(filledFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    readRaw(db);  // the same warm page cache as the typed reader's
    size_t rows = 0;
    for (auto _ : state)
        rows = readRaw(db).size();
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadTenThousandTasksRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The inserts of BM_InsertTenThousandTasks with the C API: one statement prepared once, in
// one transaction, on a fresh file that the database object created.
void BM_InsertTenThousandTasksRaw(benchmark::State &state)
{
    TempHome home;
    FixedClock clock(kNow);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = home.filePath(QStringLiteral("raw%1.sqlite3").arg(round++));
        waitFor(openDatabase(file, clock)->run([](SqlConnection &) {}));  // creates the tables
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *s = nullptr;
        const char sql[] = "INSERT INTO \"tasks\" (\"name\", \"source\", \"assign_date\", \"deadline\", \"status\", "
                           "\"priority\") VALUES (?, ?, ?, ?, ?, ?)";
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        for (int i = 0; i < kTasks; ++i) {
            const QByteArray name = QStringLiteral("任务 %1").arg(i).toUtf8();
            sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, "oral", -1, SQLITE_STATIC);
            sqlite3_bind_int64(s, 3, 1'700'000'000);
            sqlite3_bind_int64(s, 4, 1'700'000'000 + i * 60);
            sqlite3_bind_text(s, 5, "progress", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 6, "mid", -1, SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_DONE)
                state.SkipWithError("a raw insert failed");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertTenThousandTasksRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The console output, then one line per pair of benchmarks: the typed time, the raw time and
// their ratio (medians over the repetitions when run with --benchmark_repetitions; the machine
// may be busy with other work, so compare pairs from one run).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                m_ms[run.run_name.str()].push_back(run.real_accumulated_time * 1000.0 / double(run.iterations));
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatio("read 10,000 tasks", "BM_ReadTenThousandTasksTyped/real_time",
                   "BM_ReadTenThousandTasksRaw/real_time");
        printRatio("insert 10,000 tasks", "BM_InsertTenThousandTasks/iterations:5/real_time",
                   "BM_InsertTenThousandTasksRaw/iterations:5/real_time");
    }

private:
    double median(const std::string &name)
    {
        std::vector<double> times = m_ms[name];
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    void printRatio(const char *what, const std::string &typed, const std::string &raw)
    {
        if (m_ms[typed].empty() || m_ms[raw].empty())
            return;
        std::printf("%-20s typed %8.2f ms   raw C API %8.2f ms   ratio %.2fx\n", what, median(typed), median(raw),
                    median(typed) / median(raw));
    }

    std::map<std::string, std::vector<double>> m_ms;
};
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
