#include "task_reads.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "startup_probe_report.h"
#include "support/wait_for.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <vector>

namespace {

constexpr int kRounds = 5;

double median(std::vector<double> values)
{
    return summarizeFrameIntervals(std::move(values)).medianMs;
}

// Every live row, every column, as the C API hands it out; gives the row count.
int readRaw(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM tasks WHERE deleted_at IS NULL", -1, &statement, nullptr);
    int rows = 0;
    qint64 touched = 0;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int column = 0, n = sqlite3_column_count(statement); column < n; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                touched += sqlite3_column_int64(statement, column);
                break;
            case SQLITE_FLOAT:
                touched += qint64(sqlite3_column_double(statement, column));
                break;
            case SQLITE_TEXT:
                touched += sqlite3_column_text(statement, column)[0];
                touched += sqlite3_column_bytes(statement, column);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    return touched == -1 ? -1 : rows;  // keeps the reads from being optimised away
}

}  // namespace

TaskReadTimes timeTaskReads(const QString &databaseFile)
{
    TaskReadTimes times;
    std::vector<double> raw;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (int round = 0; round <= kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        times.rows = readRaw(db);
        if (round > 0)  // the first round warms the page cache
            raw.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    sqlite3_close(db);
    times.rawMs = median(raw);

    std::vector<double> app;
    AppDatabase database(std::make_unique<DatabaseExecutor>(databaseFile));
    waitFor(database.run([](SqlConnection &c) { return c.userVersion(); }));
    for (int round = 0; round <= kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The result is handed back through this thread's event loop (see AppDatabase::run), so
        // the wait runs it; its polling adds a little to the time.
        const size_t count = waitFor(database.taskDao().getActiveTasks()).size();
        Q_UNUSED(count);
        if (round > 0)
            app.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    times.appMs = median(app);
    return times;
}
