// A timed run of a first pull: a device signs in to an account whose tasks document on the
// stand-in service (loopback) holds N tasks (30,000 by default) and pulls them into its empty
// database. Next to it, the same rows written into an empty database in one transaction, as
// the plain inserts of the typed layer that TaskDao writes with and through TaskDao's guarded
// upsert of pulled records, and the ratios:
//   build-bench/bench/sync_pull_bench            30,000 tasks, three runs
//   build-bench/bench/sync_pull_bench 10000 5    10,000 tasks, five runs
// It prints, per run and as the median: the two writes, the pull (from signing in until the
// pulled rows are written and the pass is over) and the first pass until the status says
// synced; per run also the parts of a pull alone: fetching the documents, and applying the
// tasks document with nothing watching.
#include "core/sync/sync_device.h"

#include "core/db/tasks_table.h"
#include "core/sync/sync_record_codec.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kBenchUser = QStringLiteral("clerk");
const QString kBenchPassword = QStringLiteral("secret1");

// Tasks as a clerk's table holds them: a title, a remark, a category and department, times.
std::vector<TasksCompanion> benchTasks(int count)
{
    const QDateTime base(QDate(2026, 1, 5), QTime(9, 0));
    const QStringList categories{QStringLiteral("公文"), QStringLiteral("会议"), QStringLiteral("督办")};
    std::vector<TasksCompanion> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QDateTime deadline = base.addDays(i % 400).addSecs(3600 * (i % 9));
        TasksCompanion task = TasksCompanion::insert(
            QStringLiteral("关于第 %1 批材料的报送").arg(i), TaskSource::document, deadline.addDays(-3), deadline,
            i % 5 == 0 ? TaskStatus::done : TaskStatus::progress, TaskPriority::mid);
        task.id = i + 1;
        task.remark = QStringLiteral("按要求整理后报送办公室，抄送相关科室 %1").arg(i);
        task.category = categories[i % categories.size()];
        task.department = QStringLiteral("综合科");
        task.createdAt = base.addSecs(i);
        task.updatedAt = base.addSecs(i);
        rows.push_back(task);
    }
    return rows;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The rows written into an empty database in one transaction, as plain inserts or through
// TaskDao's guarded upsert of pulled records (which looks for a newer local row first);
// milliseconds.
double insertOnce(const std::vector<TasksCompanion> &rows, bool guarded)
{
    TempHome home;
    AppDatabase db(std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("insert.sqlite3"))));
    waitFor(db.run([](SqlConnection &c) { return selectRows<TasksTable>(c, QStringLiteral("LIMIT 1")).size(); }));
    QElapsedTimer timer;
    timer.start();
    waitFor(db.run([&rows, guarded](SqlConnection &c) {
        c.transaction([&] {
            for (const TasksCompanion &row : rows) {
                if (guarded)
                    TaskDao::upsertTaskFromSync(c, row, row.id.value(), row.updatedAt.value());
                else
                    insertRow(c, row);
            }
        });
    }));
    return double(timer.nsecsElapsed()) / 1e6;
}

// The parts of a pull alone: fetching the documents over loopback, and applying the tasks
// document to an empty database with nothing watching; milliseconds.
std::pair<double, double> partsOnce(StandInService &service, size_t expected)
{
    SyncDevice device(service, QDateTime::currentDateTime());
    device.engine.reset();
    // Without an engine, nothing of this device's stands in the way of the account.
    device.auth->setAccountGate([](const QString &) { return QtFuture::makeReadyFuture(std::optional<QString>()); });
    if (waitFor(device.auth->login(kBenchUser, kBenchPassword)))
        qFatal("signing in to the stand-in failed");
    QElapsedTimer timer;
    timer.start();
    const SyncDocuments documents = waitFor(device.api->pull());
    const double fetched = double(timer.nsecsElapsed()) / 1e6;
    const QString text = syncDocumentText(documents, QStringLiteral("work_tasks_data")).value_or(QString());
    waitFor(
        device.db.run([](SqlConnection &c) { return selectRows<TasksTable>(c, QStringLiteral("LIMIT 1")).size(); }));
    timer.restart();
    const AppliedRecords applied = waitFor(applyTaskRecords(device.db, text, QDateTime::currentDateTime(), {}));
    const double written = double(timer.nsecsElapsed()) / 1e6;
    if (size_t(applied.written) != expected)
        qFatal("the apply wrote %d of %zu tasks", applied.written, expected);
    return {fetched, written};
}

