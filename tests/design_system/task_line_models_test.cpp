/*
 * Feeds whole new lists to three row models and compares both the rows that result and the signals
 * sent on the way. The helpers build items, then flatten a model into ids or short line labels so
 * that a complete list compares in one expectation. Signal spies are attached after the first
 * fill, so they count just the update under test. In several tests a QAbstractItemModelTester
 * watches the model too; in Warning mode it logs an inconsistency without failing the test itself.
 */
#include "design_system/task_line_list_model.h"
#include "design_system/task_line_row.h"
#include "design_system/timeline_group_model.h"
#include "design_system/todo_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The bucket is derived from the status: done goes to the done bucket and any other status to
// later. The item's own bucket need not match the group a test puts it in.
TaskLineItem row(qint64 id, const char *title = "任务", TaskStatus status = TaskStatus::progress)
{
    TaskLineFields item;
    item.id = id;
    item.title = QString::fromUtf8(title);
    item.status = status;
    item.bucket = status == TaskStatus::done ? TimelineBucket::done : TimelineBucket::later;
    return item;
}

QList<TaskLineItem> rows(const QList<qint64> &ids)
{
    QList<TaskLineItem> items;
    for (qint64 id : ids)
        items << row(id);
    return items;
}

// Both ends are included: range(1, 200) gives 200 ids, and a first above last gives an empty list.
QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// Reads through index() and data() as a view does, so a wrong role lookup shows up even when the
// stored items are right.
QList<qint64> idsOf(const QAbstractItemModel &model, int role)
{
    QList<qint64> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids << model.data(model.index(r, 0), role).toLongLong();
    return ids;
}

TimelineGroupData group(TimelineBucket bucket, QList<TaskLineItem> items)
{
    return {bucket, std::move(items), labelOf(bucket)};
}

// The row signals a model sends.
struct RowSignals
{
    // Counting starts here, so build this after the fill whose signals should not count.
    explicit RowSignals(QAbstractItemModel *model)
        : removed(model, &QAbstractItemModel::rowsRemoved), moved(model, &QAbstractItemModel::rowsMoved),
          inserted(model, &QAbstractItemModel::rowsInserted), changed(model, &QAbstractItemModel::dataChanged),
          resets(model, &QAbstractItemModel::modelReset)
    {
    }

    // Every row that a data change named, in the order of the changes.
    QList<int> changedRows() const
    {
        // One dataChanged can span several rows, so its range is unrolled: one signal for rows 3
        // to 4 and two signals for 3 and 4 both give 3, 4. The row numbers are those at the time
        // of the signal, because a plain QModelIndex does not follow later moves.
        QList<int> rows;
        for (const QList<QVariant> &change : changed) {
            for (int r = change[0].toModelIndex().row(); r <= change[1].toModelIndex().row(); ++r)
                rows << r;
        }
        return rows;
    }

    QSignalSpy removed;
    QSignalSpy moved;
    QSignalSpy inserted;
    QSignalSpy changed;
    QSignalSpy resets;
};

// A timeline line as "h:<bucket>" or "r:<id>".
QStringList linesOf(const TimelineGroupModel &model)
{
    QStringList lines;
    for (const TimelineLine &line : model.lines())
        lines << (line.head ? QStringLiteral("h:") + nameOf(line.bucket) : QStringLiteral("r:%1").arg(line.item.id()));
    return lines;
}

// A to-do line as "done header" or "r:<id>".
QStringList linesOf(const TodoListModel &model)
{
    QStringList lines;
    for (const TodoLine &line : model.lines())
        lines << (line.doneHeader ? QStringLiteral("done header") : QStringLiteral("r:%1").arg(line.item.id()));
    return lines;
}

}  // namespace

