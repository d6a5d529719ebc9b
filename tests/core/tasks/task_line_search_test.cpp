/*
 * Checks the text search over to-do rows and timeline groups. The first tests settle what the
 * plain search finds; the LineSearchIndex tests then use that plain search as their yardstick,
 * since the index keeps texts and results between calls and must still give the same rows.
 * SearchPatchWorld holds a set of rows that steps can change and rebuilds the groups after each
 * change. The steps of a table share one world and one set of indexes, so their order matters:
 * each one meets whatever the earlier ones left behind.
 */
#include "core/tasks/task_line_search.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

SubPart part(const QString &text)
{
    SubPart p;
    p.text = text;
    return p;
}

// Gives each row the same time text, which the test on unsearched time text relies on. The fields
// are filled in first and turned into a TaskLineItem on return; later changes go through edit().
TaskLineItem row(qint64 id, const QString &title, QList<SubPart> parts = {}, std::optional<QString> checklist = {})
{
    TaskLineFields item;
    item.id = id;
    item.title = title;
    item.parts = std::move(parts);
    item.checklistText = std::move(checklist);
    item.when = QStringLiteral("05-20 截止");
    return item;
}

// Keeps the row order, so comparisons check order as well as membership.
QList<qint64> ids(const QList<TaskLineItem> &rows)
{
    QList<qint64> out;
    for (const TaskLineItem &item : rows)
        out << item.id();
    return out;
}

// The searched words sit in different places: in the title of row 1, in the first part of row 2,
// in the second part of row 3 and in the checklist of row 4.
const QList<TaskLineItem> kRows{
    row(1, QStringLiteral("Quarterly Report")),
    row(2, QStringLiteral("周例会"), {part(QStringLiteral(" · 会议"))}),
    row(3, QStringLiteral("汛期检查"), {part(QStringLiteral(" · 办公室")), part(QStringLiteral(" · 带上雨具"))}),
    row(4, QStringLiteral("整理档案"), {}, QStringLiteral("扫描 装订")),
};

TEST(TaskLineSearch, findsTheQueryInTitlePartsAndChecklistIgnoringCaseAndBlanks)
{
    // Blanks around the query are cut off and case is ignored, so this finds "Quarterly Report".
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("  quarterly "))), (QList<qint64>{1}));
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("会议"))), (QList<qint64>{2}));
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("雨具"))), (QList<qint64>{3}));
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("装订"))), (QList<qint64>{4}));
}

TEST(TaskLineSearch, theTimeTextIsNotSearched)
{
    // The word stands in the time text of all four rows, so searching that text would return all
    // of them.
    EXPECT_TRUE(searchTodoItems(kRows, QStringLiteral("截止")).isEmpty());
}

TEST(TaskLineSearch, aBlankQueryKeepsEveryRow)
{
    // A query of blanks counts as no query, not as a search for spaces.
    EXPECT_EQ(searchTodoItems(kRows, QStringLiteral("   ")), kRows);
}

TEST(TaskLineSearch, timelineGroupsKeepTheirTitleAndEmptiedGroupsGo)
{
    // The query stands in row 3 alone. The overdue group loses its one row and disappears; the
    // today group shrinks from two rows to one but keeps its bucket and title.
    const QList<TimelineGroupData> groups{
        {TimelineBucket::overdue, {kRows[0]}, QStringLiteral("已超期")},
        {TimelineBucket::today, {kRows[1], kRows[2]}, QStringLiteral("今天 · 05-15 周三")},
    };
    const QList<TimelineGroupData> found = searchTimelineGroups(groups, QStringLiteral("汛期"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].bucket, TimelineBucket::today);
    EXPECT_EQ(found[0].title, QStringLiteral("今天 · 05-15 周三"));
    EXPECT_EQ(ids(found[0].items), (QList<qint64>{3}));
}

}  // namespace

