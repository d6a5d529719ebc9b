/*
 * Keeps a row's meta runs in step with its inputs and pushes them into existing text items. Each
 * setter that sees a real change stores it and calls update, which recomputes the runs and hands
 * them to write. Until componentComplete both do nothing, so the setters can run in any order
 * while the object is being created. A new line, or a change among its children, goes straight to
 * write, as the runs themselves stay valid.
 */
#include "design_system/task_meta_runs.h"

#include <QFontMetricsF>

TaskMetaRuns::TaskMetaRuns(QObject *parent) : QObject(parent) {}

void TaskMetaRuns::setRow(const TaskLineRow &row)
{
    if (m_row == row)
        return;
    m_row = row;
    update();
}

void TaskMetaRuns::setLook(const TaskRowLook &look)
{
    if (m_look == look)
        return;
    m_look = look;
    update();
}

void TaskMetaRuns::setPartColours(bool partColours)
{
    if (m_partColours == partColours)
        return;
    m_partColours = partColours;
    update();
}

void TaskMetaRuns::setPlainFont(const QFont &font)
{
    if (m_plainFont == font)
        return;
    m_plainFont = font;
    emit plainFontChanged();
    // The texts hold their fonts: written again even when the runs come out the same.
    update(true);
}

void TaskMetaRuns::setEmphasisFont(const QFont &font)
{
    if (m_emphasisFont == font)
        return;
    m_emphasisFont = font;
    update(true);
}

void TaskMetaRuns::setWidth(qreal width)
{
    // The tolerance scales with the smaller value, so rounding noise is ignored while any step
    // away from or back to 0 counts as a change.
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    update();
}

void TaskMetaRuns::setLine(QQuickItem *line)
{
    if (m_line == line)
        return;
    // Must come before the new connection replaces the handle, or children changing under the old
    // line would go on triggering write.
    disconnect(m_lineChildren);
    m_line = line;
    // A repeater adds texts when a row has more runs than there are texts.
    if (line)
        m_lineChildren = connect(line, &QQuickItem::childrenChanged, this, &TaskMetaRuns::write);
    // The runs may already have been worked out without a line to show them.
    write();
}

QString TaskMetaRuns::text() const
{
    QString joined;
    for (const QVariant &run : m_runs)
        joined += run.toMap().value(QStringLiteral("text")).toString();
    return joined;
}

qreal TaskMetaRuns::fontHeight() const
{
    return QFontMetricsF(m_plainFont).height();
}

void TaskMetaRuns::componentComplete()
{
    m_complete = true;
    // The rewrite is forced because an empty first result equals the initial empty m_runs, and the
    // texts already under the line would then not be hidden.
    update(true);
}

void TaskMetaRuns::update(bool rewrite)
{
    if (!m_complete)
        return;
    QVariantList runs = m_row.metaRuns(m_look, m_partColours, m_plainFont, m_emphasisFont, m_width);
    if (runs == m_runs) {
        if (rewrite)
            write();
        return;
    }
    // Stored first because write reads m_runs; the signal comes last, so its listeners find the
    // texts already up to date.
    m_runs = std::move(runs);
    write();
    emit runsChanged();
}

void TaskMetaRuns::write()
{
    if (!m_line || !m_complete)
        return;
    static const QString textKey = QStringLiteral("text");
    static const QString colorKey = QStringLiteral("color");
    static const QString emphasisKey = QStringLiteral("emphasis");
    qsizetype at = 0;
    for (QQuickItem *item : m_line->childItems()) {
        // Matches by class name, which also accepts types derived from it. Skipped children do not
        // advance `at`, so they use up no run.
        if (!item->inherits("QQuickText"))
            continue;
        if (at < m_runs.size()) {
            const QVariantMap run = m_runs.at(at).toMap();
            item->setProperty("text", run.value(textKey));
            item->setProperty("color", run.value(colorKey));
            item->setProperty("font", run.value(emphasisKey).toBool() ? m_emphasisFont : m_plainFont);
            item->setVisible(true);
        } else {
            // Spare texts are emptied and hidden but not deleted, ready for a row with more runs.
            item->setVisible(false);
            item->setProperty("text", QString());
        }
        ++at;
    }
}
