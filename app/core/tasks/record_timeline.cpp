/*
 * Builds the timeline of one record category. Tasks are filtered first, then grouped by
 * buildTimelineGroups, and only then do the finished rows get their custom field text, so the
 * fields have no say in grouping or order.
 */
#include "core/tasks/record_timeline.h"

#include "core/tasks/timeline.h"

QString taskFieldSummary(const QString &category, const TaskFieldValues &values)
{
    const QList<TaskFieldEntry> entries = orderedTaskFieldEntries(category, values);
    if (entries.isEmpty())
        return QString();
    return entries.first().first + QStringLiteral("：") + entries.first().second;
}

TaskLineItem withFieldSummary(const TaskLineItem &row, const QString &summary)
{
    // The given row stays untouched; the caller puts the copy in its place.
    TaskLineItem copy = row;
    copy.edit().parts.append(SubPart{.text = QStringLiteral(" · ") + summary, .emphasis = true, .color = std::nullopt});
    return copy;
}

QList<TimelineGroupData> recordTimelineGroups(const std::vector<Task> &tasks, const QString &category,
                                              const QDateTime &now, const QSet<qint64> &attachmentTaskIds,
                                              const std::optional<QSet<qint64>> &demoTaskIds,
                                              const TaskFieldsMap &fieldCache)
{
    // Trimmed on both sides of the comparison, so " A " and "A" are one category, and a blank one
    // selects the tasks whose category is blank.
    const QString wanted = category.trimmed();
    std::vector<Task> filed;
    for (const Task &task : tasks) {
        if (task.category().trimmed() == wanted)
            filed.push_back(task);
    }
    QList<TimelineGroupData> groups = buildTimelineGroups(filed, now, attachmentTaskIds, demoTaskIds);
    if (fieldCache.isEmpty())
        return groups;
    for (TimelineGroupData &group : groups) {
        for (TaskLineItem &row : group.items) {
            // The cache is keyed by the id as decimal text. A task without an entry keeps its row
            // as it was grouped.
            const TaskFieldValues *values = fieldCache.find(QString::number(row.id()));
            if (!values)
                continue;
            const QString summary = taskFieldSummary(wanted, *values);
            if (!summary.isEmpty())
                row = withFieldSummary(row, summary);
        }
    }
    return groups;
}
