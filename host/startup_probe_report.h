#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The lines the start-up probe prints and bench/startup_bench reads, one event a line:
//   Ombrel: first rows frame 1234 ms clock_us=81234567 row=tl-row-17
// The milliseconds count from the process's start (for a reader); clock_us is the
// monotonic clock, which the bench compares with the time it started the process.
struct ProbeLine
{
    QString event;
    qint64 sinceStartMs = 0;
    qint64 clockUs = 0;
    QMap<QString, QString> values;

    bool operator==(const ProbeLine &) const = default;
};

QString formatProbeLine(const ProbeLine &line);
// Nothing for any other output of the program.
std::optional<ProbeLine> parseProbeLine(QStringView text);

// "400x860"; nothing for anything else or a side below 1.
std::optional<QSize> parseWindowSize(QStringView text);

// Frame intervals in milliseconds, summed up; all zero for no intervals.
struct FrameStats
{
    int frames = 0;
    double medianMs = 0;
    double worstMs = 0;
};
FrameStats summarizeFrameIntervals(std::vector<double> intervalsMs);