namespace {

// The index gives the rows of the plain search for every query, also after a row's texts
// changed under the same id (its old texts must not be searched any more).
TEST(LineSearchIndexTest, givesThePlainSearchsRowsAndFollowsChangedTexts)
{
    // One index serves both rounds, so what it kept in the first is still there when the texts
    // have changed in the second.
    LineSearchIndex index;
    // Among these are a word found just in the time text, a blank query, and a query with a line
    // break between words from two parts of row 3. For each the index must agree with the plain
    // search, whatever that gives.
    const QStringList queries{QStringLiteral("  quarterly "), QStringLiteral("会议"), QStringLiteral("雨具"),
                              QStringLiteral("装订"),         QStringLiteral("截止"), QStringLiteral("   "),
                              QStringLiteral("办公室\n带上"), QStringLiteral("检查")};
    // A copy with its own edits: QList shares its data until it is written to, so kRows stays as
    // it was for the other tests.
    QList<TaskLineItem> rows = kRows;
    // The first round searches the original texts and then edits the rows; the second searches the
    // edited ones.
    for (int round = 0; round < 2; ++round) {
        // Built again in each round, because groups hold copies of the rows and would otherwise
        // keep the old texts.
        const QList<TimelineGroupData> groups{
            {TimelineBucket::overdue, {rows[0], rows[1]}, QStringLiteral("已超期")},
            {TimelineBucket::later, {rows[2], rows[3]}, QStringLiteral("明天及后续")}};
        for (const QString &query : queries) {
            SCOPED_TRACE(query.toStdString());
            // No changed ids are passed here, so the index has to notice by itself that a row's
            // texts differ.
            EXPECT_EQ(index.searchTodo(rows, query), searchTodoItems(rows, query));
            EXPECT_EQ(index.searchTimeline(groups, query), searchTimelineGroups(groups, query));
        }
        // The same ids with other texts.
        rows[1].edit().title = QStringLiteral("汛期检查准备");
        rows[2].edit().parts = {part(QStringLiteral(" · 综合科"))};
        rows[3].edit().checklistText = std::nullopt;
    }
    // This word stood just in the parts of row 3, which were replaced, so a hit would come from an
    // outdated text. The other query now matches the new title of row 2 and the untouched title of
    // row 3.
    EXPECT_EQ(ids(index.searchTodo(rows, QStringLiteral("雨具"))), QList<qint64>());
    EXPECT_EQ(ids(index.searchTodo(rows, QStringLiteral("汛期"))), (QList<qint64>{2, 3}));
}

// The rows of a made-up timeline by id, each in a bucket, and its groups made the way the
// timeline's own patch makes them: a group that no changed row leaves or enters stays the same
// shared list.
struct SearchPatchWorld
{
    // The map is ordered by id, so rows within a group come out in ascending id order after any
    // change.
    std::map<qint64, std::pair<TimelineBucket, TaskLineItem>> rows;

