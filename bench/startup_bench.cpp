// Start-up of the real program at a clerk's volume: data folders with 1, 1,000 and 10,000
// tasks, the time from process start to the home screen's first frame that shows task rows
// and the run's peak RSS, next to a bare Qt Quick window listing the same rows and the raw
// SQLite read; then the frame times of paging through the largest list. See README.md.
#include "bare_list_window.h"
#include "child_run.h"
#include "startup_data.h"
#include "task_reads.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Settings
{
    QString program;
    QList<int> taskCounts;
    QStringList windows;
    int runs = 3;
    int timeoutS = 240;
    bool scroll = true;
    QString workDir;
};

// One kind of start (program or bare window) at one window size and task count.
struct Starts
{
    std::vector<ChildRun> runs;
};

void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void out(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    return summarizeFrameIntervals(std::move(values)).medianMs;
}

std::vector<double> rowsTimes(const Starts &starts)
{
    std::vector<double> times;
    for (const ChildRun &run : starts.runs) {
        if (const auto ms = run.msTo(QStringLiteral("first rows frame")))
            times.push_back(*ms);
    }
    return times;
}

double medianRssMb(const Starts &starts)
{
    std::vector<double> rss;
    for (const ChildRun &run : starts.runs)
        rss.push_back(double(run.peakRssKb) / 1024.0);
    return median(rss);
}

// "812 ms (801-830)", or why there was no frame with rows.
QString describeTime(const Starts &starts, int timeoutS)
{
    const std::vector<double> times = rowsTimes(starts);
    if (!times.empty()) {
        const auto [low, high] = std::minmax_element(times.begin(), times.end());
        QString text =
            QStringLiteral("%1 ms (%2-%3)").arg(median(times), 0, 'f', 0).arg(*low, 0, 'f', 0).arg(*high, 0, 'f', 0);
        if (times.size() < starts.runs.size())
            text += QStringLiteral(" in %1 of %2").arg(times.size()).arg(starts.runs.size());
        return text;
    }
    const ChildRun &run = starts.runs.front();
    QString why =
        run.end == ChildRun::End::timeout ? QStringLiteral("none in %1 s").arg(timeoutS) : QStringLiteral("no rows");
    if (const auto home = run.msTo(QStringLiteral("first home frame")))
        why += QStringLiteral(", home %1 ms").arg(*home, 0, 'f', 0);
    return why;
}

QString ratio(double a, double b)
{
    return b > 0 && a > 0 ? QStringLiteral("%1x").arg(a / b, 0, 'f', 2) : QStringLiteral("-");
}

QString describeRun(const ChildRun &run)
{
    const auto rows = run.msTo(QStringLiteral("first rows frame"));
    QString text = QStringLiteral("%1, peak %2 MB")
                       .arg(rows ? QStringLiteral("rows at %1 ms").arg(*rows, 0, 'f', 0) : QStringLiteral("no rows"))
                       .arg(run.peakRssKb / 1024);
    // A program that closed itself (the probe closes the window when it is done) must end
    // cleanly; a crash on the way out would otherwise pass unseen.
    if (run.end == ChildRun::End::quit && run.termSignal != 0)
        text += QStringLiteral(", ENDED BY SIGNAL %1").arg(run.termSignal);
    else if (run.end == ChildRun::End::quit && run.exitCode != 0)
        text += QStringLiteral(", EXIT CODE %1").arg(run.exitCode);
    return text;
}

QString describeScroll(const ChildRun &run)
{
    const ProbeLine *line = run.line(QStringLiteral("scroll done"));
    if (!line) {
        const ProbeLine *failed = run.line(QStringLiteral("scroll failed"));
        return failed ? QStringLiteral("failed: %1").arg(failed->values.value(QStringLiteral("reason")))
                      : QStringLiteral("no scroll (no rows)");
    }
    const double covered = line->values.value(QStringLiteral("covered")).toDouble();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(line->values.value(QStringLiteral("frames")), 8)
        .arg(line->values.value(QStringLiteral("median_ms")) + QStringLiteral(" ms"), 11)
        .arg(line->values.value(QStringLiteral("worst_ms")) + QStringLiteral(" ms"), 11)
        .arg(QStringLiteral("%1 %").arg(covered * 100, 0, 'f', 0), 8)
        .arg(QStringLiteral("%1 MB").arg(run.peakRssKb / 1024), 9);
}

