/*
 * Derives what a task row shows from its stored item: badge text and tone, date rail, status node
 * and the cut meta line. Nothing is cached, so each call works from the item again. Tone and node
 * are separate decisions over bucket and status and may disagree for the same row; their name
 * functions only translate the result into the strings QML compares.
 */
#include "design_system/task_line_row.h"

#include "core/utils/date_utils.h"

#include <QFontMetricsF>
#include <QVariantMap>

namespace {

QString twoDigits(int value)
{
    // Fills with zeros up to two places: 7 becomes "07", while 12 stays as it is.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString TaskLineRow::dueText() const
{
    switch (dueTone()) {
    case DueTone::done:
        return QStringLiteral("已办结");
    case DueTone::overdue: {
        QString text = m_item.when();
        // "超期 3 天" first becomes "逾3 天" and then, with every space removed, "逾3天". A text without
        // the prefix only loses its spaces.
        const QString prefix = QStringLiteral("超期 ");
        if (const qsizetype at = text.indexOf(prefix); at >= 0)
            text.replace(at, prefix.size(), QStringLiteral("逾"));
        return text.remove(QLatin1Char(' '));
    }
    case DueTone::today:
        return QStringLiteral("今天");
    case DueTone::plain:
        break;
    }
    return m_item.when();
}

TaskLineRow::DueTone TaskLineRow::dueTone() const
{
    // The bucket alone decides here. A row with status done that still lies in the overdue bucket
    // keeps the overdue tone, although node() reports it as done.
    if (inDoneBucket())
        return DueTone::done;
    if (inOverdueBucket())
        return DueTone::overdue;
    if (inTodayBucket())
        return DueTone::today;
    return DueTone::plain;
}

QString TaskLineRow::dueToneName() const
{
    switch (dueTone()) {
    case DueTone::done:
        return QStringLiteral("done");
    case DueTone::overdue:
        return QStringLiteral("overdue");
    case DueTone::today:
        return QStringLiteral("today");
    case DueTone::plain:
        break;
    }
    return QStringLiteral("plain");
}

QString TaskLineRow::monthText() const
{
    // An invalid time gives an empty text, so the rail stays blank.
    return m_item.time().isValid() ? twoDigits(m_item.time().date().month()) : QString();
}

QString TaskLineRow::dayText() const
{
    return m_item.time().isValid() ? twoDigits(m_item.time().date().day()) : QString();
}

TaskLineRow::Node TaskLineRow::node() const
{
    // Tested before the status, so a finished row in today's bucket still gets today's node.
    if (inTodayBucket())
        return Node::today;
    if (inDoneBucket() || statusDone())
        return Node::done;
    if (m_item.status() == TaskStatus::progress)
        return Node::progress;
    // The fallback for whatever status remains; the overdue bucket itself is not tested.
    return Node::overdue;
}

QString TaskLineRow::nodeName() const
{
    switch (node()) {
    case Node::today:
        return QStringLiteral("today");
    case Node::done:
        return QStringLiteral("done");
    case Node::progress:
        return QStringLiteral("progress");
    case Node::overdue:
        break;
    }
    return QStringLiteral("overdue");
}

QVariantList TaskLineRow::metaRuns(const TaskRowLook &look, bool partColours, const QFont &plain, const QFont &emphasis,
                                   qreal width) const
{
    const QFontMetricsF plainMetrics(plain);
    const QFontMetricsF emphasisMetrics(emphasis);
    QVariantList runs;
    qreal used = 0;
    for (const SubPart &part : m_item.parts()) {
        const QColor color = partColours && part.color ? *part.color
                             : part.emphasis           ? look.metaEmphasis
                                                       : look.metaPlain;
        const QFontMetricsF &metrics = part.emphasis ? emphasisMetrics : plainMetrics;
        QString text = part.text;
        const qreal advance = metrics.horizontalAdvance(text);
        // `used` is the width taken by the parts before this one. With a width of 100 and 60 used,
        // a part 50 wide does not fit and is elided to the remaining 40.
        const bool fits = width <= 0 || used + advance <= width;
        if (!fits) {
            text = metrics.elidedText(text, Qt::ElideRight, width - used);
            // No room even for the ellipsis here: the run before ends with it instead.
            if (text.isEmpty() && !runs.isEmpty()) {
                QVariantMap last = runs.takeLast().toMap();
                const QFontMetricsF &lastMetrics =
                    last.value(QStringLiteral("emphasis")).toBool() ? emphasisMetrics : plainMetrics;
                const QString lastText = last.value(QStringLiteral("text")).toString();
                // The last run is already counted in `used`, so its advance is added back: width
                // 100, 95 used and a last run 30 wide leave room for 35.
                const qreal room = width - used + lastMetrics.horizontalAdvance(lastText);
                // The part that found no room is appended before eliding. The last run alone would
                // fit its room and come out without an ellipsis, hiding that something was cut.
                last.insert(QStringLiteral("text"), lastMetrics.elidedText(lastText + part.text, Qt::ElideRight, room));
                runs.append(last);
                break;
            }
        }
        // Empty texts make no run, so there can be fewer runs than parts.
        if (!text.isEmpty()) {
            runs.append(QVariantMap{{QStringLiteral("text"), text},
                                    {QStringLiteral("color"), color},
                                    {QStringLiteral("emphasis"), part.emphasis}});
        }
        // Stops at the first part that was cut; otherwise a shorter part further on could still
        // land behind the ellipsis.
        if (!fits)
            break;
        used += advance;
    }
    return runs;
}

QString TaskLineRow::overdueLabel(const QDateTime &now) const
{
    return QStringLiteral("逾%1天").arg(overdueDays(m_item.time(), now));
}
