// A timed run of a backup at the size of a long-used workbench: 10,000 tasks and 1,000
// attachment files (100 MB in all by default) are exported to an archive and imported
// (overwrite) into an empty database, side by side with `zip -0` of the same bytes (the
// archive's entries, unpacked) and `unzip` of the same archive, a few rounds in turn:
//   build-bench/bench/backup_bench                100 MB of files, 5 rounds
//   build-bench/bench/backup_bench 400            400 MB of files
// Further arguments set the number of tasks, the length of each task's remark, the number of
// attachment files and the number of rounds:
//   build-bench/bench/backup_bench 0 300000 200 0     a 300,000-task document, no files
//   build-bench/bench/backup_bench 20 10000 8 20000   20,000 small files
// Each export and each import runs in a process of its own, so the peak memory printed for
// each (the kernel's high-water mark of that process, never reset) is that phase's alone;
// zip and unzip are measured the same way.
// LEDRA_BENCH_BEFORE=<another build of this tool> runs that build's export and import in the
// same rounds, for a before and after measured side by side.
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
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The peak resident memory of this process so far in kB (Linux).
long backupBenchPeakKb()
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

// Waits for the future in the event loop, asleep until it ends (the loop of the test
// helpers polls, which would take a core from the work being timed).
template<class T>
T backupBenchFinish(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.result();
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
          service(
              db, prefs,
              [] {
                  return BackupAccountInfo{QStringLiteral("bench"), 1, false};
              },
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
                TasksCompanion task =
                    TasksCompanion::insert(QStringLiteral("任务 %1").arg(i), TaskSource::oral, day, day.addSecs(i * 60),
                                           TaskStatus::progress, TaskPriority::mid);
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

const QDateTime kBenchNow(QDate(2024, 5, 15), QTime(10, 0));

// `backup_bench export-once <device folder> <archive>`: exports the device's data and moves
// the archive to the given path.
int exportOnce(const QString &folder, const QString &archive)
{
    TempHome home;
    FixedClock clock(kBenchNow);
    Device source(folder, clock);
    QElapsedTimer timer;
    timer.start();
    const ExportOutcome outcome = backupBenchFinish(source.service.exportAll());
    const qint64 ms = timer.elapsed();
    QFile::remove(archive);
    QFile::rename(outcome.archivePath, archive);
    std::printf("ms=%lld peakKb=%ld\n", static_cast<long long>(ms), backupBenchPeakKb());
    return 0;
}

// `backup_bench import-once <archive> <device folder>`: imports the archive (overwrite) into
// a new, empty device in the folder.
int importOnce(const QString &archive, const QString &folder)
{
    TempHome home;
    FixedClock clock(kBenchNow);
    Device target(folder, clock);
    QElapsedTimer timer;
    timer.start();
    const ImportResult result = backupBenchFinish(target.service.apply(archive, ImportStrategy::overwrite));
    const qint64 ms = timer.elapsed();
    std::printf("ms=%lld peakKb=%ld tasks=%d files=%d\n", static_cast<long long>(ms), backupBenchPeakKb(),
                result.table(QStringLiteral("tasks")).added, result.filesRestored);
    return 0;
}

int importCrafted(const QString &archive)
{
    TempHome home;
    FixedClock clock(kBenchNow);
    Device target(home.filePath(QStringLiteral("target")), clock);
    QElapsedTimer timer;
    timer.start();
    try {
        const ImportResult result = backupBenchFinish(target.service.apply(archive, ImportStrategy::merge));
        std::printf("imported in %lld ms: %d tasks added, %d skipped\n", static_cast<long long>(timer.elapsed()),
                    result.table(QStringLiteral("tasks")).added, result.table(QStringLiteral("tasks")).skipped);
    } catch (const std::exception &error) {
        std::printf("refused in %lld ms: %s\n", static_cast<long long>(timer.elapsed()), error.what());
    }
    std::printf("peak memory: %ld kB\n", backupBenchPeakKb());
    return 0;
}

// One finished child process: its wall time, its peak memory and what it printed.
struct BenchChild
{
    double wallMs = 0;
    long peakKb = 0;
    int exitCode = -1;
    QByteArray output;

    // The value of "name=" in the output, when it printed one.
    std::optional<long long> value(const char *name) const
    {
        const QByteArray key = QByteArray(name) + '=';
        for (const QByteArray &word : output.simplified().split(' ')) {
            if (word.startsWith(key))
                return word.mid(key.size()).toLongLong();
        }
        return std::nullopt;
    }
};

// Runs the program with the arguments in the folder (its output collected, its errors passed
// through) and waits for it; the kernel's accounting gives its peak memory.
BenchChild runBenchChild(const QString &folder, const QStringList &arguments)
{
    std::vector<QByteArray> args;
    for (const QString &argument : arguments)
        args.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const QByteArray directory = QFile::encodeName(folder);

    BenchChild child;
    int out[2];
    if (pipe(out) != 0)
        return child;
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        if (chdir(directory.constData()) == 0)
            execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        child.output.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    child.peakKb = usage.ru_maxrss;
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return child;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct PhaseFigures
{
    std::vector<double> ms;
    long peakKb = 0;

    void add(double value, long peak)
    {
        ms.push_back(value);
        peakKb = std::max(peakKb, peak);
    }
};

void printPhase(const char *name, const PhaseFigures &figures)
{
    const auto [low, high] = std::minmax_element(figures.ms.cbegin(), figures.ms.cend());
    std::printf("%-28s median %7.0f ms  (%.0f-%.0f)  peak %6ld kB\n", name, median(figures.ms), *low, *high,
                figures.peakKb);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "import" && argc > 2)
        return importCrafted(QString::fromLocal8Bit(argv[2]));
    if (mode == "export-once" && argc > 3)
        return exportOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (mode == "import-once" && argc > 3)
        return importOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const qint64 totalMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    if (argc > 2)
        kTasks = QByteArray(argv[2]).toInt();
    if (argc > 3)
        kRemarkChars = QByteArray(argv[3]).toInt();
    if (argc > 4)
        kFiles = QByteArray(argv[4]).toInt();
    const int rounds = argc > 5 ? std::max(1, QByteArray(argv[5]).toInt()) : 5;
    const qint64 bytesPerFile = kFiles > 0 ? totalMb * 1024 * 1024 / kFiles : 0;
    TempHome home;
    const QString sourceFolder = home.filePath(QStringLiteral("source"));
    {
        FixedClock clock(kBenchNow);
        Device source(sourceFolder, clock);
        seed(source, bytesPerFile);
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QString archive = home.filePath(QStringLiteral("export.ombak"));
    // The same bytes as plain files, for zip -0 (unpacked from a first, untimed export).
    const QString unpacked = home.filePath(QStringLiteral("unpacked"));
    const QString zipped = home.filePath(QStringLiteral("zipped.zip"));
    const QString unzipped = home.filePath(QStringLiteral("unzipped"));
    const QString imported = home.filePath(QStringLiteral("imported"));
    if (runBenchChild(home.path(), {self, QStringLiteral("export-once"), sourceFolder, archive}).exitCode != 0
        || runBenchChild(home.path(),
                         {QStringLiteral("unzip"), QStringLiteral("-q"), archive, QStringLiteral("-d"), unpacked})
                   .exitCode
               != 0) {
        std::fprintf(stderr, "the first export or its unpacking failed (are zip and unzip installed?)\n");
        return 1;
    }

    // Another build of this tool (LEDRA_BENCH_BEFORE), run in the same rounds, for a before
    // and after measured side by side.
    struct Build
    {
        QString name;
        QString program;
        PhaseFigures exportRun, importRun;
        std::vector<double> exportRatios, importRatios;
    };
    std::vector<Build> builds{{QStringLiteral("this build"), self, {}, {}, {}, {}}};
    if (const QString before = qEnvironmentVariable("LEDRA_BENCH_BEFORE"); !before.isEmpty())
        builds.insert(builds.begin(),
                      Build{QStringLiteral("before"), QFileInfo(before).absoluteFilePath(), {}, {}, {}, {}});
    PhaseFigures zipRun, unzipRun;
    int tasks = 0;
    int files = 0;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(zipped);
        const BenchChild zip =
            runBenchChild(unpacked, {QStringLiteral("zip"), QStringLiteral("-0"), QStringLiteral("-q"),
                                     QStringLiteral("-r"), QStringLiteral("-X"), zipped, QStringLiteral("backup.json"),
                                     QStringLiteral("checksum.txt"), QStringLiteral("files")});
        QDir(unzipped).removeRecursively();
        const BenchChild unzip = runBenchChild(
            home.path(), {QStringLiteral("unzip"), QStringLiteral("-q"), archive, QStringLiteral("-d"), unzipped});
        if (zip.exitCode != 0 || unzip.exitCode != 0) {
            std::fprintf(stderr, "round %d: zip %d, unzip %d\n", round, zip.exitCode, unzip.exitCode);
            return 1;
        }
        zipRun.add(zip.wallMs, zip.peakKb);
        unzipRun.add(unzip.wallMs, unzip.peakKb);
        std::printf("round %d: zip -0 %.0f ms, unzip %.0f ms", round + 1, zip.wallMs, unzip.wallMs);
        for (Build &build : builds) {
            const QString roundArchive = home.filePath(QStringLiteral("round.ombak"));
            const BenchChild exported =
                runBenchChild(home.path(), {build.program, QStringLiteral("export-once"), sourceFolder, roundArchive});
            QDir(imported).removeRecursively();
            // Each build imports the same archive, the one zip and unzip are measured on.
            const BenchChild import =
                runBenchChild(home.path(), {build.program, QStringLiteral("import-once"), archive, imported});
            if (exported.exitCode != 0 || import.exitCode != 0 || !exported.value("ms") || !import.value("ms")) {
                std::fprintf(stderr, "\nround %d (%s) failed: export %d, import %d\n", round, qPrintable(build.name),
                             exported.exitCode, import.exitCode);
                return 1;
            }
            tasks = int(import.value("tasks").value_or(0));
            files = int(import.value("files").value_or(0));
            build.exportRun.add(double(*exported.value("ms")), exported.peakKb);
            build.importRun.add(double(*import.value("ms")), import.peakKb);
            build.exportRatios.push_back(double(*exported.value("ms")) / zip.wallMs);
            build.importRatios.push_back(double(*import.value("ms")) / unzip.wallMs);
            std::printf("; %s: export %lld ms (%.2fx), import %lld ms (%.2fx)", qPrintable(build.name),
                        *exported.value("ms"), build.exportRatios.back(), *import.value("ms"),
                        build.importRatios.back());
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    std::printf("\n%d tasks, %d files x %lld bytes (%lld MB); archive %lld bytes; %d rounds\n", kTasks, kFiles,
                static_cast<long long>(bytesPerFile), static_cast<long long>(totalMb),
                static_cast<long long>(QFileInfo(archive).size()), rounds);
    printPhase("zip -0 of the same bytes", zipRun);
    printPhase("unzip of the same archive", unzipRun);
    for (const Build &build : builds) {
        printPhase(qPrintable(QStringLiteral("export (%1)").arg(build.name)), build.exportRun);
        printPhase(qPrintable(QStringLiteral("import (%1)").arg(build.name)), build.importRun);
        std::printf("%-28s export / zip -0 median %.2fx, import / unzip median %.2fx\n",
                    qPrintable(QStringLiteral("ratios (%1)").arg(build.name)), median(build.exportRatios),
                    median(build.importRatios));
    }
    std::printf("the imports restored %d tasks and %d files\n", tasks, files);
    std::printf("(export and import: the operation's own time in its process; zip and unzip: the whole process; "
                "peak: each process's high-water mark)\n");
    if (const QString keep = qEnvironmentVariable("LEDRA_BENCH_KEEP_ARCHIVE"); !keep.isEmpty())
        QFile::copy(archive, keep);
    return 0;
}
