/*
 * Writes a probe event as one line of text and reads such lines back, so that they can be picked
 * out of other output. Formatting and parsing have to change together, since the pattern spells
 * out the prefix and field order that the formatter produces. The helpers beside them read a
 * window size and reduce frame times to a median and a worst value.
 */
#include "startup_probe_report.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("Ombrel: ");

}  // namespace

QString formatProbeLine(const ProbeLine &line)
{
    QString text = kPrefix + line.event + QStringLiteral(" %1 ms clock_us=%2").arg(line.sinceStartMs).arg(line.clockUs);
    // Pairs come out in key order and unescaped: a value has to be non-empty and free of spaces to
    // be read back.
    for (auto it = line.values.cbegin(); it != line.values.cend(); ++it)
        text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value();
    return text;
}

std::optional<ProbeLine> parseProbeLine(QStringView text)
{
    static const QRegularExpression shape(
        QStringLiteral("^Ombrel: ([a-z ]+) (-?\\d+) ms clock_us=(\\d+)((?: [a-z_]+=\\S+)*)$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    ProbeLine line;
    line.event = match.captured(1);
    line.sinceStartMs = match.captured(2).toLongLong();
    line.clockUs = match.captured(3).toLongLong();
    const QStringList pairs = match.captured(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        // Only the first '=' separates, so "row=a=b" gives the value "a=b".
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        line.values.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return line;
}

std::optional<QSize> parseWindowSize(QStringView text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1)
        return std::nullopt;
    return size;
}

FrameStats summarizeFrameIntervals(std::vector<double> intervalsMs)
{
    FrameStats stats;
    if (intervalsMs.empty())
        return stats;
    std::sort(intervalsMs.begin(), intervalsMs.end());
    const size_t n = intervalsMs.size();
    stats.frames = static_cast<int>(n);
    // Four sorted intervals give the mean of entries 1 and 2; five give entry 2.
    stats.medianMs = n % 2 ? intervalsMs[n / 2] : (intervalsMs[n / 2 - 1] + intervalsMs[n / 2]) / 2;
    stats.worstMs = intervalsMs.back();
    return stats;
}