struct PullTimes
{
    double pulled = 0;
    double synced = 0;
};

PullTimes pullOnce(StandInService &service, size_t expected)
{
    SyncDevice device(service, QDateTime::currentDateTime());
    waitFor(
        device.db.run([](SqlConnection &c) { return selectRows<TasksTable>(c, QStringLiteral("LIMIT 1")).size(); }));
    bool busySeen = false;
    QElapsedTimer timer;
    timer.start();
    if (waitFor(device.auth->login(kBenchUser, kBenchPassword)))
        qFatal("signing in to the stand-in failed");
    const bool pulled = spinUntil(
        [&] {
            busySeen = busySeen || device.engine->isBusy();
            const SyncPhase phase = device.status.state().phase;
            return phase == SyncPhase::pushing || phase == SyncPhase::synced || phase == SyncPhase::offline
                   || (busySeen && !device.engine->isBusy());
        },
        600'000);
    PullTimes times;
    times.pulled = double(timer.nsecsElapsed()) / 1e6;
    // A pass the engine refused (its status says why) never comes.
    if (!pulled)
        qFatal("the first pass did not come: %s", qPrintable(device.status.state().lastError.value_or(QString())));
    if (!pulled || !device.settle())
        qFatal("the first pass did not finish");
    times.synced = double(timer.nsecsElapsed()) / 1e6;
    const size_t rows = device.tasks().size();
    if (rows != expected)
        qFatal("the pull wrote %zu of %zu tasks", rows, expected);
    return times;
}

}  // namespace

int main(int argc, char **argv)
{
    // The account's devices keep Beijing time, as the tests' do: a device in another zone
    // pauses its sync instead of pulling.
    qputenv("TZ", "Asia/Shanghai");
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 30'000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    const std::vector<TasksCompanion> rows = benchTasks(count);
    StandInService service;
    if (!service.start())
        qFatal("the stand-in service could not listen");
    service.seedAccount(kBenchUser, kBenchPassword);
    {
        // The service's document: the same rows as this program encodes them.
        TempHome home;
        AppDatabase db(std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("source.sqlite3"))));
        waitFor(db.run([&rows](SqlConnection &c) {
            c.transaction([&] {
                for (const TasksCompanion &row : rows)
                    insertRow(c, row);
            });
        }));
        const QString document = encodeTasks(waitFor(db.taskDao().getAllTasks()));
        service.putDocument(kBenchUser, QStringLiteral("work_tasks_data"), document);
        std::printf("%d tasks, a document of %.1f MB\n", count, double(document.toUtf8().size()) / 1e6);
    }

    std::vector<double> inserts, upserts, pulls, synced;
    for (int run = 0; run < runs; ++run) {
        inserts.push_back(insertOnce(rows, false));
        upserts.push_back(insertOnce(rows, true));
        const auto [fetched, applied] = partsOnce(service, size_t(count));
        std::printf("run %d: fetching the documents %.0f ms, applying the tasks alone %.0f ms\n", run + 1, fetched,
                    applied);
        const PullTimes times = pullOnce(service, size_t(count));
        pulls.push_back(times.pulled);
        synced.push_back(times.synced);
        std::printf("run %d: insert %.0f ms, guarded upsert %.0f ms, pull %.0f ms, first pass until synced %.0f ms\n",
                    run + 1, inserts.back(), upserts.back(), pulls.back(), synced.back());
    }
    const double insert = median(inserts);
    const double upsert = median(upserts);
    const double pull = median(pulls);
    std::printf("median: insert %.0f ms, guarded upsert %.0f ms, pull %.0f ms (%.2fx the insert, %.2fx the upsert), "
                "until synced %.0f ms (%.2fx the insert)\n",
                insert, upsert, pull, pull / insert, pull / upsert, median(synced), median(synced) / insert);
    return 0;
}
