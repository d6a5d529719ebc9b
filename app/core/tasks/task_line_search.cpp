/*
 * Filters task rows by a lower-cased substring, either with free functions that fold the texts on
 * each call or through LineSearchIndex, which keeps the folded texts between calls. In the index,
 * a search with a non-blank query first syncs a list, so that `folded` lines up with `given` place
 * by place, and then matches by place. The folded texts by row id in m_rows serve both the to-do
 * list and the timeline, while m_last records which of the two was searched last and so whether a
 * set of changed ids can be relied on.
 */
#include "core/tasks/task_line_search.h"

#include <algorithm>
#include <utility>

// Each text is tested by itself, so a query never matches across the end of one and the start of
// the next.
bool lineItemMatches(const TaskLineItem &row, const QString &lowerQuery)
{
    if (row.title().toLower().contains(lowerQuery))
        return true;
    for (const SubPart &part : row.parts()) {
        if (part.text.toLower().contains(lowerQuery))
            return true;
    }
    return row.checklistText() && row.checklistText()->toLower().contains(lowerQuery);
}

QString lineSearchQuery(const QString &searchText)
{
    // " Report " becomes "report"; a text of blanks becomes empty, which the callers take as no
    // search.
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

// The reference points into m_rows and may not outlive the next insert, so sync copies the text at
// once.
const QString &LineSearchIndex::foldedOf(const TaskLineItem &row)
{
    // Parts are compared whole, so a change of colour or emphasis alone also folds the row again.
    const auto same = [&row](const Folded &folded) {
        return folded.title == row.title() && folded.parts == row.parts()
               && folded.checklistText == row.checklistText();
    };
    auto found = m_rows.find(row.id());
    if (found != m_rows.end() && same(*found))
        return found->joined;
    Folded folded{row.title(), row.parts(), row.checklistText(), row.title().toLower()};
    // The line break keeps the texts apart: title "Report" with part " · Sales" gives "report", a
    // break, " · sales", in which "report · sales" is not found.
    for (const SubPart &part : row.parts())
        folded.joined += QLatin1Char('\n') + part.text.toLower();
    if (row.checklistText())
        folded.joined += QLatin1Char('\n') + row.checklistText()->toLower();
    return m_rows.insert(row.id(), std::move(folded))->joined;
}

void LineSearchIndex::sync(SearchedList &list, const QList<TaskLineItem> &rows, const QSet<qint64> *changed)
{
    // The very same shared list needs no work, and its recent results stay valid. The size check
    // makes sure that there is a folded text for each place.
    if (list.given.isSharedWith(rows) && list.folded.size() == rows.size())
        return;
    QList<QString> folded;
    folded.reserve(rows.size());
    // Told the changes, an unchanged row that is the next row given before, the same shared
    // row, takes that row's texts over without looking them up; the rows before it that
    // changed are passed over.
    const QList<TaskLineItem> &before = list.given;
    QList<QString> foldedBefore = changed ? std::exchange(list.folded, {}) : QList<QString>();
    // Without a change set foldedBefore is empty; texts may be taken by place only if there is one
    // for each earlier row.
    const bool followsBefore = foldedBefore.size() == before.size();
    qsizetype next = 0;
    for (const TaskLineItem &row : rows) {
        if (changed && followsBefore) {
            // With A, B, C before and B edited, the edited row finds B at `next`, passes over it
            // as changed and is folded anew; C is then at `next` and keeps its text. For an
            // inserted row `next` stays put, since the row waiting there is not in the change set.
            if (next < before.size() && !before[next].isSharedWith(row)) {
                while (next < before.size() && changed->contains(before[next].id()))
                    ++next;
            }
            if (next < before.size() && before[next].isSharedWith(row) && !changed->contains(row.id())) {
                // Moving the text out is fine because `next` only goes forward, so no place is
                // read twice.
                folded.append(std::move(foldedBefore[next++]));
                continue;
            }
        }
        // An unchanged row that is not next in line, as after a reordering, is looked up by id
        // without comparing its texts; if it has no entry it is folded below.
        if (changed && !changed->contains(row.id())) {
            const auto kept = m_rows.constFind(row.id());
            if (kept != m_rows.cend()) {
                folded.append(kept->joined);
                continue;
            }
        }
        folded.append(foldedOf(row));
    }
    list.given = rows;
    list.folded = std::move(folded);
    // Recent results hold places in the old list, which would point at other rows in the new one.
    list.recent.clear();
}

const QList<TaskLineItem> &LineSearchIndex::search(SearchedList &list, const QString &query)
{
    // A query with a line break of its own must not match across two texts.
    const bool acrossTexts = query.contains(QLatin1Char('\n'));
    // Read through const lists: the rows are shared with the caller's list, and a write
    // access would copy all of them.
    const QList<TaskLineItem> &given = list.given;
    const QList<QString> &folded = list.folded;
    const auto matches = [&](int at) {
        return acrossTexts ? lineItemMatches(given[at], query) : folded[at].contains(query);
    };
    return list.recent
        .find(query,
              [&](const Found *narrower) {
                  Found found{query, {}, {}};
                  // A row that holds "rep" also holds "re", so the places found for "re" are the
                  // only ones to test for "rep". Without such an earlier result every row is
                  // tested.
                  if (narrower) {
                      for (int at : narrower->at) {
                          if (matches(at))
                              found.at.append(at);
                      }
                  } else {
                      for (int at = 0; at < given.size(); ++at) {
                          if (matches(at))
                              found.at.append(at);
                      }
                  }
                  found.kept.reserve(found.at.size());
                  for (int at : std::as_const(found.at))
                      found.kept.append(given[at]);
                  return found;
              })
        .kept;
}

void LineSearchIndex::forgetGoneRows()
{
    qsizetype listed = m_todo ? m_todo->given.size() : 0;
    for (const SearchedList &group : m_groups)
        listed += group.given.size();
    // The slack keeps the rebuild rare: with 100 listed rows, up to 456 entries stay and the 457th
    // sets it off.
    if (m_rows.size() <= 2 * listed + 256)
        return;
    QHash<qint64, Folded> kept;
    kept.reserve(listed);
    const auto keep = [this, &kept](const QList<TaskLineItem> &rows) {
        for (const TaskLineItem &row : rows) {
            const auto found = m_rows.constFind(row.id());
            if (found != m_rows.cend())
                kept.insert(row.id(), *found);
        }
    };
    if (m_todo)
        keep(m_todo->given);
    for (const SearchedList &group : m_groups)
        keep(group.given);
    m_rows = std::move(kept);
}

QList<TaskLineItem> LineSearchIndex::searchTodo(const QList<TaskLineItem> &rows, const QString &searchText,
                                                const std::optional<QSet<qint64>> &changedIds)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty()) {
        // Changes named during a blank search are not applied to the kept texts, so the next
        // search must ignore its change set and compare the rows.
        m_last = Searched::nothing;
        return rows;
    }
    // The timeline's lists are not kept while the to-do list is searched.
    m_groups.clear();
    if (!m_todo)
        m_todo.emplace();
    // Read before m_last is overwritten: the ids cover only what changed since the last call, so
    // they help only if that call synced this list.
    const bool followed = m_last == Searched::todo;
    m_last = Searched::todo;
    sync(*m_todo, rows, changedIds && followed ? &*changedIds : nullptr);
    forgetGoneRows();
    return search(*m_todo, query);
}