// The data folders and the starts made on copies of them.
class Bench
{
public:
    explicit Bench(Settings settings) : m_settings(std::move(settings))
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (int count : m_settings.taskCounts) {
            const QString folder = m_settings.workDir + QStringLiteral("/template-%1").arg(count);
            QDir(folder).removeRecursively();
            progress(QStringLiteral("making a data folder with %1 tasks").arg(count));
            makeDataFolder(folder, count, now);
            m_templates[count] = folder;
        }
        QDir().mkpath(m_settings.workDir + QStringLiteral("/logs"));
    }

    void printHeader() const;
    void printReads() const;
    void printStarts(const QString &window) const;
    void printScroll() const;

private:
    enum class Kind { program, bare };

    // One start on a fresh copy of the folder with that many tasks; its error output is kept
    // in logs/.
    ChildRun start(Kind kind, int count, const QString &window, const QString &probe, int extraTimeoutS = 0) const;

    Settings m_settings;
    std::map<int, QString> m_templates;
    mutable int m_starts = 0;
};

void Bench::printHeader() const
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    out(QStringLiteral("program: %1").arg(m_settings.program));
    out(QStringLiteral("platform: %1, Qt Quick backend: %2, %3 runs a case (median, min-max)")
            .arg(platform.isEmpty() ? QStringLiteral("xcb (default)") : platform,
                 backend.isEmpty() ? QStringLiteral("default") : backend)
            .arg(m_settings.runs));
}

void Bench::printReads() const
{
    out(QString());
    out(QStringLiteral("Reading the live tasks (median of 5 reads)"));
    out(QStringLiteral("%1 %2 %3 %4")
            .arg(QStringLiteral("tasks"), 7)
            .arg(QStringLiteral("raw C API"), 12)
            .arg(QStringLiteral("TaskDao"), 12)
            .arg(QStringLiteral("TaskDao/raw"), 12));
    for (const auto &[count, folder] : m_templates) {
        const TaskReadTimes reads = timeTaskReads(databaseFileOf(folder));
        out(QStringLiteral("%1 %2 %3 %4")
                .arg(reads.rows, 7)
                .arg(QStringLiteral("%1 ms").arg(reads.rawMs, 0, 'f', 2), 12)
                .arg(QStringLiteral("%1 ms").arg(reads.appMs, 0, 'f', 2), 12)
                .arg(ratio(reads.appMs, reads.rawMs), 12));
    }
}

ChildRun Bench::start(Kind kind, int count, const QString &window, const QString &probe, int extraTimeoutS) const
{
    const QString home = m_settings.workDir + QStringLiteral("/run");
    QDir(home).removeRecursively();
    for (const char *folder : {"/support", "/documents", "/temp"})
        QDir().mkpath(home + QLatin1String(folder));
    const QDir support(m_templates.at(count) + QStringLiteral("/support"));
    for (const QString &name : support.entryList(QDir::Files))
        QFile::copy(support.filePath(name), home + QStringLiteral("/support/") + name);

    const QString kindName = kind == Kind::program ? QStringLiteral("program") : QStringLiteral("bare");
    ChildCommand command;
    command.environment << QStringLiteral("LEDRA_HOME=") + home << QStringLiteral("OMBREL_STARTUP_PROBE=") + probe
                        << QStringLiteral("OMBREL_STARTUP_PROBE_WINDOW=") + window;
    command.errorLog = m_settings.workDir
                       + QStringLiteral("/logs/%1-%2-%3-%4-%5.log")
                             .arg(++m_starts, 3, 10, QLatin1Char('0'))
                             .arg(kindName, window)
                             .arg(count)
                             .arg(probe);
    command.timeoutMs = (m_settings.timeoutS + extraTimeoutS) * 1000;
    if (kind == Kind::program) {
        command.program = m_settings.program;
    } else {
        command.program = QCoreApplication::applicationFilePath();
        command.arguments = {QStringLiteral("--bare-window"), databaseFileOf(home)};
    }
    ChildRun run = runChild(command);
    progress(QStringLiteral("%1, %2 tasks, %3: %4").arg(window).arg(count).arg(kindName, describeRun(run)));
    return run;
}

