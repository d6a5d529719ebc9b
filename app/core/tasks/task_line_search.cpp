#include "core/tasks/task_line_search.h"

bool lineItemMatches(const TaskLineItem &row, const QString &lowerQuery)
{
    if (row.title.toLower().contains(lowerQuery))
        return true;
    for (const SubPart &part : row.parts) {
        if (part.text.toLower().contains(lowerQuery))
            return true;
    }
    return row.checklistText && row.checklistText->toLower().contains(lowerQuery);
}

QString lineSearchQuery(const QString &searchText)
{
    return searchText.trimmed().toLower();
}

QList<TaskLineItem> searchTodoItems(const QList<TaskLineItem> &rows, const QString &searchText)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return rows;
    QList<TaskLineItem> kept;
    for (const TaskLineItem &row : rows) {
        if (lineItemMatches(row, query))
            kept.append(row);
    }
    return kept;
}

QList<TimelineGroupData> searchTimelineGroups(const QList<TimelineGroupData> &groups, const QString &searchText)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return groups;
    QList<TimelineGroupData> kept;
    for (const TimelineGroupData &group : groups) {
        TimelineGroupData narrowed{group.bucket, {}, group.title};
        for (const TaskLineItem &row : group.items) {
            if (lineItemMatches(row, query))
                narrowed.items.append(row);
        }
        if (!narrowed.items.isEmpty())
            kept.append(narrowed);
    }
    return kept;
}