    // Builds each bucket from the current rows, then takes over the earlier group where nothing in
    // it changed. changed must name all edited, moved, added and deleted ids; an id left out could
    // leave an outdated group in place.
    QList<TimelineGroupData> groupsAfter(const QList<TimelineGroupData> &before, const QSet<qint64> &changed) const
    {
        QList<TimelineGroupData> groups;
        for (TimelineBucket bucket :
             {TimelineBucket::overdue, TimelineBucket::today, TimelineBucket::later, TimelineBucket::done}) {
            const QString title = QStringLiteral("组%1").arg(int(bucket));
            TimelineGroupData group{bucket, {}, title};
            for (const auto &[id, placed] : rows) {
                if (placed.first == bucket)
                    group.items.append(placed.second);
            }
            const auto old = std::find_if(before.cbegin(), before.cend(),
                                          [bucket](const TimelineGroupData &g) { return g.bucket == bucket; });
            const auto touches = [&changed](const QList<TaskLineItem> &items) {
                return std::any_of(items.cbegin(), items.cend(),
                                   [&changed](const TaskLineItem &item) { return changed.contains(item.id()); });
            };
            // Both lists have to be checked: a row that left is found just in the old one, a row
            // that arrived just in the new one. When row 3 moves from later to done, both of those
            // groups are rebuilt and overdue is taken over. Assigning the old group shares its
            // list instead of making an equal one.
            if (old != before.cend() && !touches(old->items) && !touches(group.items))
                group = *old;
            // Empty buckets give no group, so a group can appear or vanish between two steps.
            if (!group.items.isEmpty())
                groups.append(group);
        }
        return groups;
    }
};

// A change that renames one row.
std::function<QSet<qint64>(SearchPatchWorld &)> searchRenamed(qint64 id, const QString &title)
{
    // The id and title are captured by value, since the step runs long after this function has
    // returned. at() throws for an id that is not there, so a step cannot add a row by mistake.
    return [id, title](SearchPatchWorld &world) {
        world.rows.at(id).second.edit().title = title;
        return QSet<qint64>{id};
    };
}

// Eight rows in three groups, several of them holding "检查" in one text or another.
SearchPatchWorld searchWorldOfEight()
{
    SearchPatchWorld world;
    // Rows 1, 3, 4 and 7 match "检查" at the start. The today bucket is empty, which lets a later
    // step create that group by adding row 20.
    world.rows = {
        {1, {TimelineBucket::overdue, row(1, QStringLiteral("检查季度报告"))}},
        {2, {TimelineBucket::overdue, row(2, QStringLiteral("周例会"), {part(QStringLiteral(" · 会议"))})}},
        {3, {TimelineBucket::later, row(3, QStringLiteral("汛期检查"), {part(QStringLiteral(" · 办公室"))})}},
        {4, {TimelineBucket::later, row(4, QStringLiteral("检查台账"))}},
        {5, {TimelineBucket::later, row(5, QStringLiteral("整理档案"))}},
        {6, {TimelineBucket::later, row(6, QStringLiteral("归档"), {}, QStringLiteral("复印"))}},
        {7, {TimelineBucket::done, row(7, QStringLiteral("检查完毕"))}},
        {8, {TimelineBucket::done, row(8, QStringLiteral("报送"))}},
    };
    return world;
}

// One named change. It edits the world it is given and returns the ids that groupsAfter and the
// index are then told about.
struct SearchPatchStep
{
    const char *what;
    // Changes the rows and names the ids it changed.
    std::function<QSet<qint64>(SearchPatchWorld &)> change;
};

// Told which rows changed, the index gives after every kind of change what the plain search
// of the new groups gives, for queries that keep many, few and no rows.
TEST(LineSearchIndexTest, aSearchToldTheChangedRowsEqualsThePlainSearchAfterEveryKindOfChange)
{
    // The order of these steps is part of the test. Row 20, for example, is added under today,
    // removed, and later returns under another bucket with other texts, so moving a step can break
    // the ones after it.
    const std::vector<SearchPatchStep> steps{
        {"a matching row renamed so that it no longer matches", searchRenamed(1, QStringLiteral("季度报告"))},
        {"a row renamed so that it matches", searchRenamed(5, QStringLiteral("检查消防通道"))},
        {"a checklist text that now holds the query",
         [](SearchPatchWorld &world) {
             world.rows.at(6).second.edit().checklistText = QStringLiteral("复印 检查 装订");
             return QSet<qint64>{6};
         }},
        {"a part's text changed",
         [](SearchPatchWorld &world) {
             world.rows.at(2).second.edit().parts = {part(QStringLiteral(" · 检查组"))};
             return QSet<qint64>{2};
         }},
        {"a matching row moved to another group",
         [](SearchPatchWorld &world) {
             // The row's texts stay the same but its group does not, so it has to leave one result
             // group and enter another.
             world.rows.at(3).first = TimelineBucket::done;
             world.rows.at(3).second.edit().status = TaskStatus::done;
             return QSet<qint64>{3};
         }},
        {"a row added in a group that did not exist",
         [](SearchPatchWorld &world) {
             world.rows[20] = {TimelineBucket::today, row(20, QStringLiteral("今日检查"))};
             return QSet<qint64>{20};
         }},
        {"the only row of a group gone",
         [](SearchPatchWorld &world) {
             // A deleted row is still named as changed; otherwise groupsAfter would take over the
             // old today group with the row in it.
             world.rows.erase(20);
             return QSet<qint64>{20};
         }},
        {"a row named changed whose texts stayed the same",
         [](SearchPatchWorld &world) {
             // The time text is not searched, so whether the row matches cannot change here.
             world.rows.at(4).second.edit().when = QStringLiteral("明天 截止");
             return QSet<qint64>{4};
         }},
        {"a gone row back with other texts under its id",
         [](SearchPatchWorld &world) {
             // The id was used before for a row whose title matched. Now the title does not match
             // but the checklist does, so texts kept from the earlier row must not be used.
             world.rows[20] = {TimelineBucket::later, row(20, QStringLiteral("别的"), {}, QStringLiteral("检查"))};
             return QSet<qint64>{20};
         }},
        {"several rows in several groups at once",
         [](SearchPatchWorld &world) {
             // Rows 1 and 5 are renamed, row 7 moves from done to overdue, row 8 goes and row 21
             // comes. The done group is left with row 3, which an earlier step moved there.
             world.rows.at(1).second.edit().title = QStringLiteral("检查季度报告");
             world.rows.at(5).second.edit().title = QStringLiteral("消防通道");
             world.rows.at(7).first = TimelineBucket::overdue;
             world.rows.erase(8);
             world.rows[21] = {TimelineBucket::overdue, row(21, QStringLiteral("补充检查"))};
             return QSet<qint64>{1, 5, 7, 8, 21};
         }},
        {"every row gone",
         [](SearchPatchWorld &world) {
             // The ids are collected before the rows are cleared, because afterwards there would
             // be none to name.
             QSet<qint64> all;
             for (const auto &entry : world.rows)
                 all.insert(entry.first);
             world.rows.clear();
             return all;
         }},
        {"a first row after that",
         [](SearchPatchWorld &world) {
             world.rows[30] = {TimelineBucket::today, row(30, QStringLiteral("检查"))};
             return QSet<qint64>{30};
         }},
    };
    for (const QString &query :
         {QStringLiteral(" 检查 "), QStringLiteral("查"), QStringLiteral("没有这个词"), QStringLiteral("检查\n台账")}) {
        SCOPED_TRACE(query.toStdString());
        // The steps change the world, so each query starts again with fresh rows and an empty
        // index.
        SearchPatchWorld world = searchWorldOfEight();
        LineSearchIndex index;
        QList<TimelineGroupData> groups = world.groupsAfter({}, {});
        // The index has no earlier result yet, so it is told that the changes are unknown. The
        // steps build on this search, so a mismatch ends the test here.
        ASSERT_EQ(index.searchTimeline(groups, query, std::nullopt), searchTimelineGroups(groups, query));
        for (const SearchPatchStep &step : steps) {
            SCOPED_TRACE(step.what);
            const QSet<qint64> changed = step.change(world);
            // The groups just searched are passed in as the earlier ones, so that untouched lists
            // stay shared from one search to the next.
            groups = world.groupsAfter(groups, changed);
            EXPECT_EQ(index.searchTimeline(groups, query, changed), searchTimelineGroups(groups, query));
        }
        // Another query over the same rows, then changes told again.
        const QString other = QStringLiteral("报");
        // Row 30 is all that the steps left, and it does not hold the new query. The three
        // searches should therefore find row 40, then nothing, then row 41. Results kept for the
        // previous query must not be carried over, although just one row is named as changed.
        world.rows[40] = {TimelineBucket::later, row(40, QStringLiteral("报表"))};
        groups = world.groupsAfter(groups, {40});
        EXPECT_EQ(index.searchTimeline(groups, other, QSet<qint64>{40}), searchTimelineGroups(groups, other));
        world.rows.at(40).second.edit().title = QStringLiteral("检查");
        groups = world.groupsAfter(groups, {40});
        EXPECT_EQ(index.searchTimeline(groups, other, QSet<qint64>{40}), searchTimelineGroups(groups, other));
        world.rows[41] = {TimelineBucket::later, row(41, QStringLiteral("周报"))};
        groups = world.groupsAfter(groups, {41});
        EXPECT_EQ(index.searchTimeline(groups, other, QSet<qint64>{41}), searchTimelineGroups(groups, other));
    }
}

// One step of typing or of writing: a new text for the search field (or none), and a change
// of the rows that names the ids it changed (or none).
struct LineSearchTypingStep
{
    const char *what;
    // Without a value the field keeps its text, so a write is searched with whatever was typed
    // last.
    std::optional<QString> query;
    std::function<QSet<qint64>(SearchPatchWorld &)> change;
};

// Keys typed on, deleted and replaced between writes of every kind: after each step the index
// gives what the plain search of the lists then shown gives, whether it is told the changed
// rows or not, for the timeline and for the to-do list. The lists of an unchanged step are the
// very lists searched before (as a keystroke finds them), so kept texts and kept results are
// used; a write makes new lists of the rows it touched.
TEST(LineSearchIndexTest, keptTextsAndResultsEqualThePlainSearchWhileTypingBetweenWritesOfEveryKind)
{
    // The steps return to texts searched earlier with writes in between, which is where a kept
    // result could be out of date. As in the table above, the steps build on each other.
    const std::vector<LineSearchTypingStep> steps{
        {"one key", QStringLiteral("检"), {}},
        {"typed on", QStringLiteral("检查"), {}},
        {"typed on until nothing is found", QStringLiteral("检查表x"), {}},
        {"deleted back", QStringLiteral("检查"), {}},
        {"deleted back to a text found before", QStringLiteral("检"), {}},
        {"a task added that both texts find",
         {},
         [](SearchPatchWorld &world) {
             // This row arrives while the field holds "检". The result found earlier for "检查" does
             // not have it, yet the next step goes back to that text and must find it.
             world.rows[20] = {TimelineBucket::today, row(20, QStringLiteral("再检查一次"))};
             return QSet<qint64>{20};
         }},
        {"typed on to a text found before the task came", QStringLiteral("检查"), {}},
        {"a task renamed so that it no longer matches", {}, searchRenamed(1, QStringLiteral("季度报告"))},
        {"deleted back after the rename", QStringLiteral("检"), {}},
        {"typed on after the rename", QStringLiteral("检查"), {}},
        {"a task completed into another group",
         {},
         [](SearchPatchWorld &world) {
             world.rows.at(3).first = TimelineBucket::done;
             world.rows.at(3).second.edit().status = TaskStatus::done;
             return QSet<qint64>{3};
         }},
        {"a task deleted",
         {},
         [](SearchPatchWorld &world) {
             world.rows.erase(4);
             return QSet<qint64>{4};
         }},
        {"replaced by another text", QStringLiteral("报"), {}},
        {"a part's text now holds it",
         {},
         [](SearchPatchWorld &world) {
             // The title of row 2 ends in "会" and this part begins with " · 报", which are the two
             // halves of the later query with a line break in it.
             world.rows.at(2).second.edit().parts = {part(QStringLiteral(" · 报送科"))};
             return QSet<qint64>{2};
         }},
        {"a checklist text now holds it",
         {},
         [](SearchPatchWorld &world) {
             // This text holds "报" but not "报送", so the row is found now and must drop out when
             // the query is typed on. Rows 2 and 8 hold the longer text and stay.
             world.rows.at(6).second.edit().checklistText = QStringLiteral("周报 复印");
             return QSet<qint64>{6};
         }},
        {"typed on across the changes", QStringLiteral("报送"), {}},
        {"a query across two texts", QStringLiteral("会\n · 报"), {}},
        {"back to an earlier text after the changes", QStringLiteral("检"), {}},
        {"blank", QStringLiteral("  "), {}},
        {"a task renamed while the field is blank", {}, searchRenamed(5, QStringLiteral("检查消防通道"))},
        {"a text after that", QStringLiteral("检查"), {}},
        {"every task gone",
         {},
         [](SearchPatchWorld &world) {
             QSet<qint64> all;
             for (const auto &entry : world.rows)
                 all.insert(entry.first);
             world.rows.clear();
             return all;
         }},
        {"a first task again under an id used before",
         {},
         [](SearchPatchWorld &world) {
             // Id 1 belonged to a row with another title before all rows were removed, so nothing
             // kept under that id may answer for the new one.
             world.rows[1] = {TimelineBucket::later, row(1, QStringLiteral("检查"), {part(QStringLiteral(" · 报"))})};
             return QSet<qint64>{1};
         }},
        {"deleted back once more", QStringLiteral("检"), {}},
    };
    // The whole sequence runs twice from a fresh start: once the index has to find the changes
    // itself, once it is told them.
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "told the changed rows" : "not told");
        SearchPatchWorld world = searchWorldOfEight();
        // Reads the world by reference, so each call lists the rows as they are then, in id order
        // and without regard to buckets.
        const auto todoOf = [&world] {
            QList<TaskLineItem> rows;
            for (const auto &entry : world.rows)
                rows.append(entry.second.second);
            return rows;
        };
        // The timeline and the to-do list each have their own index, so what is kept for one list
        // does not mix with the other.
        LineSearchIndex timeline;
        LineSearchIndex todo;
        QList<TimelineGroupData> groups = world.groupsAfter({}, {});
        QList<TaskLineItem> todoRows = todoOf();
        QString query;
        for (const LineSearchTypingStep &step : steps) {
            SCOPED_TRACE(step.what);
            QSet<qint64> changed;
            // Typing steps hold an empty function, and calling that would throw.
            if (step.change) {
                changed = step.change(world);
                groups = world.groupsAfter(groups, changed);
                todoRows = todoOf();
            }
            if (step.query)
                query = *step.query;
            SCOPED_TRACE(query.toStdString());
            // An empty set and nullopt mean different things: the first says that no row changed,
            // as on a keystroke, the second that nothing is known about changes.
            const std::optional<QSet<qint64>> ids = told ? std::optional(changed) : std::nullopt;
            EXPECT_EQ(timeline.searchTimeline(groups, query, ids), searchTimelineGroups(groups, query));
            EXPECT_EQ(todo.searchTodo(todoRows, query, ids), searchTodoItems(todoRows, query));
        }
    }
}