void Bench::printStarts(const QString &window) const
{
    std::map<int, Starts> program;
    std::map<int, Starts> bare;
    for (int count : m_settings.taskCounts) {
        // Alternating, so that a change in the machine's load falls on both.
        for (int round = 0; round < m_settings.runs; ++round) {
            program[count].runs.push_back(start(Kind::program, count, window, QStringLiteral("1")));
            bare[count].runs.push_back(start(Kind::bare, count, window, QStringLiteral("1")));
        }
    }
    out(QString());
    out(QStringLiteral("Start-up at %1: process start to the first frame with task rows; peak RSS").arg(window));
    out(QStringLiteral("%1  %2 %3  %4 %5  %6 %7")
            .arg(QStringLiteral("tasks"), 7)
            .arg(QStringLiteral("program"), -28)
            .arg(QStringLiteral("RSS"), 8)
            .arg(QStringLiteral("bare window"), -20)
            .arg(QStringLiteral("RSS"), 8)
            .arg(QStringLiteral("time/bare"), 10)
            .arg(QStringLiteral("RSS/bare"), 9));
    for (int count : m_settings.taskCounts) {
        out(QStringLiteral("%1  %2 %3  %4 %5  %6 %7")
                .arg(count, 7)
                .arg(describeTime(program[count], m_settings.timeoutS), -28)
                .arg(QStringLiteral("%1 MB").arg(medianRssMb(program[count]), 0, 'f', 0), 8)
                .arg(describeTime(bare[count], m_settings.timeoutS), -20)
                .arg(QStringLiteral("%1 MB").arg(medianRssMb(bare[count]), 0, 'f', 0), 8)
                .arg(ratio(median(rowsTimes(program[count])), median(rowsTimes(bare[count]))), 10)
                .arg(ratio(medianRssMb(program[count]), medianRssMb(bare[count])), 9));
    }
    const int least = m_settings.taskCounts.front();
    const int most = m_settings.taskCounts.back();
    if (most == least)
        return;
    out(QStringLiteral("%1 vs %2 tasks: program %3 the time, %4 the RSS; bare window %5 the time, %6 the RSS")
            .arg(most)
            .arg(least)
            .arg(ratio(median(rowsTimes(program[most])), median(rowsTimes(program[least]))),
                 ratio(medianRssMb(program[most]), medianRssMb(program[least])),
                 ratio(median(rowsTimes(bare[most])), median(rowsTimes(bare[least]))),
                 ratio(medianRssMb(bare[most]), medianRssMb(bare[least]))));
}

void Bench::printScroll() const
{
    const int most = m_settings.taskCounts.back();
    const QString window = m_settings.windows.front();
    // The scroll itself stops after two minutes (see StartupProbe).
    const ChildRun p = start(Kind::program, most, window, QStringLiteral("scroll"), 150);
    const ChildRun b = start(Kind::bare, most, window, QStringLiteral("scroll"), 150);
    out(QString());
    out(QStringLiteral("Paging through all %1 tasks at %2, one screenful a frame: frame intervals")
            .arg(most)
            .arg(window));
    out(QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QString(), -12)
            .arg(QStringLiteral("frames"), 8)
            .arg(QStringLiteral("median"), 11)
            .arg(QStringLiteral("worst"), 11)
            .arg(QStringLiteral("covered"), 8)
            .arg(QStringLiteral("peak RSS"), 9));
    out(QStringLiteral("%1 %2").arg(QStringLiteral("program"), -12).arg(describeScroll(p)));
    out(QStringLiteral("%1 %2").arg(QStringLiteral("bare window"), -12).arg(describeScroll(b)));
}