TEST(KeyedDiff, TheRowsThatKeepTheirPlaceAreTheLongestRunAlreadyInOrder)
{
    struct Case
    {
        const char *what;
        QList<int> order;
        QList<bool> stable;
    };
    // A true entry keeps its place and a false one has to move. For 3, 0, 1, 2 the longest rising
    // run is 0, 1, 2, so just the 3 moves. Ties matter too: in 0, 2, 1, 3 the runs 0, 2, 3 and 0,
    // 1, 3 are equally long and the second is expected, and in 2, 1, 0 the last entry stays.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"in order", {0, 1, 2}, {true, true, true}},
        {"first moved to the end", {3, 0, 1, 2}, {false, true, true, true}},
        {"last moved to the front", {1, 2, 3, 0}, {true, true, true, false}},
        {"two swapped in the middle", {0, 2, 1, 3}, {true, false, true, true}},
        {"reversed", {2, 1, 0}, {false, false, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keyed_diff::stableRows(c.order), c.stable) << c.what;
}

TEST(TaskLineListModel, NewRowsEndInTheGivenOrderWithoutAReset)
{
    struct Case
    {
        const char *what;
        QList<qint64> before;
        QList<qint64> after;
    };
    // Repeated ids need pairing one by one. From 1, 2 to 2, 2, 1 there is one old row for two new
    // rows with id 2, so the second needs a row of its own; from 2, 1, 2 to 1, 2 one of the two
    // old rows has to go.
    const Case cases[] = {
        {"insert in the middle", {1, 2, 3}, {1, 4, 2, 3}},
        {"remove and move", {1, 2, 3, 4}, {4, 1, 3}},
        {"reverse", {1, 2, 3}, {3, 2, 1}},
        {"all new", {1, 2}, {5, 6, 7}},
        {"emptied", {1, 2}, {}},
        {"a repeated id", {1, 2}, {2, 2, 1}},
        {"a repeated id goes", {2, 1, 2}, {1, 2}},
    };
    for (const Case &c : cases) {
        TaskLineListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setItems(rows(c.before));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setItems(rows(c.after));
        EXPECT_EQ(idsOf(model, TaskLineListModel::IdRole), c.after) << c.what;
        EXPECT_EQ(model.items(), rows(c.after)) << c.what;
        EXPECT_EQ(resets.count(), 0) << c.what;
    }
}

TEST(TaskLineListModel, EachChangeTakesTheFewestRowSignals)
{
    struct Case
    {
        const char *what;
        QList<qint64> before;
        QList<qint64> after;
        // The changes field counts rows named by dataChanged, while the other four count signals:
        // removing three neighbouring rows is one remove.
        int removes, moves, inserts, changes, resets;
        // A row whose title changes.
        qint64 retitled = 0;
    };
    QList<qint64> lastFirst = range(1, 199);
    lastFirst.prepend(200);
    QList<qint64> firstLast = range(2, 200);
    firstLast.append(1);
    QList<qint64> gap = range(1, 200);
    gap.remove(50, 3);
    // Five placeholders go in at position 100 and the loop then gives them the ids 1000 to 1004.
    // They sit between 100 and 101 as one block, so a single insertion is expected.
    QList<qint64> grown = range(1, 200);
    grown.insert(100, 5, 0);
    for (int i = 0; i < 5; ++i)
        grown[100 + i] = 1000 + i;
    // In a full reversal no two rows keep their order, so 199 of the 200 rows would have to move.
    // A single reset is expected instead.
    QList<qint64> reversed = range(1, 200);
    std::reverse(reversed.begin(), reversed.end());
    const Case cases[] = {
        {"one row edited", range(1, 200), range(1, 200), 0, 0, 0, 1, 0, 120},
        {"the last row moved to the front", range(1, 200), lastFirst, 0, 1, 0, 0, 0},
        {"the first row moved to the end", range(1, 200), firstLast, 0, 1, 0, 0, 0},
        {"three rows removed together", range(1, 200), gap, 1, 0, 0, 0, 0},
        {"five rows inserted together", range(1, 200), grown, 0, 0, 1, 0, 0},
        {"filled from empty", {}, range(1, 200), 0, 0, 1, 0, 0},
        {"emptied", range(1, 200), {}, 1, 0, 0, 0, 0},
        {"every row moved", range(1, 200), reversed, 0, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        TaskLineListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setItems(rows(c.before));
        RowSignals sent(&model);
        QList<TaskLineItem> after = rows(c.after);
        // The default retitled id 0 matches no row, because the ids used here start at 1. The one
        // case that sets it retitles id 120, so a single changed row is expected.
        for (TaskLineItem &item : after) {
            if (item.id() == c.retitled)
                item.edit().title = QStringLiteral("改了标题");
        }
        model.setItems(after);
        EXPECT_EQ(model.items(), after) << c.what;
        EXPECT_EQ(sent.removed.count(), c.removes) << c.what;
        EXPECT_EQ(sent.moved.count(), c.moves) << c.what;
        EXPECT_EQ(sent.inserted.count(), c.inserts) << c.what;
        EXPECT_EQ(sent.changedRows().size(), c.changes) << c.what;
        EXPECT_EQ(sent.resets.count(), c.resets) << c.what;
    }
}

TEST(TaskLineListModel, ARowThatStaysKeepsItsIndexAndOnlyAChangedRowReportsAChange)
{
    TaskLineListModel model;
    model.setItems({row(1), row(2), row(3)});
    // A persistent index follows its row through inserts and moves but turns invalid on a reset or
    // when its row is removed, so it proves that the row with id 2 was kept and not rebuilt.
    const QPersistentModelIndex second(model.index(1));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &TaskLineListModel::countChanged);

    // Id 9 goes in on top and pushes id 2 from row 1 to row 2. The changed title must be reported
    // at that new row, and the count changes once, from 3 to 4.
    model.setItems({row(9), row(1), row(2, "改了标题"), row(3)});
    EXPECT_EQ(second.row(), 2);
    EXPECT_EQ(model.data(second, TaskLineListModel::RowRole).value<TaskLineRow>().title(), QStringLiteral("改了标题"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(counts.count(), 1);

    // The same content again must stay silent: both totals are unchanged from the step before.
    model.setItems({row(9), row(1), row(2, "改了标题"), row(3)});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(counts.count(), 1);
}

TEST(TimelineGroupModel, EachGroupIsItsHeadThenItsRowsAndTheDoneGroupStartsFolded)
{
    TimelineGroupModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setGroups({group(TimelineBucket::overdue, {row(1), row(2)}),
                     group(TimelineBucket::done, {row(3, "", TaskStatus::done)})});
    EXPECT_EQ(linesOf(model), (QStringList{"h:overdue", "r:1", "r:2", "h:done"}));
    EXPECT_EQ(model.count(), 4);
    EXPECT_TRUE(model.expanded(0));
    EXPECT_FALSE(model.expanded(1));

    const auto at = [&model](int line, TimelineGroupModel::Role role) { return model.data(model.index(line), role); };
    EXPECT_TRUE(at(0, TimelineGroupModel::IsHeadRole).toBool());
    EXPECT_EQ(at(0, TimelineGroupModel::BucketRole).toString(), QStringLiteral("overdue"));
    EXPECT_EQ(at(0, TimelineGroupModel::TitleRole).toString(), labelOf(TimelineBucket::overdue));
    EXPECT_EQ(at(0, TimelineGroupModel::CountRole).toInt(), 2);
    EXPECT_TRUE(at(0, TimelineGroupModel::FirstRole).toBool());
    EXPECT_FALSE(at(0, TimelineGroupModel::CollapsibleRole).toBool());
    EXPECT_FALSE(at(1, TimelineGroupModel::IsHeadRole).toBool());
    EXPECT_EQ(at(1, TimelineGroupModel::BucketRole).toString(), QStringLiteral("overdue"));
    EXPECT_EQ(at(1, TimelineGroupModel::IdRole).toLongLong(), 1);
    EXPECT_EQ(at(1, TimelineGroupModel::RowRole).value<TaskLineRow>().id(), 1);
    EXPECT_FALSE(at(1, TimelineGroupModel::LastInGroupRole).toBool());
    EXPECT_TRUE(at(2, TimelineGroupModel::LastInGroupRole).toBool());
    // The folded done group: its head counts its row and can open.
    EXPECT_EQ(at(3, TimelineGroupModel::GroupRole).toInt(), 1);
    EXPECT_EQ(at(3, TimelineGroupModel::CountRole).toInt(), 1);
    EXPECT_FALSE(at(3, TimelineGroupModel::ExpandedRole).toBool());
    EXPECT_TRUE(at(3, TimelineGroupModel::CollapsibleRole).toBool());
    EXPECT_FALSE(at(3, TimelineGroupModel::FirstRole).toBool());

    // Only the done group folds; opening it inserts its rows in one step, under its head.
    model.toggleExpanded(0);
    EXPECT_TRUE(model.expanded(0));
    RowSignals sent(&model);
    model.toggleExpanded(1);
    EXPECT_TRUE(model.expanded(1));
    EXPECT_EQ(linesOf(model), (QStringList{"h:overdue", "r:1", "r:2", "h:done", "r:3"}));
    EXPECT_EQ(sent.inserted.count(), 1);
    EXPECT_EQ(sent.changedRows(), QList<int>{3});
    EXPECT_TRUE(at(3, TimelineGroupModel::ExpandedRole).toBool());
    model.toggleExpanded(1);
    EXPECT_EQ(sent.removed.count(), 1);
    EXPECT_EQ(model.count(), 4);
}

TEST(TimelineGroupModel, CompletingATaskMovesItsOneLineAndResetsNothing)
{
    const TimelineGroupData later = group(TimelineBucket::later, {row(1), row(2), row(3)});
    TimelineGroupModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setGroups({later, group(TimelineBucket::done, {row(9, "", TaskStatus::done)})});
    // The done group has to be open first. While it is folded, the completed row would have no
    // line to move to and its old line would just vanish.
    model.toggleExpanded(1);
    const QPersistentModelIndex moving(model.index(2));

    RowSignals sent(&model);
    // Id 2 leaves the later group, whose count falls from 3 to 2, and joins the done group, whose
    // count rises from 1 to 2. Its line goes from 2 to 4.
    model.setGroups({group(TimelineBucket::later, {row(1), row(3)}),
                     group(TimelineBucket::done, {row(2, "", TaskStatus::done), row(9, "", TaskStatus::done)})});
    EXPECT_EQ(linesOf(model), (QStringList{"h:later", "r:1", "r:3", "h:done", "r:2", "r:9"}));
    EXPECT_EQ(moving.row(), 4);
    EXPECT_EQ(sent.moved.count(), 1);
    EXPECT_EQ(sent.removed.count() + sent.inserted.count() + sent.resets.count(), 0);
    // The two heads whose counts changed and the moved row itself, now done.
    EXPECT_EQ(sent.changedRows(), (QList<int>{0, 3, 4}));
}

TEST(TimelineGroupModel, TheExpandedFlagBelongsToTheGroupsPosition)
{
    const TimelineGroupData later = group(TimelineBucket::later, {row(1)});
    const TimelineGroupData done = group(TimelineBucket::done, {row(2, "", TaskStatus::done)});
    const TimelineGroupData overdue = group(TimelineBucket::overdue, {row(3)});

    TimelineGroupModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setGroups({later, done});
    model.toggleExpanded(1);

    // New data with the same groups: the opened done group stays open.
    TimelineGroupData moreDone = done;
    moreDone.items << row(4, "", TaskStatus::done);
    model.setGroups({later, moreDone});
    EXPECT_TRUE(model.expanded(1));
    EXPECT_EQ(linesOf(model), (QStringList{"h:later", "r:1", "h:done", "r:2", "r:4"}));

    // When an earlier group vanishes, the done group takes over the flag of the position it
    // moves into (the later group's, expanded).
    TimelineGroupModel shifting;
    // The flags by position start as open, open, folded. Once the overdue group is gone, done sits
    // at position 1 and reads the open flag that later had there.
    shifting.setGroups({overdue, later, done});
    EXPECT_FALSE(shifting.expanded(2));
    shifting.setGroups({later, done});
    EXPECT_TRUE(shifting.expanded(1));
    EXPECT_EQ(linesOf(shifting), (QStringList{"h:later", "r:1", "h:done", "r:2"}));

    // A position seen for the first time starts from the group's own rule.
    model.setGroups({});
    // Position 0 was open while the later group held it. Setting an empty list in between forgets
    // that flag, so done starts folded again; without that step it would take over the open flag.
    model.setGroups({done});
    EXPECT_FALSE(model.expanded(0));
}

TEST(TimelineGroupModel, OnlyTodaysLinesKnowTheirPlaceInTheirGroup)
{
    TimelineGroupModel model;
    model.setGroups({group(TimelineBucket::today, {row(1), row(2)}), group(TimelineBucket::later, {row(3)})});
    QList<std::pair<int, int>> places;
    for (int line = 0; line < model.count(); ++line) {
        places.append({model.data(model.index(line), TimelineGroupModel::LineInGroupRole).toInt(),
                       model.data(model.index(line), TimelineGroupModel::LinesInGroupRole).toInt()});
    }
    // A pair is the line's place and the number of lines in its group, head included: today's head
    // and two rows have the places 0, 1 and 2 of 3. Lines of the later group answer 0 for both.
    EXPECT_EQ(places, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {0, 0}, {0, 0}}));

    // A new later row changes no line of today's group.
    RowSignals sent(&model);
    model.setGroups({group(TimelineBucket::today, {row(1), row(2)}), group(TimelineBucket::later, {row(3), row(4)})});
    EXPECT_EQ(sent.inserted.count(), 1);
    // The later group's head (its count) and its former last row.
    EXPECT_EQ(sent.changedRows(), (QList<int>{3, 4}));
}

TEST(TodoListModel, OpenRowsComeFirstThenTheDoneHeaderAndTheFoldedDoneRows)
{
    TodoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    TaskLineItem overdue = row(3);
    overdue.edit().status = TaskStatus::overdue;
    overdue.edit().bucket = TimelineBucket::overdue;
    model.setItems({row(1), row(2, "", TaskStatus::done), overdue, row(4, "", TaskStatus::done), row(5)});
    EXPECT_TRUE(model.doneCollapsed());
    EXPECT_EQ(linesOf(model), (QStringList{"r:1", "r:3", "r:5", "done header"}));
    EXPECT_EQ(model.openCount(), 3);
    EXPECT_EQ(model.doneCount(), 2);
    EXPECT_EQ(model.data(model.index(3), TodoListModel::DoneCountRole).toInt(), 2);
    EXPECT_FALSE(model.data(model.index(3), TodoListModel::ExpandedRole).toBool());

    RowSignals sent(&model);
    model.setDoneCollapsed(false);
    EXPECT_EQ(linesOf(model), (QStringList{"r:1", "r:3", "r:5", "done header", "r:2", "r:4"}));
    EXPECT_EQ(sent.inserted.count(), 1);
    EXPECT_TRUE(model.data(model.index(3), TodoListModel::ExpandedRole).toBool());

    // Completing a task moves its row from the open part to the done part.
    model.setItems(
        {row(1, "", TaskStatus::done), row(2, "", TaskStatus::done), overdue, row(4, "", TaskStatus::done), row(5)});
    // The lines were 1, 3, 5, header, 2, 4. Taking id 1 to the place after the header is the one
    // change of order, so one move is enough.
    EXPECT_EQ(linesOf(model), (QStringList{"r:3", "r:5", "done header", "r:1", "r:2", "r:4"}));
    EXPECT_EQ(sent.moved.count(), 1);
    EXPECT_EQ(sent.resets.count(), 0);
    EXPECT_EQ(model.doneCount(), 3);
}

TEST(TodoListModel, EveryRowHasItsHairlineButTheLastOfItsPart)
{
    struct Case
    {
        const char *what;
        QList<TaskLineItem> items;
        QList<bool> hairlines;
    };
    // Done rows are unfolded in this test, so the lines of the second case are 1, 2, header, 3, 4.
    // The header has no hairline, the row just above it keeps its own, and the last line of the
    // list has none.
    const Case cases[] = {
        {"open rows only", {row(1), row(2)}, {true, false}},
        {"open and done rows",
         {row(1), row(2), row(3, "", TaskStatus::done), row(4, "", TaskStatus::done)},
         {true, true, false, true, false}},
        {"done rows only", {row(3, "", TaskStatus::done)}, {false, false}},
    };
    for (const Case &c : cases) {
        TodoListModel model;
        model.setDoneCollapsed(false);
        model.setItems(c.items);
        QList<bool> hairlines;
        for (int line = 0; line < model.count(); ++line)
            hairlines << model.data(model.index(line), TodoListModel::HairlineRole).toBool();
        EXPECT_EQ(hairlines, c.hairlines) << c.what;
    }
}