// The changed ids are trusted: a row whose texts changed unnamed keeps whether it matched
// (only named rows are compared again), and unknown changes compare every row.
TEST(LineSearchIndexTest, onlyTheNamedRowsAreComparedAgainUnlessTheChangesAreUnknown)
{
    const QString query = QStringLiteral("检查");
    TaskLineItem first = row(1, QStringLiteral("检查"));
    TaskLineItem second = row(2, QStringLiteral("归档"));
    LineSearchIndex index;
    // Groups hold copies of the two rows, so an edit of first or second reaches the index just
    // after groups is assigned again. One row matches in each search below, which front() needs,
    // as it must not be called on an empty list.
    QList<TimelineGroupData> groups{{TimelineBucket::later, {first, second}, QStringLiteral("后续")}};
    EXPECT_EQ(ids(index.searchTimeline(groups, query).front().items), QList<qint64>{1});

    // Each list below is a new one (not the one searched before), as after a write.
    second.edit().title = QStringLiteral("检查二");
    groups = {{TimelineBucket::later, {first, second}, QStringLiteral("后续")}};
    // Row 2 now matches by its title, but an empty set says that nothing changed, so its earlier
    // answer stands.
    EXPECT_EQ(ids(index.searchTimeline(groups, query, QSet<qint64>{}).front().items), QList<qint64>{1});
    groups = {{TimelineBucket::later, {first, second}, QStringLiteral("后续")}};
    // Naming row 2 has it compared again, and it joins the result.
    EXPECT_EQ(ids(index.searchTimeline(groups, query, QSet<qint64>{2}).front().items), (QList<qint64>{1, 2}));

    first.edit().title = QStringLiteral("无关");
    groups = {{TimelineBucket::later, {first, second}, QStringLiteral("后续")}};
    // With unknown changes both rows are compared: row 1 no longer holds the query and drops out,
    // row 2 stays.
    EXPECT_EQ(ids(index.searchTimeline(groups, query, std::nullopt).front().items), QList<qint64>{2});
}

}  // namespace
