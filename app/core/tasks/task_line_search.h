#pragma once

#include "core/tasks/recent_searches.h"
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
// Each list it searched (the to-do rows, or one timeline group) is kept with the lower-cased
// text of each row at the same place: while a list comes back as the very same shared list,
// a search reads no row's texts at all, and a list that comes back changed is matched against
// the kept texts row by row (by id, comparing the texts), lower-casing only rows that are new
// or whose texts changed. For the last few queries over a list it keeps what matched: the same
// query again gives the same rows without comparing, and a query that holds the previous one
// (typing on) compares only the rows the previous one found.
//
// The searches can also be told which rows changed (by id: added, changed or gone) since the
// last call. Rows not named then keep their kept texts without comparing them, as long as the
// last call searched the same kind of list (a blank text searches nothing, and the to-do
// list does not keep the timeline's texts up to date). Otherwise, and without ids, every row
// of a list that is not the same shared list is compared.
class LineSearchIndex
{
public:
    QList<TaskLineItem> searchTodo(const QList<TaskLineItem> &rows, const QString &searchText,
                                   const std::optional<QSet<qint64>> &changedIds = std::nullopt);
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

    // What one query found in a list: the places of the rows that matched, and those rows.
    struct Found
    {
        QString query;
        QList<int> at;
        QList<TaskLineItem> kept;

        qsizetype count() const { return at.size(); }
    };

    // One list as searched last: its rows as given, each row's joined lower-cased texts at the
    // same place, and what the last queries found in it.
    struct SearchedList
    {
        TimelineBucket bucket = TimelineBucket::later;
        QString title;
        QList<TaskLineItem> given;
        QList<QString> folded;
        RecentSearches<Found> recent;
    };

    // The joined texts of the row, made again when its texts differ from the kept ones.
    const QString &foldedOf(const TaskLineItem &row);
    // Brings the list's kept texts to `rows`. Rows not in `changed` (when given) are taken as
    // they were kept.
    void sync(SearchedList &list, const QList<TaskLineItem> &rows, const QSet<qint64> *changed);
    // The rows of the synced list that hold the query (trimmed, lower-cased, not blank).
    const QList<TaskLineItem> &search(SearchedList &list, const QString &query);
    // Forgets the kept texts of rows that are in none of the lists once there are many of them.
    void forgetGoneRows();

    QHash<qint64, Folded> m_rows;
    std::optional<SearchedList> m_todo;
    std::vector<SearchedList> m_groups;
    // What the last call searched, whose kept texts it brought up to date.
    enum class Searched { nothing, todo, timeline };
    Searched m_last = Searched::nothing;
};