QString defaultProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../out/Ombrel");
    if (QFileInfo::exists(beside))
        return QFileInfo(beside).canonicalFilePath();
    return QStringLiteral(OMBREL_PATH);
}

QList<int> parseCounts(const QString &text)
{
    QList<int> counts;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int count = part.trimmed().toInt();
        if (count > 0)
            counts.append(count);
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

}  // namespace

int main(int argc, char **argv)
{
    // The bench starts itself with this argument for the bare window.
    if (argc == 3 && QByteArray(argv[1]) == "--bare-window") {
        QGuiApplication application(argc, argv);
        return runBareListWindow(QString::fromLocal8Bit(argv[2]));
    }

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the program's start-up at 1, 1,000 and 10,000 tasks."));
    parser.addHelpOption();
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Ombrel to start."),
                                           QStringLiteral("path"), defaultProgram());
    const QCommandLineOption tasksOption(QStringLiteral("tasks"), QStringLiteral("Task counts, comma-separated."),
                                         QStringLiteral("counts"), QStringLiteral("1,1000,10000"));
    const QCommandLineOption windowsOption(QStringLiteral("windows"),
                                           QStringLiteral("Window sizes, comma-separated; the first is scrolled."),
                                           QStringLiteral("sizes"), QStringLiteral("400x860,1440x900"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Starts a case."), QStringLiteral("n"),
                                        QStringLiteral("3"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"), QStringLiteral("Seconds a start may take."),
                                           QStringLiteral("s"), QStringLiteral("240"));
    const QCommandLineOption noScrollOption(QStringLiteral("no-scroll"), QStringLiteral("Skip the scroll."));
    const QCommandLineOption keepOption(
        QStringLiteral("keep"), QStringLiteral("Make the data folders there and keep them."), QStringLiteral("folder"));
    parser.addOptions(
        {programOption, tasksOption, windowsOption, runsOption, timeoutOption, noScrollOption, keepOption});
    parser.process(application);

    Settings settings;
    settings.program = parser.value(programOption);
    settings.taskCounts = parseCounts(parser.value(tasksOption));
    for (const QString &window : parser.value(windowsOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!parseWindowSize(window)) {
            progress(QStringLiteral("not a window size: %1").arg(window));
            return 2;
        }
        settings.windows.append(window.trimmed());
    }
    settings.runs = std::max(1, parser.value(runsOption).toInt());
    settings.timeoutS = std::max(1, parser.value(timeoutOption).toInt());
    settings.scroll = !parser.isSet(noScrollOption);
    if (settings.taskCounts.isEmpty() || settings.windows.isEmpty() || !QFileInfo(settings.program).isExecutable()) {
        progress(QStringLiteral("nothing to run, or no program at %1").arg(settings.program));
        return 2;
    }

    std::unique_ptr<QTemporaryDir> temporary;
    if (parser.isSet(keepOption)) {
        settings.workDir = QFileInfo(parser.value(keepOption)).absoluteFilePath();
        QDir().mkpath(settings.workDir);
    } else {
        temporary = std::make_unique<QTemporaryDir>();
        settings.workDir = temporary->path();
    }
    // Without a display the runs go to the offscreen platform; either way the program and
    // the bare window get the same platform and backend.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Bench bench(settings);
    bench.printHeader();
    bench.printReads();
    for (const QString &window : settings.windows)
        bench.printStarts(window);
    if (settings.scroll)
        bench.printScroll();
    return 0;
}
