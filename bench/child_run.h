#pragma once

#include "startup_probe_report.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One timed start of a program that prints probe lines (startup_probe_report.h).
struct ChildCommand
{
    QString program;
    QStringList arguments;
    // NAME=value pairs added to (or replacing in) this process's environment.
    QStringList environment;
    // The program's error output goes there.
    QString errorLog;
    int timeoutMs = 240'000;
    // After the home screen's first frame, a program that has used under 5 % of one core
    // for this long is stopped: it has shown all it is going to.
    int idleMs = 3'000;
};

struct ChildRun
{
    enum class End { quit, idle, timeout, failedToStart };

    End end = End::failedToStart;
    int exitCode = -1;
    // The signal that ended the program, 0 when it exited by itself (a program the bench
    // stopped, idle or out of time, ends by the bench's SIGKILL).
    int termSignal = 0;
    // The monotonic clock (µs) just before the program was started.
    qint64 startClockUs = 0;
    std::vector<ProbeLine> lines;
    // Of the whole run, from the kernel's accounting at exit.
    qint64 peakRssKb = 0;

    // Milliseconds from the start to the event's line, when the program printed it.
    std::optional<double> msTo(const QString &event) const;
    const ProbeLine *line(const QString &event) const;
};

ChildRun runChild(const ChildCommand &command);
