// A timed run of a backup at the size of a long-used workbench: 10,000 tasks and 1,000
// attachment files (100 MB in all by default) are exported to an archive and imported
// (overwrite) into a second, empty database. Run under /usr/bin/time -v to see the peak
// memory; it should stay the same when the files grow:
//   build-bench/bench/backup_bench          100 MB of files
//   build-bench/bench/backup_bench 400      400 MB of files
// Further arguments set the number of tasks, the length of each task's remark and the number
// of attachment files:
//   build-bench/bench/backup_bench 0 300000 200 0     a 300,000-task document, no files
//   build-bench/bench/backup_bench 20 10000 8 20000   20,000 small files
// Or it imports (merge) a given archive into an empty database, for crafted archives:
//   build-bench/bench/backup_bench import some.ombak
#include "core/backup/backup_service.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

namespace {

// The peak resident memory so far in kB (Linux), and a reset of it, so the export's peak and
// the import's peak can be told apart in one run.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void resetPeak()
{
    malloc_trim(0);  // what the export freed goes back to the system first
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

int kTasks = 10'000;
int kFiles = 1'000;
int kRemarkChars = 0;

// A database, preferences, attachment folder and backup service under one folder.
struct Device
{
    explicit Device(const QString &folder, const Clock &clock)
        : folder((QDir().mkpath(folder + QStringLiteral("/attachments")), folder)),
          db(std::make_unique<DatabaseExecutor>(folder + QStringLiteral("/ledra.sqlite3")), clock),
          prefs(folder + QStringLiteral("/prefs.json")),
          service(db, prefs, [] { return BackupAccountInfo{QStringLiteral("bench"), 1, false}; },
                  [this] { return std::optional<QString>(this->folder + QStringLiteral("/attachments")); },
                  [] { return QStringLiteral("bench+0"); })
    {
    }

    QString folder;
    AppDatabase db;
    PreferenceStore prefs;
    BackupService service;
};

void seed(Device &device, qint64 bytesPerFile)
{
    const QString files = device.folder + QStringLiteral("/attachments");
    QRandomGenerator random(42);
    QByteArray block(int(qMin<qint64>(bytesPerFile, 1 << 20)), Qt::Uninitialized);
    for (int i = 0; i < kFiles; ++i) {
        QFile file(files + QStringLiteral("/a%1.jpg").arg(i));
        file.open(QIODevice::WriteOnly);
        for (qint64 written = 0; written < bytesPerFile; written += block.size()) {
            random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            file.write(block.constData(), qMin<qint64>(block.size(), bytesPerFile - written));
        }
    }
    waitFor(device.db.run([files](SqlConnection &c) {
        c.transaction([&] {
            const QDateTime day(QDate(2024, 5, 15), QTime(9, 0));
            for (int i = 0; i < kTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(QStringLiteral("任务 %1").arg(i), TaskSource::oral, day,
                                                             day.addSecs(i * 60), TaskStatus::progress, TaskPriority::mid);
                task.remark = QStringLiteral("备注 %1").arg(i);
                if (kRemarkChars > 0)
                    task.remark = QStringLiteral("备注%1 ").arg(i).leftJustified(kRemarkChars, QChar(u'述'));
                insertRow(c, task);
            }
            for (int i = 0; i < kFiles; ++i) {
                AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("附件 %1.jpg").arg(i),
                                                                        files + QStringLiteral("/a%1.jpg").arg(i));
                row.taskId = qint64(i % std::max(kTasks, 1) + 1);
                insertRow(c, row);
            }
        });
    }));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "import") {
        TempHome home;
        FixedClock clock(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        Device target(home.filePath(QStringLiteral("target")), clock);
        QElapsedTimer timer;
        timer.start();
        QFuture<ImportResult> done = target.service.apply(QString::fromLocal8Bit(argv[2]), ImportStrategy::merge);
        try {
            const ImportResult result = waitFor(done);
            std::printf("imported in %lld ms: %d tasks added, %d skipped\n", static_cast<long long>(timer.elapsed()),
                        result.table(QStringLiteral("tasks")).added, result.table(QStringLiteral("tasks")).skipped);
        } catch (const std::exception &error) {
            std::printf("refused in %lld ms: %s\n", static_cast<long long>(timer.elapsed()), error.what());
        }
        std::printf("peak memory: %ld kB\n", peakKb());
        return 0;
    }
    const qint64 totalMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    if (argc > 2)
        kTasks = QByteArray(argv[2]).toInt();
    if (argc > 3)
        kRemarkChars = QByteArray(argv[3]).toInt();
    if (argc > 4)
        kFiles = QByteArray(argv[4]).toInt();
    const qint64 bytesPerFile = kFiles > 0 ? totalMb * 1024 * 1024 / kFiles : 0;
    TempHome home;
    FixedClock clock(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    Device source(home.filePath(QStringLiteral("source")), clock);
    Device target(home.filePath(QStringLiteral("target")), clock);
    seed(source, bytesPerFile);

    QElapsedTimer timer;
    timer.start();
    const ExportOutcome outcome = waitFor(source.service.exportAll());
    const qint64 exportMs = timer.restart();
    const long exportPeakKb = peakKb();
    resetPeak();
    const ImportResult result = waitFor(target.service.apply(outcome.archivePath, ImportStrategy::overwrite));
    const qint64 importMs = timer.elapsed();
    const long importPeakKb = peakKb();

    std::printf("files: %d x %lld bytes (%lld MB)\n", kFiles, static_cast<long long>(bytesPerFile),
                static_cast<long long>(totalMb));
    std::printf("archive: %lld bytes\n", static_cast<long long>(QFileInfo(outcome.archivePath).size()));
    std::printf("export: %lld ms\n", static_cast<long long>(exportMs));
    std::printf("import (overwrite): %lld ms, %d tasks, %d files restored\n", static_cast<long long>(importMs),
                result.table(QStringLiteral("tasks")).added, result.filesRestored);
    if (const QString keep = qEnvironmentVariable("LEDRA_BENCH_KEEP_ARCHIVE"); !keep.isEmpty())
        QFile::copy(outcome.archivePath, keep);
    std::printf("peak memory: export %ld kB, import %ld kB\n", exportPeakKb, importPeakKb);
    return 0;
}
