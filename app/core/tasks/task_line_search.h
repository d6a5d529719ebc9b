#pragma once

#include "core/tasks/task_line_item.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The search field of the desktop task column, over the rows that the task list already
// shows. Pure.

// Whether the row holds the query (already trimmed and lower-cased) in its lower-cased
// title, in one of its meta parts (registration label, department, remark, category tag)
// or in its checklist text. The time text, the deadline and the status are not searched.
bool lineItemMatches(const TaskLineItem &row, const QString &lowerQuery);

// The query as the search compares it: the text trimmed and lower-cased.
QString lineSearchQuery(const QString &searchText);

// The to-do rows that match the search text, in their order; a blank text keeps them all.
QList<TaskLineItem> searchTodoItems(const QList<TaskLineItem> &rows, const QString &searchText);

// Each group reduced to its matching rows, same bucket and title; groups left without a row
// are dropped. A blank text keeps the groups as they are.
QList<TimelineGroupData> searchTimelineGroups(const QList<TimelineGroupData> &groups, const QString &searchText);

// The same search over rows whose texts are lower-cased once and kept by row id while they
// stay the same, so that a keystroke only compares. Gives the same rows as the functions
// above.
//
// searchTimeline can also be told which rows changed (by id: added, changed or gone) since the
// groups it searched last time. With the same query it then compares only those rows: a group
// whose rows are the same shared list as last time keeps what it found there, and in the other
// groups every row not named keeps whether it matched. Without ids, or with another query, it
// searches every row.
class LineSearchIndex
{
public:
    bool matches(const TaskLineItem &row, const QString &lowerQuery);
    QList<TaskLineItem> searchTodo(const QList<TaskLineItem> &rows, const QString &searchText);
    QList<TimelineGroupData> searchTimeline(const QList<TimelineGroupData> &groups, const QString &searchText,
                                            const std::optional<QSet<qint64>> &changedIds = std::nullopt);

private:
    struct Folded
    {
        // The texts it was made from.
        QString title;
        QList<SubPart> parts;
        std::optional<QString> checklistText;
        // Title, parts and checklist text lower-cased, joined by line breaks.
        QString joined;
    };

    const QString &foldedOf(const TaskLineItem &row);
    // Starts a pass over a whole list: rows not met again by its end are forgotten.
    void beginPass();

    // One group searched last time: its rows as given and the rows that matched.
    struct SearchedGroup
    {
        TimelineGroupData given;
        QList<TaskLineItem> kept;
    };
    // What the last timeline search was, for the next one that is told the changed rows.
    struct LastTimeline
    {
        QString query;
        std::vector<SearchedGroup> groups;
        // The ids of every row that matched.
        QSet<qint64> matched;
    };

    QList<TimelineGroupData> searchTimelineChanged(const QList<TimelineGroupData> &groups, const QString &query,
                                                   const QSet<qint64> &changedIds);

    QHash<qint64, Folded> m_rows;
    QHash<qint64, Folded> m_previous;
    std::optional<LastTimeline> m_lastTimeline;
};
