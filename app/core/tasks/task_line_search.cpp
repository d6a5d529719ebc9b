#include "core/tasks/task_line_search.h"

#include <algorithm>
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
    m_lastTimeline.reset();
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty())
        return rows;
    beginPass();
    return lineSearchKeptRows(rows, [this, &query](const TaskLineItem &row) { return matches(row, query); });
}

QList<TimelineGroupData> LineSearchIndex::searchTimeline(const QList<TimelineGroupData> &groups,
                                                         const QString &searchText,
                                                         const std::optional<QSet<qint64>> &changedIds)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty()) {
        m_lastTimeline.reset();
        return groups;
    }
    if (changedIds && m_lastTimeline && m_lastTimeline->query == query)
        return searchTimelineChanged(groups, query, *changedIds);

    beginPass();
    LastTimeline last{query, {}, {}};
    last.groups.reserve(size_t(groups.size()));
    QList<TimelineGroupData> kept;
    for (const TimelineGroupData &group : groups) {
        QList<TaskLineItem> rows = lineSearchKeptRows(group.items, [this, &query](const TaskLineItem &row) {
            return matches(row, query);
        });
        for (const TaskLineItem &row : std::as_const(rows))
            last.matched.insert(row.id);
        if (!rows.isEmpty())
            kept.append({group.bucket, rows, group.title});
        last.groups.push_back({group, std::move(rows)});
    }
    m_lastTimeline = std::move(last);
    return kept;
}

QList<TimelineGroupData> LineSearchIndex::searchTimelineChanged(const QList<TimelineGroupData> &groups,
                                                                const QString &query, const QSet<qint64> &changedIds)
{
    LastTimeline &last = *m_lastTimeline;
    std::vector<SearchedGroup> searched;
    searched.reserve(size_t(groups.size()));
    QList<TimelineGroupData> kept;
    for (const TimelineGroupData &group : groups) {
        const auto before = std::find_if(last.groups.begin(), last.groups.end(), [&group](const SearchedGroup &old) {
            return old.given.bucket == group.bucket && old.given.title == group.title;
        });
        QList<TaskLineItem> rows;
        if (before != last.groups.end() && before->given.items.isSharedWith(group.items)) {
            // The same rows as last time: the same rows match.
            rows = before->kept;
        } else {
            for (const TaskLineItem &row : group.items) {
                bool match = false;
                if (changedIds.contains(row.id)) {
                    match = matches(row, query);
                    if (match)
                        last.matched.insert(row.id);
                    else
                        last.matched.remove(row.id);
                } else {
                    match = last.matched.contains(row.id);
                }
                if (match)
                    rows.append(row);
            }
        }
        if (!rows.isEmpty())
            kept.append({group.bucket, rows, group.title});
        searched.push_back({group, std::move(rows)});
    }
    // A row that went stays in `matched` until the next full search: harmless, as a row only
    // comes back as an added one, which is compared again.
    last.groups = std::move(searched);
    return kept;
}