QList<TimelineGroupData> LineSearchIndex::searchTimeline(const QList<TimelineGroupData> &groups,
                                                         const QString &searchText,
                                                         const std::optional<QSet<qint64>> &changedIds)
{
    const QString query = lineSearchQuery(searchText);
    if (query.isEmpty()) {
        m_last = Searched::nothing;
        return groups;
    }
    m_todo.reset();
    const QSet<qint64> *changed = changedIds && m_last == Searched::timeline ? &*changedIds : nullptr;
    m_last = Searched::timeline;
    std::vector<SearchedList> lists;
    lists.reserve(size_t(groups.size()));
    QList<TimelineGroupData> kept;
    for (const TimelineGroupData &group : groups) {
        // Groups are recognised by bucket and title, not by position, so one that appears or
        // vanishes does not cost the others their texts.
        const auto before = std::find_if(m_groups.begin(), m_groups.end(), [&group](const SearchedList &old) {
            return old.bucket == group.bucket && old.title == group.title;
        });
        SearchedList list;
        if (before != m_groups.end()) {
            list = std::move(*before);
            // Taken out once claimed, so that a second group with the same bucket and title cannot
            // pick up the moved-from list.
            m_groups.erase(before);
        }
        list.bucket = group.bucket;
        list.title = group.title;
        sync(list, group.items, changed);
        const QList<TaskLineItem> &rows = search(list, query);
        if (!rows.isEmpty())
            kept.append({group.bucket, rows, group.title});
        // Kept even when nothing matched, since the next query may find rows in it. The matching
        // rows were copied into the result before this move.
        lists.push_back(std::move(list));
    }
    // Replacing the lists drops groups that are gone, and must come before forgetGoneRows, which
    // goes by the rows in m_groups.
    m_groups = std::move(lists);
    forgetGoneRows();
    return kept;
}
