#include "core/tasks/task_line_search.h"

#include <utility>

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

namespace {

// The rows that match, in their order.
template<class Matches>
QList<TaskLineItem> lineSearchKeptRows(const QList<TaskLineItem> &rows, Matches matches)
{
    QList<TaskLineItem> kept;
    for (const TaskLineItem &row : rows) {
        if (matches(row))
            kept.append(row);
    }
    return kept;
}

// Each group reduced to its matching rows; emptied groups are dropped.
template<class Matches>
QList<TimelineGroupData> lineSearchKeptGroups(const QList<TimelineGroupData> &groups, Matches matches)
{
    QList<TimelineGroupData> kept;
    for (const TimelineGroupData &group : groups) {
        TimelineGroupData narrowed{group.bucket, lineSearchKeptRows(group.items, matches), group.title};
        if (!narrowed.items.isEmpty())
            kept.append(narrowed);
    }
    return kept;
}

}  // namespace

QList<TaskLineItem> searchTodoItems(const QList<TaskLineItem> &rows, const QString &searchText)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return rows;
    return lineSearchKeptRows(rows, [&query](const TaskLineItem &row) { return lineItemMatches(row, query); });
}

QList<TimelineGroupData> searchTimelineGroups(const QList<TimelineGroupData> &groups, const QString &searchText)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return groups;
    return lineSearchKeptGroups(groups, [&query](const TaskLineItem &row) { return lineItemMatches(row, query); });
}

const QString &LineSearchIndex::foldedOf(const TaskLineItem &row)
{
    const auto same = [&row](const Folded &folded) {
        return folded.title == row.title && folded.parts == row.parts && folded.checklistText == row.checklistText;
    };
    auto found = m_rows.find(row.id);
    if (found != m_rows.end() && same(*found))
        return found->joined;
    const auto earlier = m_previous.constFind(row.id);
    if (earlier != m_previous.cend() && same(*earlier))
        return m_rows.insert(row.id, *earlier)->joined;
    Folded folded{row.title, row.parts, row.checklistText, row.title.toLower()};
    for (const SubPart &part : row.parts)
        folded.joined += QLatin1Char('\n') + part.text.toLower();
    if (row.checklistText)
        folded.joined += QLatin1Char('\n') + row.checklistText->toLower();
    return m_rows.insert(row.id, folded)->joined;
}

void LineSearchIndex::beginPass()
{
    m_previous = std::exchange(m_rows, {});
}

bool LineSearchIndex::matches(const TaskLineItem &row, const QString &lowerQuery)
{
    // A query with a line break of its own must not match across two texts.
    if (lowerQuery.contains(QLatin1Char('\n')))
        return lineItemMatches(row, lowerQuery);
    return foldedOf(row).contains(lowerQuery);
}

QList<TaskLineItem> LineSearchIndex::searchTodo(const QList<TaskLineItem> &rows, const QString &searchText)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return rows;
    beginPass();
    return lineSearchKeptRows(rows, [this, &query](const TaskLineItem &row) { return matches(row, query); });
}

QList<TimelineGroupData> LineSearchIndex::searchTimeline(const QList<TimelineGroupData> &groups,
                                                         const QString &searchText)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return groups;
    beginPass();
    return lineSearchKeptGroups(groups, [this, &query](const TaskLineItem &row) { return matches(row, query); });
}
